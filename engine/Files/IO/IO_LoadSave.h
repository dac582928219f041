// Where the names scripts and the engine use lead on disk: the program folder (the game-data
// file's folder, only read) and the save folder (everything the game writes), the two
// whitelists of paths the user picked, and the whole-file helpers built on that resolution.
//
// A name becomes an absolute path with "." and ".." folded as text (the file need not exist),
// relative to the current directory; '\' separates folders like '/'. A folder "contains" a
// path only along whole path parts: "/a/save/" contains "/a/save/x" but not "/a/saves/x".
// A name that leaves every allowed place resolves to the empty text; resolved paths of
// kPathResolveCapacity bytes or more are refused the same way, never cut.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

constexpr size_t kPathResolveCapacity = 2048;

// ---- Folders ----

// The save folder with its trailing '/' (GetSavePrePend), or "" when the game has none.
std::string LoadSave_SaveFolder();
// The folder of the game-data file as an absolute folded path with a trailing '/', or "" when
// no game file is known.
std::string LoadSave_ProgramFolder();
// The folder a parent application relaunched the game from (absolute, trailing '/'); empty
// when the game was not relaunched. Kept for the whole run.
void LoadSave_SetParentAppFolder(const std::string& folder);

// name as an absolute path with "." and ".." folded, relative to base (an absolute folder) when
// it is relative. Every '\' becomes '/'; doubled separators fold into one; a trailing separator
// stays. ".." at the root stays at the root.
std::string Path_FoldFull(const std::string& name, const std::string& base);
// True when the folded path lies in folder (which ends with '/') or is that folder itself;
// rest receives the part after the folder's separator. An empty folder contains nothing.
bool Path_RestInFolder(const std::string& path, const std::string& folder, std::string& rest);

// ---- Whitelists ----

enum class FileWhitelistSide { Read, Save };

// A new entry at the front; a folder entry allows every path inside it, a file entry exactly
// that path (basic Latin letters compared without case).
void FileWhitelist_Add(FileWhitelistSide side, const char* path, bool folder);
// True when a folder entry contains the path.
bool FileWhitelist_HasFolderOf(FileWhitelistSide side, const char* path);
// True when a folder entry contains the path or a file entry names it.
bool FileWhitelist_Allows(FileWhitelistSide side, const char* path);
// A folder entry on the save side for a folder the game asked to write into: added only when
// the folder lies inside the save folder (false otherwise, with a line on the debug console).
bool FileWhitelist_AddSaveFolderEntry(const char* path);
// Forgets every entry (tests; the running game never empties the lists).
void FileWhitelist_Reset();

// ---- Resolution ----

// The full path for reading name from the program folder, or "" when it is not allowed.
// -1 (and "") for a missing name, else 0.
int Path_ResolveBundle(const char* name, std::string& out);
// The full path of name in the save folder, or "" when it is not allowed (logged). -1 (and
// "") for a missing or empty name, else 0.
int Path_ResolveSave(const char* name, std::string& out);

// ---- Whole files ----

// True when the path names a regular file that opens for reading.
bool File_ExistsUtf8(const char* path);
bool File_ExistsInBundle(const char* name);
bool File_ExistsInSave(const char* name);
// The whole file into out; false (out untouched) when it does not open or is larger than a
// buffer can hold (2 GB).
bool File_ReadAll(const char* path, std::string& out);
bool File_ReadFromBundle(const char* name, std::string& out);
bool File_ReadFromSave(const char* name, std::string& out);
// Replaces the file at an already resolved path: the bytes go to a temporary file in the same
// folder, which is renamed over the old file only once written completely, so a failed write
// leaves the old file as it was. False when the path is empty or any step fails.
bool File_WriteAll(const char* path, const void* bytes, size_t count);
// The same with the bytes written by produce into the temporary file's descriptor (for
// contents made piece by piece); produce returns false to give up.
bool File_WriteAllWith(const char* path, const std::function<bool(int descriptor)>& produce);
// Writes every byte to a descriptor (retrying interrupted and partial writes).
bool File_WriteFully(int descriptor, const void* bytes, size_t count);
// Resolves name into the save folder, creates its missing folders and writes it (File_WriteAll).
bool File_WriteToSave(const char* name, const void* bytes, size_t count);
// True when the name, resolved into the save folder, was deleted.
bool File_DeleteInSave(const char* name);
// Creates the folder part of the path (up to its last separator) with its missing parents.
void File_EnsureParentDirectory(const std::string& path);
// The path of a name to read: in the save folder when the file exists there, else in the
// program folder when it exists there, else "".
std::string File_FindSaveThenBundle(const char* name);
