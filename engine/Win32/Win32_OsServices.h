// The operating-system services behind the platform builtins: display density, network state,
// language, region and system version, opening a web address, the machine's identifier, and
// the fixed answers of features this platform does not have.
#pragma once

#include <cstdint>
#include <string>

// Logical pixels per inch of the first display; 96 when no display answers.
double Display_GetDpiX();
double Display_GetDpiY();
int32_t Display_GetOrientation();
int32_t Platform_GetDeviceType();

// True when an interface that is up and not a loopback has an address.
bool Platform_IsNetworkConnected();

// The two- or three-letter language code of the user's locale (LC_ALL, LC_MESSAGES, LANG), or
// "--" when the language is not in the table (the "C" locale included).
std::string Platform_GetLanguage();
std::string Platform_LanguageOfLocale(const char* locale);
// The territory of the user's locale (at most 9 characters), "" when it names none.
std::string Platform_GetRegion();
std::string Platform_RegionOfLocale(const char* locale);
// The kernel release as major × 65536 + minor; -1 when it cannot be read.
double Platform_GetOSVersion();
double Platform_VersionOfRelease(const char* release);

// Backslashes become slashes, and runs of slashes shrink to one, or to two right after a ':'.
std::string OpenURL_FoldSlashes(const std::string& address);
// Opens the address in the user's browser: 0 when the opener started. Otherwise the debug
// console gets "OpenURL: ShellExecute failed.", the runtime error "Could not launch openUrl" is
// raised, and the result is 1.
int32_t OpenURL(const char* address);
// The opener program OpenURL starts (xdg-open unless set; null restores it).
void OpenURL_SetOpener(const char* opener);

// The machine's identifier, or "NOT SUPPORTED".
std::string Platform_GetMachineGuid();
const char* Platform_GetDefaultUserName();

// A new map describing the graphics adapter: its renderer text, the numbers GL has not (0),
// and the device, context and swap-chain pointers. The result is the map's index.
int32_t Platform_GetVideoInfo();
