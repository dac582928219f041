// Gamepad mapping strings: which raw button, axis or hat direction of a controller plays each
// role of the standard pad layout, in the community game-controller database's text format
// ("GUID,description,role:value,...,platform:Windows,"). The database is a list with the newest
// mapping first, so a later mapping for a GUID wins the lookup.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kMappingRoleCount = 21;
// Roles 0-15 and 20 are the standard layout's buttons, 16-19 its axes.
constexpr int kMappingFirstAxisRole = 16;
constexpr int kMappingBackRole = 20;
constexpr int kMappingStandardButtons = 17;
constexpr int kMappingStandardAxes = 4;

enum MappingEntryKind : int32_t { kMappingNone = 0, kMappingAxis = 1, kMappingButton = 2, kMappingHat = 3 };
// Platform codes of the "platform" field; this build is platform 0.
constexpr int32_t kMappingPlatformWindows = 0;

struct MappingEntry {
    int32_t kind = kMappingNone;
    int32_t index = -1;
    int32_t hatMask = -1;
    int32_t modifiers = 0;  // 1 '+', 2 '-', 4 '~': kept, never applied or written back
};

struct GamepadMapping {
    GamepadMapping* next = nullptr;
    std::string guid;
    std::string description;
    int32_t platform = kMappingPlatformWindows;
    bool inDatabase = false;  // owned by the database: never freed through a pad
    MappingEntry entries[kMappingRoleCount];
};

GamepadMapping* Mapping_Create(const std::string& guid, const std::string& description);
// One mapping line; null when it has fewer than two commas.
GamepadMapping* Mapping_Parse(const std::string& text);
// Fills one entry from a value ("b3", "+a2", "a1~", "h0.4"); other letters are logged and leave
// the entry as it was.
void Mapping_ParseValue(MappingEntry& entry, const std::string& value);
// Adds every mapping line of a database text (comment lines start with '#'); bad lines are
// logged. Returns the number added.
int32_t Mapping_LoadDatabase(const std::string& text);
// The file from the save folder, else the program folder; 0 when neither has it.
int32_t Mapping_LoadFile(const char* name);
// Parses and adds one line, logging it when it does not parse; false then.
bool Mapping_AddFromString(const std::string& text);
void Mapping_Add(GamepadMapping* mapping);
// The first database mapping of this platform whose GUID equals the 16 bytes as lower-case hex.
GamepadMapping* Mapping_Find(const uint8_t guid[16]);
// The 16 bytes as 32 lower-case hex digits.
std::string Mapping_GuidText(const uint8_t guid[16]);
std::string Mapping_ToText(const GamepadMapping& mapping);
// Every database mapping as text, each followed by a line end.
std::string Mapping_DatabaseText();
// The built-in database text.
const char* Mapping_BuiltinText();
// Frees every database mapping.
void Mapping_FreeDatabase();

// A mapped controller's standard values from its raw ones: the 17 role buttons then the raw
// buttons no role used, the 4 role axes then the raw axes no role used.
struct MappedValues {
    std::vector<float> buttons;
    std::vector<float> axes;
};
MappedValues Mapping_Apply(const GamepadMapping& mapping, const float* buttons, int32_t buttonCount,
                           const float* axes, int32_t axisCount, const int32_t* hats, int32_t hatCount);
