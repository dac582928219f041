#include "Win32/Win32_AtPaths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "Files/IO/IO_PathContain.h"
#include "Files/Support/Support_Console.h"

namespace {

constexpr char kAtSign = '@';

bool IsPlainFile(const std::string& path, const std::string& name) {
    if (name.empty() || name[0] == '.') return false;  // hidden
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return false;
    return S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) != 0;
}

std::vector<std::string> NamesWithAtSign(const std::string& folder) {
    std::vector<std::string> names;
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) return names;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name.find(kAtSign) != std::string::npos) names.push_back(name);
    }
    closedir(directory);
    return names;
}

// Creates each folder the name spells before its last part; false when one cannot be made or
// exists as something other than a real folder (a symbolic link could lead anywhere).
bool CreateFolders(const std::string& folder, const std::string& relative) {
    for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
        const std::string path = folder + "/" + relative.substr(0, slash);
        if (mkdir(path.c_str(), 0755) == 0) continue;
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    }
    return true;
}

void Refuse(const std::string& name) {
    Console_Debug().Output("Error! not allowing file operation with filename '%s'.\n", name.c_str());
}

}  // namespace

void Files_ExpandAtPaths(const std::string& folder) {
    const std::string base = folder.empty() ? std::string(".") : folder;
    for (const std::string& name : NamesWithAtSign(base)) {
        const std::string source = base + "/" + name;
        if (!IsPlainFile(source, name)) continue;
        std::string relative = name;
        for (char& c : relative) {
            if (c == kAtSign) c = '/';
        }
        // Only '@' separates here: a '\' in a file name is part of the name.
        std::string target;
        if (relative.find('\\') != std::string::npos || !Path_JoinContained(base, relative, target) ||
            !CreateFolders(base, relative)) {
            Refuse(name);
            continue;
        }
        renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    }
}
