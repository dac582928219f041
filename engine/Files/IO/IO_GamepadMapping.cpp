#include "Files/IO/IO_GamepadMapping.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <strings.h>

#include "Files/IO/IO_LoadSave.h"
#include "Files/Support/Support_Console.h"

namespace {

constexpr const char* kMappingRoleNames[kMappingRoleCount] = {
    "a",          "b",          "x",           "y",      "leftshoulder", "rightshoulder", "lefttrigger",
    "righttrigger", "guide",    "start",       "leftstick", "rightstick", "dpup",          "dpdown",
    "dpleft",     "dpright",    "leftx",       "lefty",  "rightx",       "righty",        "back"};

GamepadMapping* g_mappingDatabase = nullptr;

int32_t MappingPlatformCode(const std::string& value) {
    if (strcasecmp(value.c_str(), "mac os x") == 0) return 1;
    if (strcasecmp(value.c_str(), "linux") == 0) return 6;
    if (strcasecmp(value.c_str(), "android") == 0) return 4;
    return kMappingPlatformWindows;
}

const char* MappingPlatformName(int32_t platform) {
    switch (platform) {
        case 1: return "Mac OS X";
        case 4: return "android";
        case 6: return "linux";
        default: return "Windows";
    }
}

int MappingRoleIndex(const std::string& name) {
    for (int role = 0; role < kMappingRoleCount; ++role) {
        if (strcasecmp(name.c_str(), kMappingRoleNames[role]) == 0) return role;
    }
    return -1;
}

// The decimal number at the text's start (optional sign, digits); 0 without digits.
int32_t MappingNumber(const char* text) { return static_cast<int32_t>(std::strtol(text, nullptr, 10)); }

// One role's value from the raw arrays; marks the raw button or axis it used.
float MappingRoleValue(const MappingEntry& entry, bool axisRole, const float* buttons, int32_t buttonCount,
                       const float* axes, int32_t axisCount, const int32_t* hats, int32_t hatCount,
                       std::vector<bool>& buttonUsed, std::vector<bool>& axisUsed) {
    const int32_t k = entry.index;
    switch (entry.kind) {
        case kMappingButton:
            if (k < 0 || k >= buttonCount) return 0.0f;
            if (!axisRole) buttonUsed[static_cast<size_t>(k)] = true;
            return buttons[k];
        case kMappingAxis:
            if (k < 0 || k >= axisCount) return 0.0f;
            if (axisRole) {
                axisUsed[static_cast<size_t>(k)] = true;
                return axes[k];
            }
            return (axes[k] + 1.0f) * 0.5f;
        case kMappingHat:
            if (k < 0 || k >= hatCount) return 0.0f;
            return (hats[k] & entry.hatMask) != 0 ? 1.0f : 0.0f;
        default: return 0.0f;
    }
}

}  // namespace

GamepadMapping* Mapping_Create(const std::string& guid, const std::string& description) {
    auto* mapping = new GamepadMapping();
    mapping->guid = guid;
    mapping->description = description;
    return mapping;
}

void Mapping_ParseValue(MappingEntry& entry, const std::string& value) {
    size_t at = 0;
    int32_t modifiers = 0;
    if (at < value.size() && value[at] == '+') modifiers = 1, ++at;
    else if (at < value.size() && value[at] == '-') modifiers = 2, ++at;
    const char* body = value.c_str() + at;
    const size_t length = value.size() - at;
    const char letter = length > 0 ? body[0] : '\0';
    const int32_t number = length > 1 ? MappingNumber(body + 1) : 0;
    switch (letter) {
        case 'a':
            entry.kind = kMappingAxis;
            entry.index = number;
            if (length > 2 && body[2] == '~') modifiers |= 4;
            break;
        case 'b':
            entry.kind = kMappingButton;
            entry.index = number;
            break;
        case 'h':
            entry.kind = kMappingHat;
            entry.index = number;
            entry.hatMask = length > 3 ? MappingNumber(body + 3) : 0;
            break;
        default:
            Console_Debug().Output("Unable to parse gamepad mapping value - %s", value.c_str());
            return;
    }
    entry.modifiers = modifiers;
}

GamepadMapping* Mapping_Parse(const std::string& text) {
    const size_t first = text.find(',');
    if (first == std::string::npos) return nullptr;
    const size_t second = text.find(',', first + 1);
    if (second == std::string::npos) return nullptr;
    GamepadMapping* mapping = Mapping_Create(text.substr(0, first), text.substr(first + 1, second - first - 1));
    size_t at = second + 1;
    while (at < text.size()) {
        size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        const std::string field = text.substr(at, end - at);
        at = end + 1;
        const size_t colon = field.find(':');
        if (colon == std::string::npos) break;
        const std::string name = field.substr(0, colon);
        const std::string value = field.substr(colon + 1);
        if (strcasecmp(name.c_str(), "platform") == 0) {
            mapping->platform = MappingPlatformCode(value);
            continue;
        }
        const int role = MappingRoleIndex(name);
        if (role >= 0 && !value.empty()) Mapping_ParseValue(mapping->entries[role], value);
    }
    return mapping;
}

void Mapping_Add(GamepadMapping* mapping) {
    mapping->inDatabase = true;
    mapping->next = g_mappingDatabase;
    g_mappingDatabase = mapping;
}

bool Mapping_AddFromString(const std::string& text) {
    GamepadMapping* mapping = Mapping_Parse(text);
    if (mapping == nullptr) {
        Console_Debug().Output("Unable to parse mapping string - %s\n", text.c_str());
        return false;
    }
    Mapping_Add(mapping);
    return true;
}

int32_t Mapping_LoadDatabase(const std::string& text) {
    int32_t count = 0;
    size_t at = 0;
    bool firstLine = true;
    while (at < text.size() || firstLine) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = text.find_first_not_of("\r\n", end);
        if (at == std::string::npos) at = text.size();
        // Only the text's first line can be empty: later runs of line breaks are skipped whole.
        if (!(line.empty() && !firstLine) && (line.empty() || line[0] != '#')) {
            if (Mapping_AddFromString(line)) ++count;
        }
        firstLine = false;
    }
    return count;
}

int32_t Mapping_LoadFile(const char* name) {
    const std::string path = File_FindSaveThenBundle(name);
    if (path.empty()) return 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) return 0;
    std::ostringstream text;
    text << file.rdbuf();
    return Mapping_LoadDatabase(text.str());
}

std::string Mapping_GuidText(const uint8_t guid[16]) {
    char text[33];
    for (int i = 0; i < 16; ++i) std::snprintf(text + 2 * i, 3, "%02x", guid[i]);
    return std::string(text, 32);
}

GamepadMapping* Mapping_Find(const uint8_t guid[16]) {
    const std::string text = Mapping_GuidText(guid);
    for (GamepadMapping* mapping = g_mappingDatabase; mapping != nullptr; mapping = mapping->next) {
        if (mapping->platform == kMappingPlatformWindows && strcasecmp(mapping->guid.c_str(), text.c_str()) == 0)
            return mapping;
    }
    return nullptr;
}

std::string Mapping_ToText(const GamepadMapping& mapping) {
    std::string text = mapping.guid + "," + mapping.description + ",platform:" + MappingPlatformName(mapping.platform) + ",";
    for (int role = 0; role < kMappingRoleCount; ++role) {
        const MappingEntry& entry = mapping.entries[role];
        if (entry.kind == kMappingNone) continue;
        text += kMappingRoleNames[role];
        text += ':';
        switch (entry.kind) {
            case kMappingAxis: text += "a" + std::to_string(entry.index); break;
            case kMappingButton: text += "b" + std::to_string(entry.index); break;
            default: text += "h" + std::to_string(entry.index) + "." + std::to_string(entry.hatMask); break;
        }
        text += ',';
    }
    return text;
}

std::string Mapping_DatabaseText() {
    std::string text;
    for (const GamepadMapping* mapping = g_mappingDatabase; mapping != nullptr; mapping = mapping->next)
        text += Mapping_ToText(*mapping) + "\n";
    return text;
}

void Mapping_FreeDatabase() {
    while (g_mappingDatabase != nullptr) {
        GamepadMapping* next = g_mappingDatabase->next;
        delete g_mappingDatabase;
        g_mappingDatabase = next;
    }
}

const char* Mapping_BuiltinText() {
    return "# Windows - DINPUT\n"
           "6d0416c2000000000000504944564944,Generic DirectInput Controller,a:b1,b:b2,back:b8,dpdown:h0.4,"
           "dpleft:h0.8,dpright:h0.2,dpup:h0.1,leftshoulder:b4,leftstick:b10,lefttrigger:b6,leftx:a0,lefty:a1,"
           "rightshoulder:b5,rightstick:b11,righttrigger:b7,rightx:a2,righty:a3,start:b9,x:b0,y:b3,"
           "platform:Windows,\n";
}

MappedValues Mapping_Apply(const GamepadMapping& mapping, const float* buttons, int32_t buttonCount,
                           const float* axes, int32_t axisCount, const int32_t* hats, int32_t hatCount) {
    std::vector<bool> buttonUsed(static_cast<size_t>(std::max(buttonCount, 0)), false);
    std::vector<bool> axisUsed(static_cast<size_t>(std::max(axisCount, 0)), false);
    MappedValues out;
    auto role = [&](int index, bool axisRole) {
        return MappingRoleValue(mapping.entries[index], axisRole, buttons, buttonCount, axes, axisCount, hats,
                                hatCount, buttonUsed, axisUsed);
    };
    for (int r = 0; r < kMappingFirstAxisRole; ++r) out.buttons.push_back(role(r, false));
    out.buttons.push_back(role(kMappingBackRole, false));
    for (int r = kMappingFirstAxisRole; r < kMappingBackRole; ++r) out.axes.push_back(role(r, true));
    for (int32_t i = 0; i < buttonCount; ++i)
        if (!buttonUsed[static_cast<size_t>(i)]) out.buttons.push_back(buttons[i]);
    for (int32_t i = 0; i < axisCount; ++i)
        if (!axisUsed[static_cast<size_t>(i)]) out.axes.push_back(axes[i]);
    return out;
}
