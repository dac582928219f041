// Files whose names spell a path with at signs ("a@b@c.txt") are moved at start into the
// folders they name ("a/b/c.txt"), creating the folders.
#pragma once

#include <string>

// Expands every plain file of the folder ("" is the working folder): a regular file, not a
// symbolic link, not hidden (no leading '.') and writable. A name whose path would leave the
// folder (an empty, "." or ".." part) is refused with a line on the debug console, as is one
// whose folders exist as anything but real folders; an existing target is never replaced.
void Files_ExpandAtPaths(const std::string& folder);
