#include "Files/Run/Run_Score.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Args.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/IO/IO_LoadSave.h"

namespace {

constexpr const char* kHighScoreFileName = "hiscore.dat";
constexpr const char* kHighScoreDefaultName = "<nobody>";
constexpr char kHighScoreMagic[4] = {'H', 'I', 'S', 'C'};
constexpr uint32_t kHighScoreNameLimit = 256;
constexpr char kHighScorePadding = static_cast<char>(0xF0);

struct HighScoreEntry {
    std::string name;
    bool hasName = false;
    int32_t value = 0;
};

struct HighScoreTable {
    HighScoreEntry entries[HIGHSCORE_ENTRIES];
    bool changed = false;
    int32_t lastAdded = 0;  // position of the most recently added entry
};

HighScoreTable g_HighScores;

void HighScore_PutU32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Reads a u32 at the cursor when it lies within limit; advances the cursor.
bool HighScore_TakeU32(const std::string& bytes, size_t limit, size_t* cursor, uint32_t* value) {
    if (limit - *cursor < 4 || *cursor > limit) return false;
    *value = 0;
    for (int i = 0; i < 4; ++i) *value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[*cursor + i])) << (8 * i);
    *cursor += 4;
    return true;
}

}  // namespace

void HighScore_Clear() {
    for (HighScoreEntry& entry : g_HighScores.entries) {
        entry.name = kHighScoreDefaultName;
        entry.hasName = true;
        entry.value = 0;
    }
}

void HighScore_Init() { HighScore_Clear(); }

void HighScore_Add(const char* name, int32_t value) {
    int32_t position = 0;
    while (position < HIGHSCORE_ENTRIES && g_HighScores.entries[position].value >= value) ++position;
    if (position == HIGHSCORE_ENTRIES) return;
    g_HighScores.lastAdded = position + 1;
    for (int32_t i = HIGHSCORE_ENTRIES - 1; i > position; --i) g_HighScores.entries[i] = g_HighScores.entries[i - 1];
    HighScoreEntry& entry = g_HighScores.entries[position];
    entry.hasName = name != nullptr;
    entry.name = name != nullptr ? name : "";
    entry.value = value;
    g_HighScores.changed = true;
}

const char* HighScore_GetName(int32_t position) {
    if (position < 1 || position > HIGHSCORE_ENTRIES) return "";
    return g_HighScores.entries[position - 1].name.c_str();
}

int32_t HighScore_GetValue(int32_t position) {
    if (position < 1 || position > HIGHSCORE_ENTRIES) return 0;
    return g_HighScores.entries[position - 1].value;
}

bool HighScore_Changed() { return g_HighScores.changed; }

std::string HighScore_Encode() {
    std::string out(kHighScoreMagic, sizeof kHighScoreMagic);
    HighScore_PutU32(out, 0);  // the length, filled in below
    for (const HighScoreEntry& entry : g_HighScores.entries) {
        const uint32_t length = entry.hasName ? static_cast<uint32_t>(std::min<size_t>(entry.name.size(), kHighScoreNameLimit)) : 0;
        HighScore_PutU32(out, length);
        out.append(entry.name, 0, length);
        out.append((4 - length % 4) % 4, kHighScorePadding);
        HighScore_PutU32(out, static_cast<uint32_t>(entry.value));
    }
    const uint32_t total = static_cast<uint32_t>(out.size());
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<char>((total >> (8 * i)) & 0xFF);
    g_HighScores.changed = false;
    return out;
}

void HighScore_Decode(const std::string& bytes) {
    g_HighScores.changed = false;
    size_t cursor = 4;
    uint32_t stored = 0;
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kHighScoreMagic, 4) != 0) return;
    HighScore_TakeU32(bytes, bytes.size(), &cursor, &stored);
    if (bytes.size() < stored) return;
    // Every entry is checked against the stored length before the table takes any of them.
    const size_t limit = stored;
    std::vector<HighScoreEntry> read;
    for (int32_t position = 0; position < HIGHSCORE_ENTRIES; ++position) {
        uint32_t length = 0;
        if (!HighScore_TakeU32(bytes, limit, &cursor, &length)) return;
        if (length > kHighScoreNameLimit) break;
        const size_t padded = length + (4 - length % 4) % 4;
        if (limit - cursor < padded) return;
        HighScoreEntry entry;
        entry.hasName = length > 0;
        entry.name.assign(bytes, cursor, length);
        cursor += padded;
        uint32_t value = 0;
        if (!HighScore_TakeU32(bytes, limit, &cursor, &value)) return;
        entry.value = static_cast<int32_t>(value);
        read.push_back(entry);
    }
    for (size_t i = 0; i < read.size(); ++i) g_HighScores.entries[i] = read[i];
}

bool HighScore_LoadFile(const char* path) {
    std::string bytes;
    if (!File_ReadAll(path, bytes)) {
        g_HighScores.changed = false;
        return false;
    }
    HighScore_Decode(bytes);
    return true;
}

bool HighScore_SaveFile(const char* path) {
    const std::string bytes = HighScore_Encode();
    File_EnsureParentDirectory(path);
    return File_WriteAll(path, bytes.data(), bytes.size());
}

void HighScore_Load() {
    std::string path;
    if (Path_ResolveSave(kHighScoreFileName, path) == 0 && !path.empty()) HighScore_LoadFile(path.c_str());
}

void HighScore_SaveIfChanged() {
    if (!g_HighScores.changed) return;
    std::string path;
    if (Path_ResolveSave(kHighScoreFileName, path) == 0 && !path.empty()) HighScore_SaveFile(path.c_str());
    g_HighScores.changed = false;
}

QK_BUILTIN(F_highscore_add) {
    if (argc < 2) {
        Code_Error("highscore_add() - wrong number of arguments");
        return;
    }
    HighScore_Add(QKGetString(args, 0), QKGetInt32(args, 1));
}

QK_BUILTIN(F_highscore_clear) { HighScore_Clear(); }

QK_BUILTIN(F_highscore_name) {
    RValue_SetString(result, HighScore_GetName(argc >= 1 ? QKGetInt32(args, 0) : 0));
}

QK_BUILTIN(F_highscore_value) {
    Builtin_ReturnReal(result, HighScore_GetValue(argc >= 1 ? QKGetInt32(args, 0) : 0));
}

// Names at the left edge, values right-aligned at x2, ten rows from y1 towards y2.
QK_BUILTIN(F_draw_highscore) {
    if (argc < 4) {
        Code_Error("draw_highscore() - wrong number of arguments");
        return;
    }
    const float x1 = QKGetFloat(args, 0), y1 = QKGetFloat(args, 1);
    const float x2 = QKGetFloat(args, 2), y2 = QKGetFloat(args, 3);
    const int32_t rowHeight = (static_cast<int32_t>(y2) - static_cast<int32_t>(y1)) / HIGHSCORE_ENTRIES;
    float y = y1;
    for (int32_t position = 1; position <= HIGHSCORE_ENTRIES; ++position) {
        char value[16];
        std::snprintf(value, sizeof value, "%d", HighScore_GetValue(position));
        GR_Text_Draw(x1, y, HighScore_GetName(position), -1, -1);
        GR_Text_Draw(x2 - static_cast<float>(GR_Text_Width(value, -1)), y, value, -1, -1);
        y += static_cast<float>(rowHeight);
    }
}

void HighScore_RegisterBuiltins() {
    static constexpr BuiltinTableEntry kHighScoreBuiltins[] = {
        {"highscore_add", F_highscore_add, 2},
        {"highscore_clear", F_highscore_clear, 0},
        {"highscore_name", F_highscore_name, 1},
        {"highscore_value", F_highscore_value, 1},
        {"draw_highscore", F_draw_highscore, 4},
    };
    Function_AddTable(kHighScoreBuiltins);
}
