// File and folder helpers of start-up and the file builtins (texts are UTF-8 paths).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The system's open-file dialog: the file must exist; the first filter entry is selected.
// False when cancelled or when no dialog service is available. The window layer installs the
// dialog with File_SetOpenDialog.
using OpenDialogService = bool (*)(const char* filter, char* buffer, size_t size);
void File_SetOpenDialog(OpenDialogService service);
bool File_OpenDialog(const char* filter, char* buffer, size_t size);
// The dialog with the filter "All Files (*.*)"; empty when cancelled.
std::string Runner_ChooseGameFile();

// Deletes every file (clearing read-only first) and every subfolder below the folder, then the
// folder itself; false at the first failure. Symbolic links are removed, never followed.
bool Dir_DeleteTree(const char* path);
bool Platform_DirectoryExists(const char* path);
// The path exists and is a regular file (neither a folder nor a device, FIFO or socket).
bool File_Exists(const char* path);
// '/' or '\\': both separate folders in the paths the engine handles.
inline bool Path_IsSeparator(char c) { return c == '/' || c == '\\'; }
// Removes one trailing path separator in place.
void Path_StripTrailingBackslash(std::string& path);
// The drive part of a path ("C:" of "C:\\games"), empty when it has none.
std::string Path_GetDrive(const char* path);
// The text from the last '.', or an empty text.
std::string Path_GetExtension(const char* path);
// The text after the last '\\' or '/', or the whole path.
std::string Path_GetFileName(const char* path);
bool Platform_CreateDirectory(const char* path);
// Creates a folder and its missing parents.
bool Platform_CreateDirectoryTree(const char* path);
std::string Platform_GetCurrentDir();
// The temporary folder: the environment variable "temp", else "tmp" (each at most 256
// characters), else "TMPDIR", else "/tmp".
void Platform_InitTempDir();
std::string Platform_GetTempDir();

// Called with a file that starts with an IFF "FORM" tag; does nothing.
void IFF_Hook(const uint8_t* data, uint32_t size);
