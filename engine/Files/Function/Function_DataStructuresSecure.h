// Secure map files: ds_map_secure_save and ds_map_secure_load and their buffer forms.
#pragma once

#include <cstdint>
#include <string>

#include "Files/Function/Function_Args.h"

// The machine header: 80 lower-case hexadecimal digits.
constexpr int32_t kSecureMapHeaderLength = 80;

// The machine's identifier, or "NOT SUPPORTED" when the system has none to read.
std::string DS_MachineIdentifier();
// The header a machine with this identifier writes: the same identifier always gives the same
// 80 digits, another identifier other digits.
std::string DS_MachineHeader(const std::string& identifier);
// True when the data starts with this machine's header (compared in five 16-digit pieces).
bool DS_CheckMachineHeader(const std::string& data);
// The handle of a new map read from a secure map file in the save folder, or -1.
int32_t DS_SecureMapLoadFile(const char* name);

QK_BUILTIN(F_ds_map_secure_save);
QK_BUILTIN(F_ds_map_secure_load);
QK_BUILTIN(F_ds_map_secure_save_buffer);
QK_BUILTIN(F_ds_map_secure_load_buffer);
