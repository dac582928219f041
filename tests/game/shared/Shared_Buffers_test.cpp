// Buffer, list and colour helpers over the real buffer, list and colour builtins.
#include "Files/Support/Support_FakeClock.h"
#include "Files/Support/Support_Timing.h"
#include "game/Game_TestSupport.h"
#include "game/shared/Shared.h"

namespace {

using tsl::Value;

class SharedBuffers : public GameWorld {};

TEST_F(SharedBuffers, AStringBecomesABufferOfItsBytesAndAZero) {
    struct PackCase {
        const char* text;
        double size;
    };
    for (const PackCase& c : {PackCase{"abc", 4}, {"", 1}, {"é€", 6}}) {
        const Value buffer = fn::buffer_from_string(c.text);
        EXPECT_EQ(fn::buffer_get_size(buffer).Real(), c.size) << c.text;
        EXPECT_EQ(fn::buffer_tell(buffer).Real(), c.size) << c.text;
        fn::buffer_seek(buffer, k::buffer_seek_start, c.size - 1);
        EXPECT_EQ(fn::buffer_read(buffer, k::buffer_u8).Real(), 0) << c.text;
        fn::buffer_seek(buffer, k::buffer_seek_start, 0);
        EXPECT_EQ(GameText(fn::buffer_read(buffer, k::buffer_string)), c.text);
    }
}

// Whether a read goes ahead with so many bytes left: three refusal rules by type.
TEST_F(SharedBuffers, AReadPastTheEndIsRefusedWithItsDefault) {
    struct ReadCase {
        int type;
        int remaining;
        bool reads;
    };
    const ReadCase cases[] = {
        {5, 4, true},  {5, 3, false}, {9, 7, false}, {9, 8, true},  {1, 0, false},
        {11, 0, false}, {13, 0, false}, {11, 1, true}, {13, 1, true},
    };
    for (const ReadCase& c : cases) {
        const Value buffer = fn::buffer_create(16, k::buffer_grow, 1);
        fn::buffer_seek(buffer, k::buffer_seek_start, 16 - c.remaining);
        const Value result = fn::buffer_read_safe(buffer, c.type, "default");
        const bool refused = GameText(result) == "default";
        EXPECT_EQ(refused, !c.reads) << c.type << " with " << c.remaining;
        if (refused) {
            EXPECT_EQ(fn::buffer_tell(buffer).Real(), 16 - c.remaining);
        }
    }
    // A type of no size, or one that is no number (which never compares), is never refused: the
    // buffer's own read then reports it.
    const Value full = fn::buffer_create(4, k::buffer_grow, 1);
    fn::buffer_seek(full, k::buffer_seek_start, 4);
    std::remove(m_debugLog.c_str());
    for (const Value& type : {Value(99), Value("u8")}) {
        const std::string raised = RaisedBy([&] { fn::buffer_read_safe(full, type, "default"); });
        EXPECT_EQ(DebugOutput().find("WARNING!"), std::string::npos) << raised;
    }
}

TEST_F(SharedBuffers, ARefusedReadTracesItsWarning) {
    CFakeClock clock;
    Timing_InstallSource(&clock);
    clock.SetMicroseconds(1000);
    const Value buffer = fn::buffer_create(12, k::buffer_grow, 1);
    fn::buffer_seek(buffer, k::buffer_seek_start, 10);
    EXPECT_TRUE(fn::buffer_read_safe(buffer, 5).IsUndefined());
    EXPECT_EQ(DebugOutput(), "       1    WARNING! Trying to read outside buffer (datatype=5, tell=10, size=12)          [  ]\n");
    Timing_InstallSource(nullptr);
}

TEST_F(SharedBuffers, NestedEntriesAreMarked) {
    const Value list = fn::ds_list_create();
    fn::ds_list_add(list, 1, 2);
    const Value map = fn::ds_map_create();
    fn::ds_list_add_map(list, map);
    EXPECT_EQ(fn::ds_list_size(list).Real(), 3);
    EXPECT_TRUE(fn::ds_list_find_value(list, 2) == map);
    EXPECT_TRUE(fn::ds_list_is_map(list, 2));
    EXPECT_FALSE(fn::ds_list_is_map(list, 1));
    fn::ds_list_add_list(list, fn::ds_list_create());
    EXPECT_TRUE(fn::ds_list_is_list(list, 3));
}

TEST_F(SharedBuffers, ColoursPrintBlueFirst) {
    struct HexCase {
        Value colour;
        const char* hex;
    };
    const HexCase cases[] = {{255, "0000ff"}, {16711680, "ff0000"}, {16777215, "ffffff"}, {0, "000000"},
                             {1193046, "123456"}, {int64_t{0x7F123456}, "123456"}, {1193046.9, "123456"}};
    for (const HexCase& c : cases) EXPECT_EQ(GameText(fn::color_to_bgr_hex(c.colour)), c.hex) << c.hex;
    EXPECT_NE(RaisedBy([] { fn::color_to_bgr_hex(tsl::undefined); }), "");
    EXPECT_NE(RaisedBy([] { fn::color_to_bgr_hex(tsl::MakeArray({1})); }), "");
}

}  // namespace
