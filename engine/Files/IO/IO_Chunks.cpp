#include "Files/IO/IO_Chunks.h"

#include <string>

#include "Files/Code/Code_GameData.h"
#include "Files/Function/Function_GameData.h"
#include "Files/IO/IO_CodeChunks.h"
#include "Files/IO/IO_CodeLinkLoad.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_Textures.h"
#include "Files/Option/Option_Main.h"
#include "Files/Support/Support_Console.h"

namespace {

using Handler = bool (*)(const GameChunk& chunk, const GameLoadSwitches& switches);

struct ChunkEntry {
    uint32_t tag;
    Handler handler;          // fixed handling; null: the area's registered loader, else skip
    ChunkLoader loader;       // registered by the owning area
};

const GameFileImage& File() { return g_GameData.file; }

bool ReadHeader8(const GameChunk& chunk, const GameLoadSwitches& switches) {
    return Header_ReadSecond(chunk, switches);
}

bool ReadHeader7(const GameChunk& chunk, const GameLoadSwitches& switches) {
    g_GameData.header.kind = 700;
    return Header_ReadSecond(chunk, switches);
}

bool ReadGlobalInit(const GameChunk& chunk, const GameLoadSwitches&) {
    return CodeList_Load(File(), chunk, g_GameData.globalInitCodes);
}

bool ReadGameEnd(const GameChunk& chunk, const GameLoadSwitches&) {
    return CodeList_Load(File(), chunk, g_GameData.gameEndCodes);
}

bool ReadFunctions(const GameChunk& chunk, const GameLoadSwitches&) { return Function_LoadRefs(File(), chunk); }

bool ReadCode(const GameChunk& chunk, const GameLoadSwitches&) { return Code_ConvertChunk(File(), chunk); }

// Read by the first pass, or not used.
bool Nothing(const GameChunk&, const GameLoadSwitches&) { return true; }

bool KeepTexturePageItems(const GameChunk& chunk, const GameLoadSwitches&) {
    if (g_GameData.texturesLoaded) {
        GameData_ReportDamage(chunk, "the texture-page items come after the texture pages (TXTR), which must "
                                     "rewrite their page numbers");
        return false;
    }
    g_GameData.hasTexturePageItems = true;
    g_GameData.texturePageItems = chunk;
    return true;
}

bool ReadTextures(const GameChunk& chunk, const GameLoadSwitches&) { return Texture_LoadPages(File(), chunk); }

bool ReadOptions(const GameChunk& chunk, const GameLoadSwitches& switches) {
    // A newer-layout chunk of another layout version changes nothing; the load continues.
    Options_Load(File(), chunk, switches);
    return true;
}

bool ReportNineSlice(const GameChunk&, const GameLoadSwitches&) {
    Console_Debug().Output("Nine-slice resource type not handled yet\n");
    return true;
}

// Every tag of the format, in no particular order.
ChunkEntry g_chunkTable[] = {
    {GameFile_Tag("GEN8"), ReadHeader8, nullptr},
    {GameFile_Tag("GEN7"), ReadHeader7, nullptr},
    {GameFile_Tag("GENL"), ReadHeader7, nullptr},
    {GameFile_Tag("GLOB"), ReadGlobalInit, nullptr},
    {GameFile_Tag("GMEN"), ReadGameEnd, nullptr},
    {GameFile_Tag("FUNC"), ReadFunctions, nullptr},
    {GameFile_Tag("CODE"), ReadCode, nullptr},
    {GameFile_Tag("STRG"), Nothing, nullptr},
    {GameFile_Tag("VARI"), Nothing, nullptr},
    {GameFile_Tag("DAFL"), Nothing, nullptr},
    {GameFile_Tag("HELP"), Nothing, nullptr},
    {GameFile_Tag("RASP"), Nothing, nullptr},
    {GameFile_Tag("PSPS"), Nothing, nullptr},
    {GameFile_Tag("STAT"), Nothing, nullptr},
    {GameFile_Tag("TPAG"), KeepTexturePageItems, nullptr},
    {GameFile_Tag("TXTR"), ReadTextures, nullptr},
    {GameFile_Tag("OPTN"), ReadOptions, nullptr},
    {GameFile_Tag("NINE"), ReportNineSlice, nullptr},
    // Records of other areas. EMBI: embedded images, then the particle system's built-in
    // shapes. AGRP is read only when the options say the game has audio groups.
    {GameFile_Tag("EMBI"), nullptr, nullptr},
    {GameFile_Tag("TGIN"), nullptr, nullptr},
    {GameFile_Tag("BGND"), nullptr, nullptr},
    {GameFile_Tag("PATH"), nullptr, nullptr},
    {GameFile_Tag("ROOM"), nullptr, nullptr},
    {GameFile_Tag("TMLN"), nullptr, nullptr},
    {GameFile_Tag("SEQN"), nullptr, nullptr},
    {GameFile_Tag("ACRV"), nullptr, nullptr},
    {GameFile_Tag("EXTN"), nullptr, nullptr},
    {GameFile_Tag("SHDR"), nullptr, nullptr},
    {GameFile_Tag("OBJT"), nullptr, nullptr},
    {GameFile_Tag("FONT"), nullptr, nullptr},
    {GameFile_Tag("SCPT"), nullptr, nullptr},
    {GameFile_Tag("SPRT"), nullptr, nullptr},
    {GameFile_Tag("SOND"), nullptr, nullptr},
    {GameFile_Tag("AUDO"), nullptr, nullptr},
    {GameFile_Tag("AGRP"), nullptr, nullptr},
    {GameFile_Tag("LANG"), nullptr, nullptr},
    {GameFile_Tag("TAGS"), nullptr, nullptr},
};

// The asset tables emptied before the walk, in this order.
struct ResetEntry {
    uint32_t tag;
    AssetReset reset;
};
ResetEntry g_resetTable[] = {
    {GameFile_Tag("SPRT"), nullptr}, {GameFile_Tag("BGND"), nullptr}, {GameFile_Tag("PATH"), nullptr},
    {GameFile_Tag("SCPT"), nullptr}, {GameFile_Tag("FONT"), nullptr}, {GameFile_Tag("TMLN"), nullptr},
    {GameFile_Tag("OBJT"), nullptr}, {GameFile_Tag("ROOM"), nullptr}, {GameFile_Tag("TGIN"), nullptr},
    {GameFile_Tag("EMBI"), nullptr},
};

GameDataHooks g_hooks;

ChunkEntry* FindChunkEntry(uint32_t tag) {
    for (ChunkEntry& entry : g_chunkTable) {
        if (entry.tag == tag) return &entry;
    }
    return nullptr;
}

bool Dispatch(const ChunkEntry& entry, const GameChunk& chunk, const GameLoadSwitches& switches) {
    if (entry.handler != nullptr) return entry.handler(chunk, switches);
    if (entry.loader == nullptr) return true;
    if (entry.tag == GameFile_Tag("AGRP") && !g_GameOptions.Has(kOptionAudioGroups)) return true;
    return entry.loader(File(), chunk);
}

void ResetAssetTables() {
    for (const ResetEntry& entry : g_resetTable) {
        if (entry.reset != nullptr) entry.reset();
    }
    Options_SetDefaults();
    if (g_GameData.header.version2 && g_hooks.resetCameras != nullptr) g_hooks.resetCameras();
}

// What a previous load of the second pass kept.
void ForgetSecondPass() {
    GameData& data = g_GameData;
    data.globalInitCodes.clear();
    data.gameEndCodes.clear();
    data.hasTexturePageItems = false;
    data.texturePageItems = GameChunk{};
    data.texturesLoaded = false;
    data.pageTextureIds.clear();
    Code_ClearGameData();
    Function_ClearLoadedRefs();
}

}  // namespace

bool Chunks_SetLoader(uint32_t tag, ChunkLoader loader) {
    ChunkEntry* entry = FindChunkEntry(tag);
    if (entry == nullptr || entry->handler != nullptr) return false;
    entry->loader = loader;
    return true;
}

bool Chunks_SetReset(uint32_t tag, AssetReset reset) {
    for (ResetEntry& entry : g_resetTable) {
        if (entry.tag == tag) {
            entry.reset = reset;
            return true;
        }
    }
    return false;
}

void GameData_SetHooks(const GameDataHooks& hooks) { g_hooks = hooks; }
const GameDataHooks& GameData_Hooks() { return g_hooks; }

bool Chunks_LoadAll(uint8_t* file, uint32_t size, const GameLoadSwitches& switches) {
    Console_Startup().Output("initialise everything!\n");
    ResetAssetTables();
    ForgetSecondPass();
    CodeLink_PrepareVariables();
    if (g_hooks.createGlobalObject != nullptr) g_hooks.createGlobalObject(CodeLink_GlobalObjectSlots());

    GameData_ClearFailure();
    if (!GameData_Open(file, size)) return false;
    bool result = true;
    std::string unknownTag;
    for (const GameChunk& chunk : g_GameData.chunks) {
        if (chunk.size == 0) continue;
        const auto name = chunk.Name();
        Console_Startup().Output("Process Chunk: %s   %d\n", name.text, static_cast<int32_t>(chunk.size));
        const ChunkEntry* entry = FindChunkEntry(chunk.tag);
        if (entry == nullptr) {
            Console_Debug().Output("unknown Chunk %s:%d\n", name.text, static_cast<int32_t>(chunk.tag));
            if (unknownTag.empty()) unknownTag = name.text;
            result = false;
            continue;
        }
        Dispatch(*entry, chunk, switches);
        if (GameData_LoadFailed()) return false;
    }
    if (g_GameData.header.newerRuntime && g_hooks.initScriptObjectBuiltins != nullptr) {
        g_hooks.initScriptObjectBuiltins();
    }
    CodeLink_ResolveSlots();
    if (!unknownTag.empty()) {
        // The walk went on past the unknown chunk; the load still fails, saying why.
        g_GameData.failed = true;
        g_GameData.failure = "the game-data file has a chunk of unknown kind, " + unknownTag;
    }
    return result && !GameData_LoadFailed();
}

bool LoadGameData(const GameLoadSwitches& switches) {
    Console_Startup().Output("LoadGameData()\n");
    return Chunks_LoadAll(g_GameData.file.Base(), g_GameData.file.Size(), switches);
}
