#include "Files/Function/Function_FileHandles.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/IO/IO_BufferedFile.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Support/Support_Console.h"

namespace {

constexpr int32_t kFileHandleCount = 32;  // handles 1-31; 0 is never used

enum FileTextMode : int32_t { kFileTextFree = 0, kFileTextRead = 1, kFileTextWrite = 2 };

struct FileTextEntry {
    std::string path;
    std::unique_ptr<BufferedFile> file;
    int32_t mode = kFileTextFree;
};

struct FileBinEntry {
    std::string path;
    int32_t mode = 0;  // 0 read, 1 write, 2 read and write
    std::unique_ptr<BufferedFile> file;
    bool inUse = false;
};

std::array<FileTextEntry, kFileHandleCount> g_FileTextHandles;
std::array<FileBinEntry, kFileHandleCount> g_FileBinHandles;

const char* const kFileTooMany = "Cannot open another file (maximum exceeded).";

void FileHandles_ReturnText(RValue* result, const std::string& text) { RValue_SetString(result, text.c_str()); }

// The lowest free text handle, or 0 after raising the error.
int32_t FileText_FreeHandle(RValue* result) {
    for (int32_t handle = 1; handle < kFileHandleCount; ++handle) {
        if (g_FileTextHandles[handle].mode == kFileTextFree) return handle;
    }
    Builtin_ReturnReal(result, -1);
    Code_Error("%s", kFileTooMany);
    return 0;
}

int32_t FileText_Store(RValue* result, int32_t handle, const std::string& path, std::unique_ptr<BufferedFile> file,
                       int32_t mode) {
    FileTextEntry& entry = g_FileTextHandles[handle];
    entry.path = path;
    entry.file = std::move(file);
    entry.mode = mode;
    Builtin_ReturnReal(result, handle);
    return handle;
}

void FileText_FailedOpen(RValue* result, const char* name) {
    Console_Debug().Output("ERROR!!! :: Failed to open file: %s\n", name);
    Builtin_ReturnReal(result, -1);
}

// The open text file of a handle in the wanted mode, or null after raising the error.
BufferedFile* FileText_Get(const RValue* args, int32_t wantedMode) {
    const int32_t handle = QKGetInt32(args, 0);
    if (handle >= 1 && handle < kFileHandleCount && g_FileTextHandles[handle].mode == wantedMode) {
        return g_FileTextHandles[handle].file.get();
    }
    Code_Error("%s", wantedMode == kFileTextRead ? "File is not opened for reading." : "File not opened for writing.");
    return nullptr;
}

// The binary entry of an open handle, or null after raising message.
FileBinEntry* FileBin_Get(const RValue* args, const char* message) {
    const int32_t handle = QKGetInt32(args, 0);
    if (handle >= 1 && handle < kFileHandleCount && g_FileBinHandles[handle].inUse) return &g_FileBinHandles[handle];
    Code_Error("%s", message);
    return nullptr;
}

void FileBin_Release(FileBinEntry& entry) {
    if (entry.file) entry.file->Close();
    entry = FileBinEntry{};
}

// The binary file of a name in a mode: 0 reads an existing file, 1 starts empty, any other
// mode reads the file when it exists and starts empty otherwise; 1 and others write back.
std::unique_ptr<BufferedFile> FileBin_Open(const std::string& path, int32_t mode) {
    if (path.empty()) return nullptr;
    if (mode == 0) return BufferedFile::Open(path, "rb");
    File_EnsureParentDirectory(path);
    return BufferedFile::Open(path, mode == 1 ? "wb" : "rb+");
}

}  // namespace

void FileHandles_Reset() {
    for (FileTextEntry& entry : g_FileTextHandles) entry = FileTextEntry{};
    for (FileBinEntry& entry : g_FileBinHandles) entry = FileBinEntry{};
}

void FileHandles_CloseAll() {
    for (FileTextEntry& entry : g_FileTextHandles) {
        if (entry.file) entry.file->Close();
        entry = FileTextEntry{};
    }
    for (FileBinEntry& entry : g_FileBinHandles) FileBin_Release(entry);
}

QK_BUILTIN(F_file_text_open_read) {
    CBuiltinArgs<1> a(argc, args);
    const char* name = QKGetString(a.Values(), 0);
    const int32_t handle = FileText_FreeHandle(result);
    if (handle == 0) return;
    const std::string path = File_FindSaveThenBundle(name);
    std::unique_ptr<BufferedFile> file = path.empty() ? nullptr : BufferedFile::Open(path, "rt");
    if (!file) {
        FileText_FailedOpen(result, name);
        return;
    }
    FileText_Store(result, handle, path, std::move(file), kFileTextRead);
}

QK_BUILTIN(F_file_text_open_write) {
    CBuiltinArgs<1> a(argc, args);
    const char* name = QKGetString(a.Values(), 0);
    const int32_t handle = FileText_FreeHandle(result);
    if (handle == 0) return;
    std::string path;
    Path_ResolveSave(name, path);
    if (path.empty()) {
        FileText_FailedOpen(result, name);
        return;
    }
    File_EnsureParentDirectory(path);
    FileText_Store(result, handle, path, BufferedFile::Open(path, "w"), kFileTextWrite);
}

QK_BUILTIN(F_file_text_open_append) {
    CBuiltinArgs<1> a(argc, args);
    const char* name = QKGetString(a.Values(), 0);
    const int32_t handle = FileText_FreeHandle(result);
    if (handle == 0) return;
    std::string path;
    Path_ResolveSave(name, path);
    if (path.empty()) {
        FileText_FailedOpen(result, name);
        return;
    }
    File_EnsureParentDirectory(path);
    std::string shipped;
    if (!File_ExistsUtf8(path.c_str()) && File_ReadFromBundle(name, shipped) &&
        !File_WriteAll(path.c_str(), shipped.data(), shipped.size())) {
        FileText_FailedOpen(result, name);
        return;
    }
    FileText_Store(result, handle, path, BufferedFile::Open(path, "a+"), kFileTextWrite);
}

QK_BUILTIN(F_file_text_open_from_string) {
    CBuiltinArgs<1> a(argc, args);
    if (RValue_KindOf(&a[0]) != KIND_STRING) {
        Console_Debug().Output("ERROR!!! :: wrong type for filename\n");
        Builtin_ReturnReal(result, -1);
        return;
    }
    const int32_t handle = FileText_FreeHandle(result);
    if (handle == 0) return;
    const std::string text = RValue_GetCStringOrEmpty(&a[0]);
    FileText_Store(result, handle, "FileFromString", BufferedFile::FromBytes(text.data(), text.size()),
                   kFileTextRead);
}

QK_BUILTIN(F_file_text_close) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t handle = QKGetInt32(a.Values(), 0);
    if (handle < 1 || handle >= kFileHandleCount) {
        Code_Error("Trying to close text file that has not been opened.");
        return;
    }
    FileTextEntry& entry = g_FileTextHandles[handle];
    if (entry.mode == kFileTextFree) return;
    if (entry.file) entry.file->Close();
    entry = FileTextEntry{};
}

QK_BUILTIN(F_file_text_eof) {
    CBuiltinArgs<1> a(argc, args);
    if (BufferedFile* file = FileText_Get(a.Values(), kFileTextRead)) Builtin_ReturnReal(result, file->EndOfFile());
}

QK_BUILTIN(F_file_text_eoln) {
    CBuiltinArgs<1> a(argc, args);
    if (BufferedFile* file = FileText_Get(a.Values(), kFileTextRead)) Builtin_ReturnReal(result, file->EndOfLine());
}

QK_BUILTIN(F_file_text_read_string) {
    CBuiltinArgs<1> a(argc, args);
    BufferedFile* file = FileText_Get(a.Values(), kFileTextRead);
    if (file == nullptr) return;
    std::string text;
    for (;;) {
        const int c = file->ReadChar();
        if (c < 0) break;
        if (c == '\r' || c == '\n') {
            file->Seek(-1, 1);  // the line end stays unread
            break;
        }
        text += static_cast<char>(c);
    }
    FileHandles_ReturnText(result, text);
}

QK_BUILTIN(F_file_text_readln) {
    CBuiltinArgs<1> a(argc, args);
    BufferedFile* file = FileText_Get(a.Values(), kFileTextRead);
    if (file == nullptr) return;
    std::string text;
    for (;;) {
        const int c = file->ReadChar();
        if (c < 0) break;
        text += static_cast<char>(c);
        if (c == '\n') break;
    }
    FileHandles_ReturnText(result, text);
}

QK_BUILTIN(F_file_text_read_real) {
    CBuiltinArgs<1> a(argc, args);
    BufferedFile* file = FileText_Get(a.Values(), kFileTextRead);
    if (file == nullptr) return;
    double value = 0;
    file->ReadReal(&value);
    Builtin_ReturnReal(result, value);
}

QK_BUILTIN(F_file_text_write_string) {
    CBuiltinArgs<2> a(argc, args);
    BufferedFile* file = FileText_Get(a.Values(), kFileTextWrite);
    if (file == nullptr) return;
    file->WriteText(QKGetString(a.Values(), 1));
}

QK_BUILTIN(F_file_text_write_real) {
    CBuiltinArgs<2> a(argc, args);
    BufferedFile* file = FileText_Get(a.Values(), kFileTextWrite);
    if (file == nullptr) return;
    char text[64];
    std::snprintf(text, sizeof text, "%g ", QKGetReal(a.Values(), 1));
    file->WriteText(text);
}

QK_BUILTIN(F_file_text_writeln) {
    CBuiltinArgs<1> a(argc, args);
    if (BufferedFile* file = FileText_Get(a.Values(), kFileTextWrite)) file->WriteText("\n");
}

QK_BUILTIN(F_file_bin_open) {
    CBuiltinArgs<2> a(argc, args);
    const char* name = QKGetString(a.Values(), 0);
    const int32_t mode = QKGetInt32(a.Values(), 1);
    int32_t handle = 1;
    while (handle < kFileHandleCount && g_FileBinHandles[handle].inUse) ++handle;
    if (handle == kFileHandleCount) {
        Builtin_ReturnReal(result, -1);
        Code_Error("%s", kFileTooMany);
        return;
    }
    std::string path = File_FindSaveThenBundle(name);
    if (path.empty()) Path_ResolveSave(name, path);
    std::unique_ptr<BufferedFile> file = FileBin_Open(path, mode);
    if (!file) {
        Console_Debug().Output("Error opening binary file %s\n", name);
        Builtin_ReturnReal(result, -1);
        return;
    }
    FileBinEntry& entry = g_FileBinHandles[handle];
    entry.path = path;
    entry.mode = mode;
    entry.file = std::move(file);
    entry.inUse = true;
    Builtin_ReturnReal(result, handle);
}

QK_BUILTIN(F_file_bin_rewrite) {
    CBuiltinArgs<1> a(argc, args);
    FileBinEntry* entry = FileBin_Get(a.Values(), "Trying to rewrite unopened file.");
    if (entry == nullptr) return;
    entry->file->Close();
    entry->file = BufferedFile::Open(entry->path, "wb+");
    entry->mode = 1;
}

QK_BUILTIN(F_file_bin_close) {
    CBuiltinArgs<1> a(argc, args);
    if (FileBinEntry* entry = FileBin_Get(a.Values(), "Trying to close unopened file.")) FileBin_Release(*entry);
}

QK_BUILTIN(F_file_bin_position) {
    CBuiltinArgs<1> a(argc, args);
    if (FileBinEntry* entry = FileBin_Get(a.Values(), "File is not opened.")) {
        Builtin_ReturnReal(result, static_cast<double>(entry->file->Tell()));
    }
}

QK_BUILTIN(F_file_bin_size) {
    CBuiltinArgs<1> a(argc, args);
    if (FileBinEntry* entry = FileBin_Get(a.Values(), "File is not opened.")) {
        Builtin_ReturnReal(result, static_cast<double>(entry->file->Size()));
    }
}

QK_BUILTIN(F_file_bin_seek) {
    CBuiltinArgs<2> a(argc, args);
    if (FileBinEntry* entry = FileBin_Get(a.Values(), "File is not opened.")) {
        entry->file->Seek(QKGetInt32(a.Values(), 1), 0);
    }
}

QK_BUILTIN(F_file_bin_read_byte) {
    CBuiltinArgs<1> a(argc, args);
    FileBinEntry* entry = FileBin_Get(a.Values(), "File is not opened.");
    if (entry == nullptr) return;
    Builtin_ReturnReal(result, 0);
    const int byte = entry->mode == 1 ? -1 : entry->file->ReadChar();
    if (byte < 0) {
        Code_Error("Error reading byte.");
        return;
    }
    Builtin_ReturnReal(result, byte);
}

QK_BUILTIN(F_file_bin_write_byte) {
    CBuiltinArgs<2> a(argc, args);
    FileBinEntry* entry = FileBin_Get(a.Values(), "File is not opened.");
    if (entry == nullptr || entry->mode == 0) return;
    const auto byte = static_cast<uint8_t>(QKGetInt32(a.Values(), 1) & 0xFF);
    entry->file->Write(&byte, 1);
}
