// Extracting a zip archive into a folder of the save folder.
#pragma once

#include <cstdint>
#include <string>

// Opens the archive with libzip ("Unable to open %s for decompression\n" and 0 when it cannot)
// and writes every entry that holds bytes to folder + "/" + its name through the save folder's
// replacing write, creating the folders it needs. Entries are read by index in bounded pieces.
// An entry whose name is absolute, holds a "." or ".." part or would otherwise leave the folder
// is refused (logged) and nothing of it is written. Returns the number of entries in the
// archive.
int32_t Zip_ExtractToFolder(const std::string& archive, const std::string& folder);
