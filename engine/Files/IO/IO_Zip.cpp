#include "Files/IO/IO_Zip.h"

#include <zip.h>

#include <vector>

#include "Files/IO/IO_LoadSave.h"
#include "Files/IO/IO_PathContain.h"
#include "Files/Support/Support_Console.h"

namespace {

// Entries are read in pieces of this size, whatever size the archive claims for them.
constexpr size_t kZipReadPiece = 64 * 1024;

// Streams entry index into the file at path; false when reading or writing fails.
bool Zip_WriteEntry(zip_t* archive, zip_uint64_t index, const std::string& path) {
    zip_file_t* entry = zip_fopen_index(archive, index, 0);
    if (entry == nullptr) return false;
    std::vector<char> piece(kZipReadPiece);
    const bool written = File_WriteAllWith(path.c_str(), [&](int descriptor) {
        for (;;) {
            const zip_int64_t got = zip_fread(entry, piece.data(), piece.size());
            if (got < 0) return false;
            if (got == 0) return true;
            if (!File_WriteFully(descriptor, piece.data(), static_cast<size_t>(got))) return false;
        }
    });
    zip_fclose(entry);
    return written;
}

}  // namespace

int32_t Zip_ExtractToFolder(const std::string& archivePath, const std::string& folder) {
    int error = 0;
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) {
        Console_Debug().Output("Unable to open %s for decompression\n", archivePath.c_str());
        return 0;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (name == nullptr || zip_stat_index(archive, index, 0, &stat) != 0) continue;
        // Folder entries and empty files hold no bytes: nothing is written for them.
        if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size == 0) continue;
        std::string joined;
        std::string target;
        if (!Path_JoinContained(folder, name, joined) || (Path_ResolveSave(joined.c_str(), target), target.empty())) {
            Console_Debug().Output("UNZIP: refused entry outside the destination: %s\n", name);
            continue;
        }
        File_EnsureParentDirectory(target);
        if (!Zip_WriteEntry(archive, index, target)) {
            Console_Debug().Output("UNZIP: Failed to write compressed file entry :o\n");
        }
    }
    zip_close(archive);
    return count > 0 ? static_cast<int32_t>(count) : 0;
}
