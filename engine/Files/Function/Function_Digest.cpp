#include "Files/Function/Function_Digest.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Args.h"
#include "Files/Function/Function_UTF8.h"
#include "Files/IO/IO_FileHelpers.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Support/Support_Digest.h"
#include "Win32/Win32_Platform.h"

namespace {

// Files are digested in reads of this size, so large files are never loaded whole.
constexpr size_t kDigestFileChunk = 2048;


// Feeds the file's bytes to update in chunks; false when it does not open.
template <typename Update>
bool DigestReadFile(const std::string& path, Update update) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    uint8_t chunk[kDigestFileChunk];
    for (;;) {
        const size_t got = std::fread(chunk, 1, sizeof(chunk), file.get());
        if (got == 0) break;
        update(chunk, got);
    }
    return true;
}

std::string DigestMD5(const void* bytes, size_t count) {
    MD5Context context;
    MD5_Init(&context);
    MD5_Update(&context, static_cast<const uint8_t*>(bytes), count);
    MD5_Final(&context);
    return MD5_HexText(context);
}

std::string DigestSHA1(const void* bytes, size_t count) {
    SHA1Context context;
    SHA1_Init(&context);
    SHA1_Update(&context, static_cast<const uint8_t*>(bytes), count);
    SHA1_Final(&context);
    return SHA1_HexText(context);
}

// The units low byte first, as the digests of 16-bit texts take them.
std::vector<uint8_t> DigestUnitBytes(const char* text) {
    const std::vector<uint16_t> units = UTF8_ToUTF16Units(text);
    std::vector<uint8_t> bytes;
    bytes.reserve(units.size() * 2);
    for (uint16_t unit : units) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

void DigestReturnText(RValue* result, const std::string& text) { RValue_SetString(result, text.c_str()); }

QK_BUILTIN(F_md5_string_utf8) {
    CBuiltinArgs<1> a(argc, args);
    const char* text = QKGetString(a.Values(), 0);
    DigestReturnText(result, DigestMD5(text, std::strlen(text)));
}

QK_BUILTIN(F_sha1_string_utf8) {
    CBuiltinArgs<1> a(argc, args);
    const char* text = QKGetString(a.Values(), 0);
    DigestReturnText(result, DigestSHA1(text, std::strlen(text)));
}

QK_BUILTIN(F_md5_string_unicode) {
    CBuiltinArgs<1> a(argc, args);
    const std::vector<uint8_t> bytes = DigestUnitBytes(QKGetString(a.Values(), 0));
    DigestReturnText(result, DigestMD5(bytes.data(), bytes.size()));
}

QK_BUILTIN(F_sha1_string_unicode) {
    CBuiltinArgs<1> a(argc, args);
    const std::vector<uint8_t> bytes = DigestUnitBytes(QKGetString(a.Values(), 0));
    DigestReturnText(result, DigestSHA1(bytes.data(), bytes.size()));
}

QK_BUILTIN(F_md5_file) {
    CBuiltinArgs<1> a(argc, args);
    const std::string path = Digest_FindFile(QKGetString(a.Values(), 0));
    MD5Context context;
    MD5_Init(&context);
    if (path.empty() || !DigestReadFile(path, [&](const uint8_t* bytes, size_t count) {
            MD5_Update(&context, bytes, count);
        })) {
        DigestReturnText(result, "");
        return;
    }
    MD5_Final(&context);
    DigestReturnText(result, MD5_HexText(context));
}

QK_BUILTIN(F_sha1_file) {
    CBuiltinArgs<1> a(argc, args);
    const std::string path = Digest_FindFile(QKGetString(a.Values(), 0));
    SHA1Context context;
    SHA1_Init(&context);
    if (path.empty() || !DigestReadFile(path, [&](const uint8_t* bytes, size_t count) {
            SHA1_Update(&context, bytes, count);
        })) {
        DigestReturnText(result, "");
        return;
    }
    SHA1_Final(&context);
    DigestReturnText(result, SHA1_HexText(context));
}

const BuiltinTableEntry kDigestBuiltins[] = {
    {"md5_string_utf8", F_md5_string_utf8, 1},
    {"md5_string_unicode", F_md5_string_unicode, 1},
    {"md5_file", F_md5_file, 1},
    {"sha1_string_utf8", F_sha1_string_utf8, 1},
    {"sha1_string_unicode", F_sha1_string_unicode, 1},
    {"sha1_file", F_sha1_file, 1},
};

}  // namespace

std::string Digest_FindFile(const char* name) {
    return name != nullptr ? File_FindSaveThenBundle(name) : std::string();
}

void Digest_RegisterBuiltins() { Function_AddTable(kDigestBuiltins); }
