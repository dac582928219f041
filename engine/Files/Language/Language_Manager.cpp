// The language table and the LANG chunk.
#include "Files/Language/Language_Manager.h"

#include "Files/IO/IO_Chunks.h"
#include "Files/IO/IO_GameData.h"

namespace {

LanguageTable g_languageTable;

// A string offset at a file offset: 0 gives null, anything else must be a text in the file.
bool LanguageReadText(const GameFileImage& file, uint64_t at, const char*& text) {
    uint32_t offset = 0;
    text = nullptr;
    if (!file.ReadU32(at, offset)) return false;
    return offset == 0 || file.ReadText(offset, text);
}

bool LanguageReadTexts(const GameFileImage& file, uint64_t at, uint32_t count, std::vector<const char*>& texts) {
    texts.assign(count, nullptr);
    for (uint32_t i = 0; i < count; ++i) {
        if (!LanguageReadText(file, at + 4ull * i, texts[i])) return false;
    }
    return true;
}

bool LanguageLoadFailed(const GameChunk& chunk) {
    Language_Reset();
    GameData_ReportDamage(chunk, "a language text lies outside the file");
    return false;
}

}  // namespace

void Language_Reset() { g_languageTable = LanguageTable(); }

bool Language_Load(const GameFileImage& file, const GameChunk& chunk) {
    Language_Reset();
    ChunkReader reader(file, chunk);
    int32_t languages = 0;
    int32_t entries = 0;
    if (!reader.S32(4, languages) || !reader.S32(8, entries)) {
        GameData_ReportDamage(chunk, "the language and entry counts run past the chunk");
        return false;
    }
    if (languages < 1 || entries < 1) return true;
    // Every word of the table must lie inside the chunk before anything is read.
    const uint64_t words = static_cast<uint64_t>(entries) + static_cast<uint64_t>(languages) * (2ull + entries);
    if (words > (reader.Size() - 12) / 4) {
        GameData_ReportDamage(chunk, "the language table runs past the chunk");
        return false;
    }
    const auto entryCount = static_cast<uint32_t>(entries);
    if (!LanguageReadTexts(file, reader.At(12), entryCount, g_languageTable.entryNames)) {
        return LanguageLoadFailed(chunk);
    }
    uint64_t at = reader.At(12) + 4ull * entryCount;
    g_languageTable.languages.resize(static_cast<size_t>(languages));
    for (LanguageRecord& language : g_languageTable.languages) {
        if (!LanguageReadText(file, at, language.name) || !LanguageReadText(file, at + 4, language.region) ||
            !LanguageReadTexts(file, at + 8, entryCount, language.texts)) {
            return LanguageLoadFailed(chunk);
        }
        at += 8ull + 4ull * entryCount;
    }
    g_languageTable.current = 0;
    return true;
}

void Language_RegisterLoader() { Chunks_SetLoader(GameFile_Tag("LANG"), Language_Load); }

const LanguageTable& Language_Table() { return g_languageTable; }
