// The two lists of paths the user allowed outside the usual folders: one for reading, one for
// writing. Entries are only added (at the front) and live until the process ends.
#include <forward_list>
#include <mutex>

#include "Files/IO/IO_FileHelpers.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Support/Support_Console.h"

namespace {

struct FileWhitelistEntry {
    std::string path;  // folded; a folder without its trailing separator
    bool folder;
};

struct FileWhitelistLists {
    std::mutex lock;  // loader threads read while the main thread adds
    std::forward_list<FileWhitelistEntry> read;
    std::forward_list<FileWhitelistEntry> save;
};

FileWhitelistLists& FileWhitelist_Lists() {
    static FileWhitelistLists lists;
    return lists;
}

std::forward_list<FileWhitelistEntry>& FileWhitelist_List(FileWhitelistSide side) {
    FileWhitelistLists& lists = FileWhitelist_Lists();
    return side == FileWhitelistSide::Read ? lists.read : lists.save;
}

std::string FileWhitelist_Fold(const char* path) {
    std::string folded = Path_FoldFull(path, Platform_GetCurrentDir());
    if (folded.size() > 1) Path_StripTrailingBackslash(folded);
    return folded;
}

// The folder entry contains the path along whole path parts.
bool FileWhitelist_FolderContains(const std::string& folder, const std::string& path) {
    if (path.compare(0, folder.size(), folder) != 0) return false;
    return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}

bool FileWhitelist_SameFile(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool FileWhitelist_Match(FileWhitelistSide side, const char* path, bool filesToo) {
    if (path == nullptr || path[0] == '\0') return false;
    const std::string folded = FileWhitelist_Fold(path);
    std::lock_guard<std::mutex> hold(FileWhitelist_Lists().lock);
    for (const FileWhitelistEntry& entry : FileWhitelist_List(side)) {
        if (entry.folder ? FileWhitelist_FolderContains(entry.path, folded)
                         : filesToo && FileWhitelist_SameFile(entry.path, folded)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void FileWhitelist_Add(FileWhitelistSide side, const char* path, bool folder) {
    if (path == nullptr || path[0] == '\0') return;
    FileWhitelistEntry entry{FileWhitelist_Fold(path), folder};
    std::lock_guard<std::mutex> hold(FileWhitelist_Lists().lock);
    FileWhitelist_List(side).push_front(std::move(entry));
}

bool FileWhitelist_HasFolderOf(FileWhitelistSide side, const char* path) {
    return FileWhitelist_Match(side, path, false);
}

bool FileWhitelist_Allows(FileWhitelistSide side, const char* path) {
    return FileWhitelist_Match(side, path, true);
}

bool FileWhitelist_AddSaveFolderEntry(const char* path) {
    std::string rest;
    if (path == nullptr ||
        !Path_RestInFolder(FileWhitelist_Fold(path), LoadSave_SaveFolder(), rest)) {
        Console_Debug().Output("Error! not allowing file operation with filename '%s'.\n",
                               path != nullptr ? path : "");
        return false;
    }
    FileWhitelist_Add(FileWhitelistSide::Save, path, true);
    return true;
}

void FileWhitelist_Reset() {
    FileWhitelistLists& lists = FileWhitelist_Lists();
    std::lock_guard<std::mutex> hold(lists.lock);
    lists.read.clear();
    lists.save.clear();
}
