// The operating-system codes that both the builtin constants and the platform area register:
// the first ones, an old handheld system's code that version-2 games do not list, and the
// codes 3 to 18. Each registration follows them with codes of its own.
#pragma once

#include "Files/Code/Code_Constants_Family.h"

inline constexpr ConstantEntry kOperatingSystems[] = {
    {"os_unknown", -1},
    {"os_win32", 0},
    {"os_windows", 0},
    {"os_macosx", 1},
};

inline constexpr ConstantEntry kOperatingSystemPsp[] = {
    {"os_psp", 2},
};

inline constexpr ConstantEntry kOperatingSystemsAfterPsp[] = {
    {"os_ios", 3},
    {"os_android", 4},
    {"os_symbian", 5},
    {"os_linux", 6},
    {"os_winphone", 7},
    {"os_tizen", 8},
    {"os_win8native", 9},
    {"os_wiiu", 10},
    {"os_3ds", 11},
    {"os_psvita", 12},
    {"os_bb10", 13},
    {"os_ps4", 14},
    {"os_xboxone", 15},
    {"os_ps3", 16},
    {"os_xbox360", 17},
    {"os_uwp", 18},
};
