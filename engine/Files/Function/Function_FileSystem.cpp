#include "Files/Function/Function_FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/IO/IO_FileHelpers.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_Text.h"
#include "Files/Support/Support_Various.h"
#include "Platform/MemoryManager.h"

namespace {

// File attribute bits as scripts see them.
constexpr uint32_t kFileAttrReadOnly = 1;
constexpr uint32_t kFileAttrHidden = 2;
constexpr uint32_t kFileAttrSystem = 4;
constexpr uint32_t kFileAttrFolder = 16;
constexpr uint32_t kFileAttrArchive = 32;

struct FileFindState {
    std::vector<std::string> names;
    size_t next = 0;
    bool active = false;
};

FileFindState g_FileFind;

void FileSystem_ReturnText(RValue* result, const std::string& text) { RValue_SetString(result, text.c_str()); }

// The attribute bits POSIX can tell: hidden for a name starting with '.', read-only without
// the owner's write permission, folder.
uint32_t FileSystem_Attributes(const std::string& name, const struct stat& info) {
    uint32_t bits = 0;
    if (!name.empty() && name[0] == '.') bits |= kFileAttrHidden;
    if ((info.st_mode & S_IWUSR) == 0) bits |= kFileAttrReadOnly;
    if (S_ISDIR(info.st_mode)) bits |= kFileAttrFolder;
    return bits;
}

// The mask's last part as an fnmatch pattern: '*' and '?' are wild cards, every other
// character stands for itself; "*.*" matches every name, as it does for the platform's find.
std::string FileFind_Pattern(const std::string& mask) {
    if (mask == "*.*") return "*";
    std::string pattern;
    for (char c : mask) {
        if (c == '[' || c == ']' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern;
}

// Appends the names a resolved mask matches that pass the attribute filter.
void FileFind_Collect(const std::string& resolvedMask, uint32_t attributes, std::vector<std::string>& names) {
    if (resolvedMask.empty()) return;
    const size_t separator = resolvedMask.find_last_of('/');
    const std::string folder = resolvedMask.substr(0, separator + 1);
    const std::string pattern = FileFind_Pattern(resolvedMask.substr(separator + 1));
    if (pattern.empty()) return;
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) return;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
        struct stat info;
        if (lstat((folder + name).c_str(), &info) != 0) continue;
        const uint32_t bits = FileSystem_Attributes(name, info);
        const bool listed = (bits & kFileAttrFolder) != 0
                                ? (attributes & kFileAttrFolder) != 0
                                : (attributes & ~kFileAttrFolder) == 0 ||
                                      (bits & attributes &
                                       (kFileAttrReadOnly | kFileAttrHidden | kFileAttrSystem | kFileAttrArchive)) != 0;
        if (listed) names.push_back(name);
    }
    closedir(directory);
}

// The folder part of the path a name resolves to for reading (save folder first), or "" when
// the name exists in neither folder.
std::string FileSystem_ResolvedFolder(const char* name, bool withSeparator) {
    const std::string path = File_FindSaveThenBundle(name);
    if (path.empty()) return "";
    const size_t separator = path.find_last_of('/');
    return path.substr(0, separator + (withSeparator ? 1 : 0));
}

// The folder part of a path text up to its last separator, with or without it.
std::string FileSystem_FolderPart(const char* path, bool withSeparator) {
    char* folder = Path_GetDirectory(path, withSeparator);
    std::string text = folder;
    QK_FREE(folder);
    return text;
}

// The path text argument of filename_path and filename_dir; raises when there is none.
const char* FileSystem_PathArgument(const RValue* args, const char* builtin) {
    if (RValue_KindOf(&args[0]) == KIND_UNDEFINED || RValue_KindOf(&args[0]) == KIND_UNSET) {
        Code_Error("null string passed to %s", builtin);
        return nullptr;
    }
    return QKGetString(args, 0);
}

// Renames without replacing a file already at the new name.
bool FileSystem_RenameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename.
    struct stat info;
    return lstat(to.c_str(), &info) != 0 && rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

void FileFind_Reset() { g_FileFind = FileFindState{}; }

QK_BUILTIN(F_file_exists) {
    CBuiltinArgs<1> a(argc, args);
    const char* name = QKGetString(a.Values(), 0);
    Builtin_ReturnReal(result, File_ExistsInBundle(name) || File_ExistsInSave(name));
}

QK_BUILTIN(F_file_delete) {
    CBuiltinArgs<1> a(argc, args);
    const char* name = QKGetString(a.Values(), 0);
    Builtin_ReturnReal(result, File_ExistsInSave(name) && File_DeleteInSave(name));
}

QK_BUILTIN(F_file_rename) {
    CBuiltinArgs<2> a(argc, args);
    const std::string from = QKGetString(a.Values(), 0);
    const std::string to = QKGetString(a.Values(), 1);
    if (!File_ExistsInSave(from.c_str())) return;
    std::string fromPath;
    std::string toPath;
    Path_ResolveSave(from.c_str(), fromPath);
    Path_ResolveSave(to.c_str(), toPath);
    Builtin_ReturnReal(result, !toPath.empty() && FileSystem_RenameNoReplace(fromPath, toPath));
}

QK_BUILTIN(F_file_copy) {
    CBuiltinArgs<2> a(argc, args);
    const std::string source = QKGetString(a.Values(), 0);
    const std::string destination = QKGetString(a.Values(), 1);
    Builtin_ReturnReal(result, -1);
    const std::string sourcePath = File_FindSaveThenBundle(source.c_str());
    std::string bytes;
    if (!File_ReadAll(sourcePath.c_str(), bytes) && !File_ReadFromBundle(source.c_str(), bytes)) {
        Console_Debug().Output("Unable to open source file %s\n", source.c_str());
        return;
    }
    std::string destinationPath;
    Path_ResolveSave(destination.c_str(), destinationPath);
    if (!destinationPath.empty()) File_EnsureParentDirectory(destinationPath);
    if (!File_WriteAll(destinationPath.c_str(), bytes.data(), bytes.size())) {
        Console_Debug().Output("Unable to open destination file %s\n", destination.c_str());
        return;
    }
    Builtin_ReturnReal(result, 0);
}

QK_BUILTIN(F_directory_exists) {
    CBuiltinArgs<1> a(argc, args);
    const char* name = QKGetString(a.Values(), 0);
    std::string path;
    Path_ResolveSave(name, path);
    bool exists = !path.empty() && Platform_DirectoryExists(path.c_str());
    if (!exists) {
        Path_ResolveBundle(name, path);
        exists = !path.empty() && Platform_DirectoryExists(path.c_str());
    }
    Builtin_ReturnReal(result, exists);
}

QK_BUILTIN(F_directory_create) {
    CBuiltinArgs<1> a(argc, args);
    std::string path;
    Path_ResolveSave(QKGetString(a.Values(), 0), path);
    Builtin_ReturnReal(result, !path.empty() && Platform_CreateDirectoryTree(path.c_str()));
}

QK_BUILTIN(F_directory_destroy) {
    CBuiltinArgs<1> a(argc, args);
    std::string path;
    Path_ResolveSave(QKGetString(a.Values(), 0), path);
    if (!path.empty()) Dir_DeleteTree(path.c_str());
}

QK_BUILTIN(F_file_attributes) {
    CBuiltinArgs<2> a(argc, args);
    const std::string path = File_FindSaveThenBundle(QKGetString(a.Values(), 0));
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0) {
        Builtin_ReturnReal(result, 0);
        return;
    }
    Builtin_ReturnReal(result, FileSystem_Attributes(Path_GetFileName(path.c_str()), info));
}

QK_BUILTIN(F_file_find_first) {
    CBuiltinArgs<2> a(argc, args);
    g_FileFind = FileFindState{};
    const std::string mask = QKGetString(a.Values(), 0);
    const uint32_t attributes = Real_TruncateToUint32(QKGetReal(a.Values(), 1));
    std::string saveMask;
    std::string bundleMask;
    Path_ResolveSave(mask.c_str(), saveMask);
    Path_ResolveBundle(mask.c_str(), bundleMask);
    FileFind_Collect(saveMask, attributes, g_FileFind.names);
    FileFind_Collect(bundleMask, attributes, g_FileFind.names);
    if (g_FileFind.names.empty()) {
        FileSystem_ReturnText(result, "");
        return;
    }
    g_FileFind.active = true;
    g_FileFind.next = 1;
    FileSystem_ReturnText(result, g_FileFind.names[0]);
}

QK_BUILTIN(F_file_find_next) {
    if (!g_FileFind.active || g_FileFind.next >= g_FileFind.names.size()) {
        FileSystem_ReturnText(result, "");
        return;
    }
    FileSystem_ReturnText(result, g_FileFind.names[g_FileFind.next++]);
}

QK_BUILTIN(F_file_find_close) { g_FileFind = FileFindState{}; }

QK_BUILTIN(F_filename_name) {
    CBuiltinArgs<1> a(argc, args);
    FileSystem_ReturnText(result, Path_GetFileName(QKGetString(a.Values(), 0)));
}

QK_BUILTIN(F_filename_path) {
    CBuiltinArgs<1> a(argc, args);
    const char* path = FileSystem_PathArgument(a.Values(), "filename_path");
    if (path == nullptr) return;
    std::string folder = FileSystem_FolderPart(path, true);
    if (folder.empty()) folder = FileSystem_ResolvedFolder(path, true);
    if (!folder.empty() && !Path_IsSeparator(folder.back())) folder += '/';
    FileSystem_ReturnText(result, folder);
}

QK_BUILTIN(F_filename_dir) {
    CBuiltinArgs<1> a(argc, args);
    const char* path = FileSystem_PathArgument(a.Values(), "filename_dir");
    if (path == nullptr) return;
    std::string folder = FileSystem_FolderPart(path, false);
    if (folder.empty()) folder = FileSystem_ResolvedFolder(path, false);
    if (folder.size() > 1) Path_StripTrailingBackslash(folder);
    FileSystem_ReturnText(result, folder);
}

QK_BUILTIN(F_filename_drive) {
    CBuiltinArgs<1> a(argc, args);
    FileSystem_ReturnText(result, Path_GetDrive(QKGetString(a.Values(), 0)));
}

QK_BUILTIN(F_filename_ext) {
    CBuiltinArgs<1> a(argc, args);
    FileSystem_ReturnText(result, Path_GetExtension(QKGetString(a.Values(), 0)));
}

QK_BUILTIN(F_filename_change_ext) {
    CBuiltinArgs<2> a(argc, args);
    if (RValue_KindOf(&a[0]) == KIND_UNDEFINED) {
        FileSystem_ReturnText(result, "");
        return;
    }
    const std::string path = QKGetString(a.Values(), 0);
    const std::string extension = QKGetString(a.Values(), 1);
    const size_t dot = path.find_last_of('.');
    if (dot != std::string::npos) {
        FileSystem_ReturnText(result, path.substr(0, dot) + extension);
    } else if (!extension.empty() && extension[0] != '.') {
        FileSystem_ReturnText(result, path + "." + extension);
    } else {
        FileSystem_ReturnText(result, path + extension);
    }
}

QK_BUILTIN(F_parameter_count) { Builtin_ReturnReal(result, Options_ParameterCount()); }

QK_BUILTIN(F_parameter_string) {
    CBuiltinArgs<1> a(argc, args);
    FileSystem_ReturnText(result, Options_ParameterString(QKGetInt32(a.Values(), 0)));
}

QK_BUILTIN(F_environment_get_variable) {
    CBuiltinArgs<1> a(argc, args);
    char* value = Platform_GetEnv(QKGetString(a.Values(), 0));
    FileSystem_ReturnText(result, value != nullptr ? value : "");
    if (value != nullptr) QK_FREE(value);
}
