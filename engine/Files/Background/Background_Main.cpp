#include "Files/Background/Background_Main.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Background/Background_Class.h"
#include "Files/Code/Code_Constants_Assets.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_TexturePages.h"
#include "Files/IO/IO_Chunks.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_GameFile.h"
#include "Files/Room/Room_Main.h"

namespace {

// A record's fixed part up to the tileset version word, and with the tileset fields.
constexpr uint32_t kBackgroundPlainRecordSize = 24;
constexpr uint32_t kBackgroundTilesetRecordSize = 64;

struct BackgroundTable {
    std::vector<CBackground*> backgrounds;
    std::vector<std::string> names;  // parallel; empty for an empty slot
};

BackgroundTable& Backgrounds() {
    static BackgroundTable table;
    return table;
}

void BackgroundFreeTable() {
    BackgroundTable& table = Backgrounds();
    for (CBackground* background : table.backgrounds) delete background;
    table.backgrounds.clear();
    table.names.clear();
}

// The tileset part of a record: read only in a newer file whose record says it has one. False
// with the problem for counts the file cannot hold.
bool BackgroundReadTileset(const GameFileImage& file, uint32_t record, CBackground& background, std::string& problem) {
    if (!g_GameData.header.version2 || file.U32(record + 20) < 2) return true;
    if (!file.Holds(record, kBackgroundTilesetRecordSize)) {
        problem = "has a tileset record that runs past the file";
        return false;
    }
    const auto word = [&](uint32_t position) { return int32_t(file.U32(record + position)); };
    background.m_tileWidth = word(24);
    background.m_tileHeight = word(28);
    background.m_borderX = word(32);
    background.m_borderY = word(36);
    background.m_tileColumns = word(40);
    background.m_framesPerTile = word(44);
    background.m_tileCount = word(48);
    background.m_frameTime[0] = file.U32(record + 56);
    background.m_frameTime[1] = file.U32(record + 60);
    if (background.m_framesPerTile < 0 || background.m_tileCount < 0 || background.m_tileColumns < 0) {
        problem = "has a negative tile count, column count or frame count";
        return false;
    }
    const uint64_t tableBytes = uint64_t(background.m_tileCount) * uint64_t(background.m_framesPerTile) * 4;
    if (!file.Holds(uint64_t(record) + kBackgroundTilesetRecordSize, tableBytes)) {
        problem = "has a tile table that runs past the file";
        return false;
    }
    background.m_tiles = file.Base() + record + kBackgroundTilesetRecordSize;
    return true;
}

bool BackgroundReadRecord(const GameFileImage& file, uint32_t record, const std::vector<uint32_t>& pageItems,
                          CBackground& background, std::string& problem) {
    if (!file.Holds(record, kBackgroundPlainRecordSize)) {
        problem = "has a record that runs past the file";
        return false;
    }
    background.m_transparent = file.U32(record + 4) != 0;
    background.m_smooth = file.U32(record + 8) != 0;
    background.m_preload = file.U32(record + 12) != 0;
    const uint32_t entry = file.U32(record + 16);
    if (entry != 0) {
        if (!std::binary_search(pageItems.begin(), pageItems.end(), entry)) {
            problem = "names an image that is not a texture-page item";
            return false;
        }
        background.m_entry = reinterpret_cast<TexturePageEntry*>(file.Base() + entry);
        background.m_width = background.m_entry->frameWidth;
        background.m_height = background.m_entry->frameHeight;
    }
    return BackgroundReadTileset(file, record, background, problem);
}

bool BackgroundSize(int32_t index, int32_t* width, int32_t* height) {
    const CBackground* background = Background_Get(index);
    if (background == nullptr) return false;
    *width = background->GetWidth();
    *height = background->GetHeight();
    return true;
}

}  // namespace

void Background_Init() { BackgroundFreeTable(); }

bool Background_Load(const GameFileImage& file, const GameChunk& chunk) {
    ChunkReader reader(file, chunk);
    uint32_t count = 0;
    if (!reader.CountedList(0, count)) {
        GameData_ReportDamage(chunk, "the background count runs past the chunk");
        return false;
    }
    BackgroundFreeTable();
    BackgroundTable& table = Backgrounds();
    table.backgrounds.assign(count, nullptr);
    table.names.assign(count, std::string());
    const std::vector<uint32_t> pageItems = TexturePages_ItemOffsets(file);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t record = file.U32(reader.At(4 + i * 4));
        if (record == 0) continue;
        uint32_t nameOffset = 0;
        const char* name = nullptr;
        if (!file.ReadU32(record, nameOffset) || (nameOffset != 0 && !file.ReadText(nameOffset, name))) {
            BackgroundFreeTable();
            GameData_ReportDamage(chunk, "background %u has a record or name outside the file", i);
            return false;
        }
        auto* background = new CBackground();
        std::string problem;
        if (!BackgroundReadRecord(file, record, pageItems, *background, problem)) {
            delete background;
            BackgroundFreeTable();
            GameData_ReportDamage(chunk, "background %u %s", i, problem.c_str());
            return false;
        }
        table.backgrounds[i] = background;
        table.names[i] = name != nullptr ? name : "";
    }
    return true;
}

CBackground* Background_Get(int32_t index) {
    const BackgroundTable& table = Backgrounds();
    if (index < 0 || size_t(index) >= table.backgrounds.size()) return nullptr;
    return table.backgrounds[size_t(index)];
}

bool Background_Exists(int32_t index) { return Background_Get(index) != nullptr; }

int32_t Background_Find(const char* name) {
    if (name == nullptr) return -1;
    const BackgroundTable& table = Backgrounds();
    for (size_t i = 0; i < table.backgrounds.size(); ++i) {
        if (table.backgrounds[i] != nullptr && table.names[i] == name) return int32_t(i);
    }
    return -1;
}

const char* Background_GetName(int32_t index) {
    if (Background_Get(index) == nullptr) return "<undefined>";
    return Backgrounds().names[size_t(index)].c_str();
}

int32_t Background_Count() { return int32_t(Backgrounds().backgrounds.size()); }

void Background_PrepareTextures() {
    for (CBackground* background : Backgrounds().backgrounds) {
        if (background == nullptr) continue;
        background->RebuildTexture();
        background->MakeOwnEntry();
    }
}

void Background_Shutdown() {
    BackgroundTable& table = Backgrounds();
    table.names.clear();
    for (CBackground* background : table.backgrounds) {
        if (background != nullptr) background->FreeTexture();
    }
    BackgroundFreeTable();
}

void Background_RegisterLoader() {
    Chunks_SetLoader(GameFile_Tag("BGND"), Background_Load);
    Chunks_SetReset(GameFile_Tag("BGND"), Background_Init);
    Asset_SetNameFinder(ASSET_BACKGROUND, Background_Find);
    RoomServices services = Room_Services();
    if (services.backgroundSize == nullptr) {
        services.backgroundSize = BackgroundSize;
        Room_SetServices(services);
    }
}
