// String formatting: sfmt with its format cache and shared buffer, the short number text, the
// joiners and the splitter.
#include <string>
#include <vector>

#include "game/09_startup/Startup.h"
#include "game/Game_TestSupport.h"
#include "game/shared/Shared.h"

namespace {

using tsl::MakeArray;
using tsl::Value;

class SharedFormat : public GameWorld {
protected:
    // The list's entries as texts.
    static std::vector<std::string> Entries(const Value& list) {
        std::vector<std::string> entries;
        for (int i = 0; i < fn::ds_list_size(list).Real(); ++i) entries.push_back(GameText(fn::ds_list_find_value(list, i)));
        return entries;
    }
};

TEST_F(SharedFormat, SfmtFillsPlaceholdersInOrder) {
    struct SfmtCase {
        std::vector<Value> call;  // format, then the values
        const char* text;
    };
    const std::vector<SfmtCase> cases = {
        {{"rank%", 0}, "rank0"},
        {{"rank%", 1}, "rank1"},
        {{"rank%", 12}, "rank12"},
        {{"a%b%c", 1}, "a1bc"},
        {{"a%b%c", 1, 2, 3}, "a1b2c"},
        {{"%%", "x", "y"}, "xy"},
        {{"100%"}, "100"},
        {{"% items", "50%"}, "50% items"},
        {{"v=%", 2.5}, "v=2.5"},
        {{"v=%", 0.1}, "v=0.1"},
        {{"v=%", -3}, "v=-3"},
        {{"v=%", true}, "v=1"},
        {{"v=%", int64_t{12345678901}}, "v=12345678901"},
        {{"v=%", tsl::undefined}, "v=undefined"},
        {{"v=%", MakeArray({1, 2.5})}, "v=[ 1,2.50 ]"},
        {{"no placeholder"}, "no placeholder"},
        {{""}, ""},
        {{"%", ""}, ""},
        {{12}, "12"},
    };
    for (const SfmtCase& c : cases) {
        Value result;
        switch (c.call.size()) {
            case 1: result = fn::sfmt(c.call[0]); break;
            case 2: result = fn::sfmt(c.call[0], c.call[1]); break;
            case 3: result = fn::sfmt(c.call[0], c.call[1], c.call[2]); break;
            default: result = fn::sfmt(c.call[0], c.call[1], c.call[2], c.call[3]); break;
        }
        EXPECT_EQ(GameText(result), c.text) << GameText(fn::string(c.call[0]));
    }
    EXPECT_EQ(GameText(fn::sfmt()), "undefined");
}

// A format is split once: its pieces stay in the cache, and the next call with it gives the
// same text for the same values.
TEST_F(SharedFormat, SfmtSplitsAFormatOnceAndKeepsItsPieces) {
    const Value cache = tsl::global[g::sfmt_map];
    EXPECT_EQ(GameText(fn::sfmt("x%y%", 1, 2)), "x1y2");
    Value pieces = fn::ds_map_find_value(cache, "x%y%");
    ASSERT_TRUE(fn::is_array(pieces));
    EXPECT_EQ(fn::array_length(pieces).Real(), 3);
    EXPECT_EQ(GameText(pieces[2]), "");
    pieces[1] = "Y";  // the cache is what the next call reads
    EXPECT_EQ(GameText(fn::sfmt("x%y%", 1, 2)), "x1Y2");
    EXPECT_EQ(fn::ds_map_size(cache).Real(), 1);
    // A result longer than the buffer's first size grows it.
    const std::string long_text(3000, 'q');
    EXPECT_EQ(GameText(fn::sfmt("<%>", long_text.c_str())), "<" + long_text + ">");
    EXPECT_EQ(GameText(fn::sfmt("<%>", "short")), "<short>");
}

TEST_F(SharedFormat, NumbersPrintShort) {
    struct AutoCase {
        double number;
        const char* text;
    };
    const AutoCase cases[] = {
        {0, "0"},           {10, "10"},        {100, "100"},  {1234567, "1234567"}, {0.000001, "0.000001"},
        {1.0 / 3, "0.3333333333333333"},       {1e-17, "0"},  {-1e-17, "-0"},       {1.1, "1.1000000000000001"},
        {123.456, "123.4560000000000031"},      {1e20, "100000000000000000000"},        {-2.5, "-2.5"},
    };
    for (const AutoCase& c : cases) EXPECT_EQ(GameText(fn::string_format_auto(c.number)), c.text) << c.number;
}

TEST_F(SharedFormat, ConcatAndLeftPad) {
    EXPECT_EQ(GameText(fn::concat()), "");
    EXPECT_EQ(GameText(fn::concat("a", 1, "b", 2.5)), "a1b2.50");
    struct PadCase {
        Value value, length;
        const char* text;
    };
    const PadCase cases[] = {{7, 2, "07"}, {123, 2, "123"}, {-5, 3, "0-5"}, {"ab", 4, "00ab"}, {3, 2.9, "03"}, {3, -1, "3"}};
    for (const PadCase& c : cases) EXPECT_EQ(GameText(fn::string_left_pad_zero(c.value, c.length)), c.text) << c.text;
}

TEST_F(SharedFormat, ArrayJoinMakesItsBufferOnlyForANonEmptyArray) {
    EXPECT_EQ(GameText(fn::array_join(MakeArray({}), ", ")), "");
    EXPECT_TRUE(tsl::global[g::array_join_buf].Get().IsUndefined());
    EXPECT_EQ(GameText(fn::array_join(MakeArray({"one"}))), "one");
    EXPECT_FALSE(tsl::global[g::array_join_buf].Get().IsUndefined());
    EXPECT_EQ(GameText(fn::array_join(MakeArray({1, 2.5, "c"}), ", ")), "1, 2.50, c");
    EXPECT_EQ(GameText(fn::array_join(MakeArray({1, 2}), 0)), "102");
    EXPECT_EQ(RaisedBy([] { fn::array_join("text", ","); }), "trying to index variable that is not an array");
    EXPECT_NE(RaisedBy([] { fn::array_join(MakeArray({1, 2})); }), "");
}

TEST_F(SharedFormat, SplitCutsAtEverySeparator) {
    struct SplitCase {
        const char* text;
        const char* separator;
        std::vector<std::string> parts;
    };
    const SplitCase cases[] = {
        {"a:b:c", ":", {"a", "b", "c"}}, {"a::b", ":", {"a", "", "b"}},  {":a", ":", {"", "a"}},
        {"a:", ":", {"a", ""}},          {"", ":", {""}},                {"a:b", "", {"a:b"}},
        {"one\\ntwo", "\\n", {"one", "two"}}, {"a--b-c", "--", {"a", "b-c"}}, {"é:ü", ":", {"é", "ü"}},
    };
    for (const SplitCase& c : cases) {
        const Value list = fn::string_split1(c.text, c.separator);
        EXPECT_EQ(Entries(list), c.parts) << c.text;
    }
    const Value mine = fn::ds_list_create();
    fn::ds_list_add(mine, "old", "entries");
    EXPECT_TRUE(fn::string_split1("x,y", ",", mine) == mine);
    EXPECT_EQ(Entries(mine), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(Entries(fn::string_split1(12.5, ".")), (std::vector<std::string>{"12", "50"}));
    EXPECT_NE(RaisedBy([] { fn::string_split1(tsl::undefined, ","); }), "");

    // A long text with many separators is cut in one pass.
    std::string replay;
    for (int i = 0; i < 20000; ++i) replay += std::to_string(i % 10) + ",";
    const Value parts = fn::string_split1(replay.c_str(), ",");
    EXPECT_EQ(fn::ds_list_size(parts).Real(), 20001);
    EXPECT_EQ(GameText(fn::ds_list_find_value(parts, 19999)), "9");
}

}  // namespace
