// Secure map files: a map and everything nested in it as JSON text in base64, after an 80-digit
// header bound to this machine, so that only the machine that saved the data loads it again.
// The body is not encrypted; the header only ties the data to one computer.
#include "Files/Function/Function_DataStructuresSecure.h"

#include <json-c/json.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Json.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Support/Support_Base64.h"
#include "Files/Support/Support_Digest.h"
#include "layers/os/Os_Shell.h"

namespace {

// The machine header is two SHA-1 digests (40 hex digits each) of texts made from the machine's
// identifier; the same identifier always gives the same 80 digits.
constexpr const char* kSecureHeaderPieces[] = {"tessel-secure-map-a:", "tessel-secure-map-b:"};
constexpr const char* kSecureEmptyMapText = "{ }";

std::string SecureMapData(int32_t mapHandle) {
    std::string json = Json_MapToText(mapHandle);
    if (json.empty()) json = kSecureEmptyMapText;
    // The encoded text carries the JSON text's terminating zero byte too.
    const int32_t count = static_cast<int32_t>(json.size()) + 1;
    std::string encoded(static_cast<size_t>(4 * ((count + 2) / 3) + 1), '\0');
    Base64_Encode(json.c_str(), count, encoded.data());
    encoded.resize(std::strlen(encoded.c_str()));
    return DS_MachineHeader(DS_MachineIdentifier()) + encoded;
}

// A new map from the base64 body; -1 when the text is no JSON object.
int32_t SecureMapFromBody(const std::string& body, int64_t dataSize) {
    const int64_t capacity = (dataSize - 79) * 3 / 4 + 4;
    if (capacity <= 0) return -1;
    std::vector<char> decoded(static_cast<size_t>(capacity), '\0');
    Base64_Decode(body.c_str(), decoded.data(), static_cast<int32_t>(capacity));
    const std::unique_ptr<json_object, decltype(&json_object_put)> tree(
        Json_ParseText(decoded.data(), std::strlen(decoded.data())), json_object_put);
    if (tree == nullptr || !json_object_is_type(tree.get(), json_type_object)) return -1;
    return Json_ToMap(tree.get());
}

}  // namespace

QK_BUILTIN(F_ds_map_secure_save) {
    CBuiltinArgs<2> a(argc, args);
    const std::string data = SecureMapData(QKGetInt32(a.Values(), 0));
    File_WriteToSave(QKGetString(a.Values(), 1), data.data(), data.size());
    Builtin_ReturnReal(result, 0.0);
}

QK_BUILTIN(F_ds_map_secure_load) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, DS_SecureMapLoadFile(QKGetString(a.Values(), 0)));
}

QK_BUILTIN(F_ds_map_secure_save_buffer) {
    CBuiltinArgs<2> a(argc, args);
    const std::string data = SecureMapData(QKGetInt32(a.Values(), 0));
    IBuffer* buffer = Buffer_Get(QKGetInt32(a.Values(), 1));
    if (buffer == nullptr) {
        Builtin_ReturnReal(result, -1.0);
        return;
    }
    RValue text{};
    RValue_InitString(&text, data.c_str());
    const int32_t written = buffer->Write(BUFFER_TEXT, &text);
    RValue_Free(&text);
    Builtin_ReturnReal(result, written);
}

QK_BUILTIN(F_ds_map_secure_load_buffer) {
    CBuiltinArgs<1> a(argc, args);
    IBuffer* buffer = Buffer_Get(QKGetInt32(a.Values(), 0));
    if (buffer == nullptr) {
        Builtin_ReturnReal(result, -1.0);
        return;
    }
    const int64_t size = buffer->Size();
    char header[kSecureMapHeaderLength];
    if (buffer->ReadBlock(header, kSecureMapHeaderLength, 1) != kSecureMapHeaderLength ||
        !DS_CheckMachineHeader(std::string(header, kSecureMapHeaderLength))) {
        Builtin_ReturnReal(result, -1.0);
        return;
    }
    const int64_t rest = size - 79;
    std::string body(static_cast<size_t>(rest > 0 ? rest : 0), '\0');
    const int32_t read = rest > 0 ? buffer->ReadBlock(body.data(), static_cast<int32_t>(rest), 1) : 0;
    body.resize(static_cast<size_t>(read > 0 ? read : 0));
    Builtin_ReturnReal(result, SecureMapFromBody(body, size));
}


std::string DS_MachineIdentifier() {
    std::string identifier;
    if (!Os_GetMachineId(identifier) || identifier.empty()) identifier = "NOT SUPPORTED";
    return identifier;
}

std::string DS_MachineHeader(const std::string& identifier) {
    std::string header;
    for (const char* piece : kSecureHeaderPieces) {
        const std::string text = std::string(piece) + identifier;
        SHA1Context context;
        SHA1_Init(&context);
        SHA1_Update(&context, reinterpret_cast<const uint8_t*>(text.data()), text.size());
        SHA1_Final(&context);
        header += SHA1_HexText(context);
    }
    return header;
}

bool DS_CheckMachineHeader(const std::string& data) {
    if (data.size() < static_cast<size_t>(kSecureMapHeaderLength)) return false;
    const std::string header = DS_MachineHeader(DS_MachineIdentifier());
    constexpr size_t kSecurePieceLength = 16;
    for (size_t offset = 0; offset < header.size(); offset += kSecurePieceLength) {
        if (data.compare(offset, kSecurePieceLength, header, offset, kSecurePieceLength) != 0) return false;
    }
    return true;
}

int32_t DS_SecureMapLoadFile(const char* name) {
    std::string path;
    if (name == nullptr || Path_ResolveSave(name, path) != 0 || path.empty()) return -1;
    std::string data;
    if (!File_ReadAll(path.c_str(), data)) return -1;
    if (!DS_CheckMachineHeader(data)) return -1;
    return SecureMapFromBody(data.substr(kSecureMapHeaderLength), static_cast<int64_t>(data.size()));
}
