// The high-score table: the ten best scores with a name each, kept in "hiscore.dat" in the save
// folder between runs.
//
// "hiscore.dat" (u32 little-endian): "HISC", the file length, then ten entries in position
// order, each a name length (0 for none, at most 256), the name's bytes, padding bytes 0xF0 up
// to a multiple of 4, and the value.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t HIGHSCORE_ENTRIES = 10;

// Every entry gets the default name "<nobody>" and 0; the changed flag is left as it is.
void HighScore_Clear();
// At start-up: the cleared table.
void HighScore_Init();
// Reads "hiscore.dat" from the save folder; at start-up after the clear.
void HighScore_Load();
// Writes "hiscore.dat" when the table changed since it was loaded or saved; at shutdown.
void HighScore_SaveIfChanged();

// A new value goes after every value at least as large; nothing changes when ten are larger
// or equal.
void HighScore_Add(const char* name, int32_t value);
// Positions 1 to 10; outside them the empty string and 0.
const char* HighScore_GetName(int32_t position);
int32_t HighScore_GetValue(int32_t position);
bool HighScore_Changed();

// The file image of the table, and reading one: a file that is foreign, shorter than its stored
// length, or whose entries run past it or its stored length leaves the table as it was. Both
// clear the changed flag.
std::string HighScore_Encode();
void HighScore_Decode(const std::string& bytes);
bool HighScore_LoadFile(const char* path);
bool HighScore_SaveFile(const char* path);

// highscore_add, highscore_clear, highscore_name, highscore_value and draw_highscore.
void HighScore_RegisterBuiltins();
