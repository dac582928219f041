#include "Files/Support/Support_CSV.h"

#include <cstring>

#include "Platform/MemoryManager.h"

namespace {

bool IsLineEnd(char ch) { return ch == '\r' || ch == '\n'; }

// Cuts the text at every CR and LF (in place) and collects the starts of the non-empty lines.
// Returns the number of lines; *starts receives a memory-manager array of them.
int32_t SplitLines(char* text, int64_t length, char*** starts) {
    int32_t count = 0;
    for (int64_t i = 0; i < length; ++i) {
        if (!IsLineEnd(text[i]) && (i == 0 || IsLineEnd(text[i - 1]))) ++count;
    }
    *starts = count > 0 ? static_cast<char**>(QK_ALLOC(sizeof(char*) * count)) : nullptr;
    int32_t line = 0;
    for (int64_t i = 0; i < length; ++i) {
        if (!IsLineEnd(text[i]) && (i == 0 || IsLineEnd(text[i - 1]))) (*starts)[line++] = text + i;
    }
    for (int64_t i = 0; i < length; ++i) {
        if (IsLineEnd(text[i])) text[i] = '\0';
    }
    return count;
}

// Scans the cell at *cursor. With `unquote` the cell's text is written back in place without
// its enclosing quotes and with doubled quotes made single, and NUL-terminated. Advances
// *cursor past the cell's separating comma and returns false when the line has no more cells.
bool ScanCell(char** cursor, bool unquote, char** cellText) {
    char* p = *cursor;
    char* out = p;
    *cellText = p;
    bool quoted = *p == '"';
    if (quoted) ++p;
    bool more = false;
    for (;;) {
        char ch = *p;
        if (ch == '\0') break;
        if (!quoted && ch == ',') {
            ++p;
            more = true;
            break;
        }
        if (quoted && ch == '"') {
            if (p[1] == '"') {  // a doubled quote stands for one
                if (unquote) *out++ = '"';
                p += 2;
                continue;
            }
            if (p[1] == ',' || p[1] == '\0') {  // the closing quote
                quoted = false;
                ++p;
                continue;
            }
        }
        if (unquote) *out++ = ch;
        ++p;
    }
    if (unquote) *out = '\0';
    *cursor = p;
    return more;
}

int32_t CountCells(char* line) {
    int32_t cells = 1;
    char* cell;
    while (ScanCell(&line, false, &cell)) ++cells;
    return cells;
}

bool ReadLine(char* line, int32_t row, int32_t columns, ICSVReceiver& receiver) {
    bool more = true;
    for (int32_t column = 0; more; ++column) {
        char* cell;
        more = ScanCell(&line, true, &cell);
        if (column < columns && !receiver.SetCell(column, row, cell)) return false;
    }
    return true;
}

}  // namespace

bool CSV_Read(const char* text, int64_t length, ICSVReceiver& receiver) {
    if (!text || length < 0) length = 0;
    if (length >= static_cast<int64_t>(UINT32_MAX)) return false;  // beyond one memory block
    // A working copy: the lines and cells are cut in place.
    auto* work = static_cast<char*>(QK_ALLOC(length + 1));
    if (length > 0) std::memcpy(work, text, length);
    work[length] = '\0';
    char** lines = nullptr;
    int32_t lineCount = SplitLines(work, length, &lines);
    int32_t columns = lineCount > 0 ? CountCells(lines[0]) : 0;
    bool ok = receiver.BeginTable(columns, lineCount);
    for (int32_t row = 0; ok && row < lineCount; ++row) {
        ok = ReadLine(lines[row], row, columns, receiver);
    }
    if (lines) QK_FREE(lines);
    QK_FREE(work);
    return ok;
}
