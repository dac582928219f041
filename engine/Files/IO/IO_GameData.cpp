#include "Files/IO/IO_GameData.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Files/Base/Base_IniFile.h"
#include "Files/Code/Code_GameData.h"
#include "Files/Function/Function_GameData.h"
#include "Files/Graphics/Graphics_TextureRef.h"
#include "Files/Graphics/Graphics_TexturePages.h"
#include "Files/IO/IO_DebugFile.h"
#include "Files/Support/Support_Console.h"
#include "Platform/MemoryManager.h"

GameData g_GameData;

namespace {

void RecordFailure(const char* text, bool fatal) {
    GameData& data = g_GameData;
    if (!data.failed) data.failure = text;
    data.failed = true;
    data.fatal = data.fatal || fatal;
}

}  // namespace

void GameData_ReportDamage(const GameChunk& chunk, const char* format, ...) {
    char detail[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(detail, sizeof detail, format, arguments);
    va_end(arguments);
    char text[640];
    std::snprintf(text, sizeof text, "Damaged game data in chunk %s at offset %u: %s", chunk.Name().text,
                  chunk.offset, detail);
    Console_Debug().Output("%s\n", text);
    RecordFailure(text, false);
}

void GameData_ReportFatal(const char* format, ...) {
    char text[640];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // The text is also a message box's, which has no line feed at its end; the console's has.
    const size_t length = std::strlen(text);
    Console_Debug().Output("%s%s", text, length > 0 && text[length - 1] == '\n' ? "" : "\n");
    RecordFailure(text, true);
}

bool GameData_LoadFailed() { return g_GameData.failed; }
const std::string& GameData_FailureText() { return g_GameData.failure; }

void GameData_ClearFailure() {
    g_GameData.failed = false;
    g_GameData.fatal = false;
    g_GameData.failure.clear();
}

bool GameData_Open(uint8_t* file, uint32_t size) {
    GameData& data = g_GameData;
    data.file = GameFileImage(file, size);
    data.chunks.clear();
    data.codeChunk = GameChunk{};
    if (!data.file.IsContainer()) {
        GameData_ReportDamage(GameChunk{GameFile_Tag("FORM"), 0, size},
                              "not a game-data file: it must start with \"FORM\" followed by the size "
                              "of the rest of the file (%u bytes)",
                              size >= 8 ? size - 8 : 0);
        return false;
    }
    const char* problem = nullptr;
    GameChunk where;
    if (!data.file.ListChunks(data.chunks, problem, where)) {
        GameData_ReportDamage(where, "%s", problem);
        return false;
    }
    auto code = std::find_if(data.chunks.begin(), data.chunks.end(), [](const GameChunk& chunk) {
        return chunk.tag == GameFile_Tag("CODE") && chunk.size != 0;
    });
    if (code != data.chunks.end()) data.codeChunk = *code;
    return true;
}

uint8_t* GameData_AllocImage(uint32_t size) {
    auto* image = static_cast<uint8_t*>(QK_ALLOC(uint64_t{size} + 1));
    if (image != nullptr) image[size] = 0;
    return image;
}

uint8_t* GameData_LoadFromBytes(const uint8_t* bytes, uint32_t size) {
    uint8_t* image = GameData_AllocImage(size);
    if (image == nullptr) return nullptr;
    if (size != 0) std::memcpy(image, bytes, size);
    if (g_GameData.ownedImage != nullptr) QK_FREE(g_GameData.ownedImage);
    g_GameData.ownedImage = image;
    g_GameData.file = GameFileImage(image, size);
    return image;
}

bool GameData_Contains(const void* pointer) {
    const GameFileImage& file = g_GameData.file;
    if (file.Empty() || pointer == nullptr) return false;
    const auto* bytes = static_cast<const uint8_t*>(pointer);
    return bytes >= file.Base() && bytes < file.Base() + file.Size();
}

const char* GameData_GetString(uint32_t index, uint32_t* length) {
    const GameData& data = g_GameData;
    if (index >= data.stringCount) return nullptr;
    const uint32_t record = data.file.U32(data.stringTable + index * 4);
    if (record == 0) return nullptr;
    if (length != nullptr) *length = data.file.U32(record);
    return reinterpret_cast<const char*>(data.file.Base() + record + 4);
}

void GameData_Free() {
    GameData& data = g_GameData;
    if (data.ownedImage != nullptr) QK_FREE(data.ownedImage);
    data = GameData{};
    Debug_FreeFile();
    Code_ClearGameData();
    Function_ClearLoadedRefs();
    GR_Texture_ClearPages();
    // The texture-page items handed out as texture references lay in the file.
    TextureRef_Clear();
}
