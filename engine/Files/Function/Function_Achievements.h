// The achievement, social, advertising, analytics and cloud builtins of the platform group,
// which this desktop build answers with fixed values, and the achievement cache: posts waiting
// for the platform's achievement service, kept in "<user>achievementcache.dat" in the save folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AchievementCacheRecord {
    uint32_t type;  // 1: an integer value; 2 and 3: a single-precision value
    std::string text;
    uint32_t value;  // the int32 or the float's bits
};

// The most records the cache holds before it takes no more.
constexpr int32_t kAchievementCacheLimit = 2048;

// Appends a record and rewrites the file; nothing when the list holds more than the limit.
void AchievementCache_Add(uint32_t type, const std::string& text, uint32_t value);
// Reads the cache file into an empty list (a record that does not fit the bytes left ends it).
void AchievementCache_Load();
// Writes the list as the whole file; an empty list writes an empty file.
void AchievementCache_Save();
// Game end.
void AchievementCache_Flush();
// Per frame: works off the head record while achievements are available.
void AchievementCache_Step();
// Empties the list without touching the file (start-up).
void AchievementCache_Clear();
std::vector<AchievementCacheRecord> AchievementCache_Records();
// The cache file's name in the save folder.
std::string AchievementCache_FileName();

// The platform's answer to the post in progress (true: accepted).
void AchievementCache_PostAnswered(bool accepted);

// Registers the achievement, social, advertising, analytics, cloud and phone-tile builtins.
void Achievements_RegisterBuiltins();
