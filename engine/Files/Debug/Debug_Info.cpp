#include "Files/Debug/Debug_Info.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Files/Code/Code_Entry.h"

namespace {

struct DebugLineEntry {
    int32_t start;       // character position of the line's first character
    int32_t line;
    std::string name;    // the directive's script name in force, or empty
    bool hasName;
};

struct DebugLineTable {
    int32_t lineCount;
    int32_t length;
    int32_t characters;
    std::vector<DebugLineEntry> entries;
};

// Line tables by the address of their source text.
std::unordered_map<const char*, std::unique_ptr<DebugLineTable>>& DebugLineCache() {
    static std::unordered_map<const char*, std::unique_ptr<DebugLineTable>> cache;
    return cache;
}

uint32_t DebugPairWord(const uint8_t* at) {
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

// Length in bytes of the UTF-8 character starting at text (1 for a stray byte), limited to the
// bytes left.
int32_t DebugCharLength(const unsigned char* text, int32_t left) {
    int32_t length = 1;
    if (text[0] >= 0xF0) length = 4;
    else if (text[0] >= 0xE0) length = 3;
    else if (text[0] >= 0xC0) length = 2;
    return length < left ? length : left;
}

bool DebugStartsWithDirective(const char* text, int32_t at, int32_t length) {
    // The directive is read from the line's second byte: its first byte is skipped.
    const int32_t from = at + 1;
    return from + 6 <= length && std::strncmp(text + from, "#line ", 6) == 0;
}

const DebugLineTable& DebugBuildTable(const char* text) {
    auto& cache = DebugLineCache();
    auto found = cache.find(text);
    if (found != cache.end()) return *found->second;
    auto table = std::make_unique<DebugLineTable>();
    const int32_t length = static_cast<int32_t>(std::strlen(text));
    table->length = length;
    table->entries.push_back({0, 1, {}, false});
    int32_t line = 1;
    std::string name;
    bool hasName = false;
    int32_t character = 0;
    for (int32_t at = 0; at < length; ++character) {
        const int32_t step = DebugCharLength(reinterpret_cast<const unsigned char*>(text + at), length - at);
        if (text[at] == '\n') {
            const int32_t next = at + 1;
            if (DebugStartsWithDirective(text, next, length)) {
                const char* directive = text + next + 1 + 6;
                const char* end = directive;
                while (*end != '\0' && *end != ' ' && *end != '\t' && *end != '\n' && *end != '\r') ++end;
                name.assign(directive, static_cast<size_t>(end - directive));
                hasName = true;
                line = std::atoi(end) - 1;
            }
            ++line;
            table->entries.push_back({character, line, name, hasName});
        }
        at += step;
    }
    table->characters = character;
    table->lineCount = static_cast<int32_t>(table->entries.size());
    table->entries.push_back({character, line, {}, false});
    DebugLineTable& result = *table;
    cache.emplace(text, std::move(table));
    return result;
}

}  // namespace

const uint8_t* Debug_FindPair(const VMBuffer* map, int32_t pc) {
    if (map == nullptr || map->code == nullptr) return nullptr;
    const uint8_t* last = nullptr;
    const int32_t pairs = map->size / 8;
    for (int32_t i = 0; i < pairs; ++i) {
        const uint8_t* pair = map->code + 8 * i;
        if (pc < static_cast<int32_t>(DebugPairWord(pair))) break;
        last = pair;
    }
    return last;
}

int32_t Debug_GetLineOf(const uint8_t* pair, const char* text, char** name) {
    if (name != nullptr) *name = nullptr;
    if (pair == nullptr || text == nullptr) return -1;
    const DebugLineTable& table = DebugBuildTable(text);
    const auto position = static_cast<int32_t>(DebugPairWord(pair + 4));
    int32_t low = 0;
    int32_t high = table.lineCount - 1;
    while (low <= high) {
        const int32_t middle = (low + high) / 2;
        const DebugLineEntry& entry = table.entries[static_cast<size_t>(middle)];
        const int32_t nextStart = table.entries[static_cast<size_t>(middle) + 1].start;
        if (position < entry.start) {
            high = middle - 1;
        } else if (position >= nextStart && middle + 1 < table.lineCount) {
            low = middle + 1;
        } else {
            if (name != nullptr && entry.hasName) *name = strdup(entry.name.c_str());
            return entry.line;
        }
    }
    return -1;
}

const char* Debug_GetSourceLine(const uint8_t* pair, const char* text) {
    static char s_line[256];
    if (pair == nullptr || text == nullptr) return "<unknown source line>";
    const DebugLineTable& table = DebugBuildTable(text);
    int32_t target = static_cast<int32_t>(DebugPairWord(pair + 4));
    if (target < 0) target = 0;
    if (target >= table.characters) target = table.characters > 0 ? table.characters - 1 : 0;
    const int32_t length = table.length;
    int32_t at = 0;
    int32_t lineStart = 0;
    for (int32_t character = 0; character < target && at < length; ++character) {
        if (text[at] == '\n') lineStart = at + 1;
        at += DebugCharLength(reinterpret_cast<const unsigned char*>(text + at), length - at);
    }
    int32_t written = 0;
    for (at = lineStart; at < length && text[at] != '\n';) {
        const int32_t step = DebugCharLength(reinterpret_cast<const unsigned char*>(text + at), length - at);
        if (written + step > 255) break;
        std::memcpy(s_line + written, text + at, static_cast<size_t>(step));
        written += step;
        at += step;
    }
    s_line[written] = '\0';
    return s_line;
}

void Debug_FreeLineTables() { DebugLineCache().clear(); }
