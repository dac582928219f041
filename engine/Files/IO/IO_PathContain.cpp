#include "Files/IO/IO_PathContain.h"

#include "Files/IO/IO_FileHelpers.h"

bool Path_IsContainedName(const std::string& name) {
    if (name.empty()) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = start;
        while (end < name.size() && !Path_IsSeparator(name[end])) ++end;
        const std::string part = name.substr(start, end - start);
        // An empty part is a leading, doubled or trailing separator: the first would make the
        // name absolute, the others hide which folder is meant.
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool Path_JoinContained(const std::string& folder, const std::string& name, std::string& out) {
    if (!Path_IsContainedName(name)) return false;
    std::string relative = name;
    for (char& c : relative) {
        if (c == '\\') c = '/';
    }
    if (folder.empty()) {
        out = relative;
    } else if (Path_IsSeparator(folder.back())) {
        out = folder + relative;
    } else {
        out = folder + "/" + relative;
    }
    return true;
}
