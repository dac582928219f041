// The language table of the LANG chunk: entry names and, per language, a name, a region and
// one translation per entry. The table is loaded and kept; the texts stay in the game data.
//
// LANG chunk (32-bit words, string offsets are file offsets, 0 = none): a word not read,
// language count L, entry count E, E entry-name offsets, then L records of name, region and
// E translation offsets in entry order.
#pragma once

#include <cstdint>
#include <vector>

class GameFileImage;
struct GameChunk;

struct LanguageRecord {
    const char* name = nullptr;
    const char* region = nullptr;
    std::vector<const char*> texts;  // one per entry
};

struct LanguageTable {
    std::vector<const char*> entryNames;
    std::vector<LanguageRecord> languages;
    int32_t current = -1;  // -1 while the table is empty
};

// Empties the table.
void Language_Reset();
// The LANG chunk. Fewer than one language or one entry empties the table; offsets outside the
// file are damage.
bool Language_Load(const GameFileImage& file, const GameChunk& chunk);
void Language_RegisterLoader();
const LanguageTable& Language_Table();
