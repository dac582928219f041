// Display names of events, keys, mouse events, other events and asynchronous events, as error
// reports and the debugger show them.
#include <cstdio>

#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Lookup.h"

namespace {

constexpr const char* kUnknown = "<unknown>";

char g_EventName[512];
char g_KeyName[64];
char g_MouseName[64];
char g_OtherName[64];

struct NamedNumber {
    int32_t number;
    const char* name;
};

const char* FindName(const NamedNumber* names, size_t count, int32_t number) {
    for (size_t i = 0; i < count; ++i) {
        if (names[i].number == number) return names[i].name;
    }
    return nullptr;
}

template <size_t N>
const char* FindName(const NamedNumber (&names)[N], int32_t number) {
    return FindName(names, N, number);
}

constexpr NamedNumber kKeyNames[] = {
    {0, "<no key>"},   {1, "<any key>"},  {8, "<Backspace>"}, {9, "<Tab>"},
    {13, "<Enter>"},   {16, "<Shift>"},   {17, "<Ctrl>"},     {18, "<Alt>"},
    {27, "<Escape>"},  {32, "<Space>"},   {33, "<Page Up>"},  {34, "<Page Down>"},
    {35, "<End>"},     {36, "<Home>"},    {37, "<Left>"},     {38, "<Up>"},
    {39, "<Right>"},   {40, "<Down>"},    {45, "<Insert>"},   {46, "<Delete>"},
    {106, "Keypad *"}, {107, "Keypad +"}, {109, "Keypad -"},  {110, "Keypad ."},
    {111, "Keypad /"},
};

constexpr NamedNumber kMouseNames[] = {
    {0, "Left Button"},         {1, "Right Button"},         {2, "Middle Button"},
    {3, "No Button"},           {4, "Left Pressed"},         {5, "Right Pressed"},
    {6, "Middle Pressed"},      {7, "Left Released"},        {8, "Right Released"},
    {9, "Middle Released"},     {10, "Mouse Enter"},         {11, "Mouse Leave"},
    {50, "Glob Left Button"},   {51, "Glob Right Button"},   {52, "Glob Middle Button"},
    {53, "Glob Left Pressed"},  {54, "Glob Right Pressed"},  {55, "Glob Middle Pressed"},
    {56, "Glob Left Released"}, {57, "Glob Right Released"}, {58, "Glob Middle Released"},
    {60, "Mouse Wheel Up"},     {61, "Mouse Wheel Down"},
};

constexpr NamedNumber kOtherNames[] = {
    {0, "Outside Room"}, {1, "Intersect Boundary"}, {2, "Game Start"},    {3, "Game End"},
    {4, "Room Start"},   {5, "Room End"},           {6, "No More Lives"}, {7, "Animation End"},
    {8, "End Of Path"},  {9, "No More Health"},     {30, "Close Button"}, {58, "Animation Update"},
};

constexpr NamedNumber kAsyncNames[] = {
    {60, "Image Loaded"},   {61, "Sound Loaded"}, {62, "HTTP"},
    {63, "Dialog"},         {66, "IAP"},          {67, "Cloud"},
    {68, "Networking"},     {69, "Steam"},        {70, "Social"},
    {71, "Push"},           {72, "Save-Load"},    {73, "Audio Recording"},
    {74, "Audio Playback"}, {75, "System Event"},
};

constexpr const char* kJoystickDirections[] = {"Left", "Right", "Up", "Down"};

// Joystick mouse events: 16-19 and 21-28 for joystick 1, 31-34 and 36-43 for joystick 2.
const char* JoystickName(int32_t number) {
    for (int32_t joystick = 1; joystick <= 2; ++joystick) {
        const int32_t base = joystick == 1 ? 16 : 31;
        if (number >= base && number < base + 4) {
            std::snprintf(g_MouseName, sizeof g_MouseName, "Joystick %d %s", joystick,
                          kJoystickDirections[number - base]);
            return g_MouseName;
        }
        if (number >= base + 5 && number < base + 13) {
            std::snprintf(g_MouseName, sizeof g_MouseName, "Joystick %d Button %d", joystick,
                          number - base - 4);
            return g_MouseName;
        }
    }
    return nullptr;
}

}  // namespace

const char* Event_GetKeyName(int32_t key) {
    if (const char* name = FindName(kKeyNames, key)) return name;
    if ((key >= 48 && key <= 57) || (key >= 65 && key <= 90)) {
        std::snprintf(g_KeyName, sizeof g_KeyName, "%c-key", static_cast<char>(key));
    } else if (key >= 96 && key <= 105) {
        std::snprintf(g_KeyName, sizeof g_KeyName, "Keypad-%d", key - 96);
    } else if (key >= 112 && key <= 123) {
        std::snprintf(g_KeyName, sizeof g_KeyName, "F%d", key - 111);
    } else {
        return kUnknown;
    }
    return g_KeyName;
}

const char* Event_GetMouseName(int32_t number) {
    if (const char* name = FindName(kMouseNames, number)) return name;
    if (const char* name = JoystickName(number)) return name;
    return kUnknown;
}

const char* Event_GetOtherName(int32_t number) {
    if (const char* name = FindName(kOtherNames, number)) return name;
    if (number >= 10 && number <= 25) {
        std::snprintf(g_OtherName, sizeof g_OtherName, "User Defined %d", number - 10);
    } else if (number >= 40 && number <= 47) {
        std::snprintf(g_OtherName, sizeof g_OtherName, "Outside View %d", number - 40);
    } else if (number >= 50 && number <= 57) {
        std::snprintf(g_OtherName, sizeof g_OtherName, "Boundary View %d", number - 50);
    } else {
        return kUnknown;
    }
    return g_OtherName;
}

const char* Event_GetAsyncName(int32_t number) {
    const char* name = FindName(kAsyncNames, number);
    return name ? name : kUnknown;
}

const char* Event_GetName(int32_t type, int32_t number) {
    char* out = g_EventName;
    const size_t size = sizeof g_EventName;
    switch (type) {
        case EVENT_CREATE:
            return "Create Event";
        case EVENT_DESTROY:
            return "Destroy Event";
        case EVENT_ALARM:
            std::snprintf(out, size, "Alarm Event for alarm %d", number);
            break;
        case EVENT_STEP:
            std::snprintf(out, size, " Step Event%d", number);
            break;
        case EVENT_COLLISION:
            std::snprintf(out, size, "Collision Event with %s", Object_GetName(number));
            break;
        case EVENT_KEYBOARD:
            std::snprintf(out, size, "Keyboard Event for %s Key", Event_GetKeyName(number));
            break;
        case EVENT_MOUSE:
            std::snprintf(out, size, "Mouse Event for %s", Event_GetMouseName(number));
            break;
        case EVENT_OTHER:
            if (number < EVENT_OTHER_ASYNC_FIRST) {
                std::snprintf(out, size, "Other Event: %s", Event_GetOtherName(number));
            } else {
                std::snprintf(out, size, "Async Event: %s", Event_GetAsyncName(number));
            }
            break;
        case EVENT_DRAW:
            return "Draw Event";
        case EVENT_KEY_PRESS:
            std::snprintf(out, size, "Key Press Event for %s Key", Event_GetKeyName(number));
            break;
        case EVENT_KEY_RELEASE:
            std::snprintf(out, size, "Key Release Event for %s Key", Event_GetKeyName(number));
            break;
        case EVENT_PRE_CREATE:
            return "PreCreate Event";
        default:
            return "<Unknown Event>";
    }
    return out;
}
