#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Files/Support/Support_CSV.h"

namespace {

// Collects what the reader passes, as a grid would receive it.
class CollectedTable : public ICSVReceiver {
public:
    int32_t columns = -1;
    int32_t lines = -1;
    std::map<std::pair<int32_t, int32_t>, std::string> cells;  // (column, line) -> text
    int32_t stopAfterCells = -1;

    bool BeginTable(int32_t columnCount, int32_t lineCount) override {
        columns = columnCount;
        lines = lineCount;
        return true;
    }
    bool SetCell(int32_t column, int32_t line, const char* text) override {
        EXPECT_LT(column, columns);
        EXPECT_LT(line, lines);
        cells[{column, line}] = text;
        return stopAfterCells < 0 || static_cast<int32_t>(cells.size()) < stopAfterCells;
    }
    bool Has(int32_t column, int32_t line) const { return cells.count({column, line}) > 0; }
    std::string At(int32_t column, int32_t line) const { return cells.at({column, line}); }
};

CollectedTable Read(const std::string& text) {
    CollectedTable table;
    EXPECT_TRUE(CSV_Read(text.data(), static_cast<int64_t>(text.size()), table));
    return table;
}

}  // namespace

TEST(CSV, ShortLineLeavesItsMissingCellsAlone) {
    CollectedTable table = Read("a,b\nc");
    EXPECT_EQ(table.columns, 2);
    EXPECT_EQ(table.lines, 2);
    EXPECT_EQ(table.At(0, 0), "a");
    EXPECT_EQ(table.At(1, 0), "b");
    EXPECT_EQ(table.At(0, 1), "c");
    EXPECT_FALSE(table.Has(1, 1));
}

TEST(CSV, QuotedCellKeepsItsCommas) {
    CollectedTable table = Read("\"x,y\",z");
    EXPECT_EQ(table.columns, 2);
    EXPECT_EQ(table.At(0, 0), "x,y");
    EXPECT_EQ(table.At(1, 0), "z");
}

TEST(CSV, LineEndsAndEmptyLines) {
    const struct {
        const char* text;
        int32_t lines;
    } cases[] = {
        {"a\r\nb\rc\nd", 4}, {"a\n\n\nb\n", 2}, {"a\r\n\r\nb\r\n", 2}, {"\n\na", 1}, {"", 0}, {"\r\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CollectedTable table = Read(c.text);
        EXPECT_EQ(table.lines, c.lines);
        if (c.lines > 0) {
            EXPECT_EQ(table.At(0, c.lines - 1).size(), 1u);
        }
    }
    CollectedTable table = Read("a\r\nb\rc\nd");
    EXPECT_EQ(table.At(0, 1), "b");
    EXPECT_EQ(table.At(0, 3), "d");
}

TEST(CSV, QuoteRules) {
    const struct {
        const char* line;
        std::vector<std::string> cells;
    } cases[] = {
        {"\"a\"\"b\",c", {"a\"b", "c"}},       // a doubled quote gives one
        {"\"a\"\",b\"", {"a\",b"}},            // ... even right before a comma
        {"\"\",x", {"", "x"}},                 // an empty quoted cell
        {"a\"b,c", {"a\"b", "c"}},             // a quote inside an unquoted cell is text
        {"\"open,cell", {"open,cell"}},        // a quote never closed runs to the line's end
        {",,", {"", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CollectedTable table = Read(c.line);
        ASSERT_EQ(table.columns, static_cast<int32_t>(c.cells.size()));
        for (size_t i = 0; i < c.cells.size(); ++i) EXPECT_EQ(table.At(static_cast<int32_t>(i), 0), c.cells[i]);
    }
}

TEST(CSV, CellsBeyondTheFirstLinesWidthAreDropped) {
    CollectedTable table = Read("a,\"b,c\"\n1,2,3,4");
    EXPECT_EQ(table.columns, 2);
    EXPECT_EQ(table.At(0, 1), "1");
    EXPECT_EQ(table.At(1, 1), "2");
    EXPECT_EQ(table.cells.size(), 4u);
}

TEST(CSV, ReceiverCanStopTheReading) {
    CollectedTable table;
    table.stopAfterCells = 3;
    std::string text = "a,b\nc,d\ne,f";
    EXPECT_FALSE(CSV_Read(text.data(), static_cast<int64_t>(text.size()), table));
    EXPECT_EQ(table.cells.size(), 3u);
}
