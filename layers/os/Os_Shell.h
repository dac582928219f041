// Handing things to the desktop: opening an address in the user's browser, and the machine's
// identifier.
#pragma once

#include <string>

// Opens the address with "xdg-open", passed as one argument (no shell sees it). True when the
// opener was started; it runs on by itself and is reaped in the background.
bool Os_OpenURL(const std::string& address);
// Same, with another opener program (looked up on PATH like xdg-open); for tests and desktops
// that need a different one.
bool Os_OpenURLWith(const char* opener, const std::string& address);

// The machine's identifier from /etc/machine-id (or D-Bus's copy of it); false when neither
// can be read or holds nothing.
bool Os_GetMachineId(std::string& out);
// Reads an identifier file: its first line, without surrounding white space.
bool Os_ReadMachineIdFile(const char* path, std::string& out);
