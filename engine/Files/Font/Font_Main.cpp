// The font table and the FONT chunk.
#include "Files/Font/Font_Main.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Files/Code/Code_Constants_Assets.h"
#include "Files/Font/Font_Class.h"
#include "Files/Function/Function_UTF8.h"
#include "Files/Graphics/Graphics_TexturePages.h"
#include "Files/IO/IO_Chunks.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

namespace {

constexpr int32_t kFontTableGrowth = 5;
constexpr uint8_t kFontNewerLayoutVersion = 17;

bool g_fontAddAntialias = true;
std::vector<CFontTS*> g_fonts;
std::vector<std::string> g_fontNames;
int32_t g_fontCount = 0;

void FontClearTable() {
    for (CFontTS* font : g_fonts) delete font;
    g_fonts.clear();
    g_fontNames.clear();
    g_fontCount = 0;
}

void FontResize(int32_t count) {
    g_fonts.resize(static_cast<size_t>(count), nullptr);
    g_fontNames.resize(static_cast<size_t>(count));
    g_fontCount = count;
}

// A new slot at the end; the arrays grow by five slots when full.
int32_t FontAppendSlot() {
    if (static_cast<size_t>(g_fontCount) == g_fonts.capacity()) {
        g_fonts.reserve(g_fonts.capacity() + kFontTableGrowth);
        g_fontNames.reserve(g_fontNames.capacity() + kFontTableGrowth);
    }
    FontResize(g_fontCount + 1);
    return g_fontCount - 1;
}

int32_t FontAddBuilt(CFontTS* font) {
    if (!font->IsValid()) {
        delete font;
        return -1;
    }
    const int32_t index = FontAppendSlot();
    g_fonts[static_cast<size_t>(index)] = font;
    g_fontNames[static_cast<size_t>(index)] = "__newfont" + std::to_string(index);
    return index;
}

bool FontReplaceBuilt(int32_t index, CFontTS* font) {
    if (index < 0 || index >= g_fontCount || !font->IsValid()) {
        delete font;
        return false;
    }
    delete g_fonts[static_cast<size_t>(index)];
    g_fonts[static_cast<size_t>(index)] = font;
    return true;
}

// first, first + 1, ... one character per frame of the sprite, as UTF-8.
std::string FontSequenceMap(int32_t sprite, int32_t first) {
    std::string map;
    const CSprite* source = Sprite_Get(sprite);
    const int32_t frames = source != nullptr ? source->m_frameCount : 0;
    for (int32_t i = 0; i < frames; ++i) UTF8_Append(map, static_cast<uint32_t>(first + i));
    return map;
}

}  // namespace

void Font_Init() { FontClearTable(); }

void Font_FreeAll() { FontClearTable(); }

bool Font_Load(const GameFileImage& file, const GameChunk& chunk) {
    ChunkReader reader(file, chunk);
    uint32_t count = 0;
    if (!reader.CountedList(0, count)) {
        GameData_ReportDamage(chunk, "the font count runs past the chunk");
        return false;
    }
    FontClearTable();
    const std::vector<uint32_t> pageItems = TexturePages_ItemOffsets(file);
    const FontChunkContext context = {&file, g_GameData.header.bytecodeVersion >= kFontNewerLayoutVersion,
                                      pageItems.data(), pageItems.size()};
    FontResize(static_cast<int32_t>(count));
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t record = file.U32(reader.At(4 + i * 4));
        if (record == 0) continue;
        uint32_t nameOffset = 0;
        const char* name = nullptr;
        if (!file.ReadU32(record, nameOffset) || !file.ReadText(nameOffset, name)) {
            FontClearTable();
            GameData_ReportDamage(chunk, "font %u has a record or name outside the file", i);
            return false;
        }
        auto* font = new CFontTS();
        std::string problem;
        if (!font->LoadFromChunk(context, record, problem)) {
            delete font;
            FontClearTable();
            GameData_ReportDamage(chunk, "font %u %s", i, problem.c_str());
            return false;
        }
        g_fonts[i] = font;
        g_fontNames[i] = name != nullptr ? name : "";
    }
    return true;
}

void Font_RegisterLoader() {
    Chunks_SetLoader(GameFile_Tag("FONT"), Font_Load);
    Chunks_SetReset(GameFile_Tag("FONT"), Font_Init);
    Asset_SetNameFinder(ASSET_FONT, Font_Find);
    Asset_SetNameSource(ASSET_FONT, Font_Exists, Font_GetName);
}

int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation) {
    return Font_AddSpriteExt(sprite, FontSequenceMap(sprite, first).c_str(), proportional, separation);
}

int32_t Font_AddSpriteExt(int32_t sprite, const char* map, bool proportional, int32_t separation) {
    return FontAddBuilt(new CFontTS(sprite, map, proportional, separation));
}

bool Font_ReplaceSprite(int32_t index, int32_t sprite, int32_t first, bool proportional, int32_t separation) {
    return Font_ReplaceSpriteExt(index, sprite, FontSequenceMap(sprite, first).c_str(), proportional, separation);
}

bool Font_ReplaceSpriteExt(int32_t index, int32_t sprite, const char* map, bool proportional, int32_t separation) {
    if (index < 0 || index >= g_fontCount) return false;
    return FontReplaceBuilt(index, new CFontTS(sprite, map, proportional, separation));
}

int32_t Font_Add(const char* name, float size, bool bold, bool italic, int32_t first, int32_t last) {
    return FontAddBuilt(new CFontTS(name, size, bold, italic, first, last, g_fontAddAntialias));
}

void Font_SetAddAntialias(bool on) { g_fontAddAntialias = on; }
bool Font_GetAddAntialias() { return g_fontAddAntialias; }

bool Font_Delete(int32_t index) {
    if (Font_Get(index) == nullptr) return false;
    delete g_fonts[static_cast<size_t>(index)];
    g_fonts[static_cast<size_t>(index)] = nullptr;
    g_fontNames[static_cast<size_t>(index)].clear();
    return true;
}

CFontTS* Font_Get(int32_t index) {
    return index >= 0 && index < g_fontCount ? g_fonts[static_cast<size_t>(index)] : nullptr;
}

bool Font_Exists(int32_t index) { return Font_Get(index) != nullptr; }

int32_t Font_Find(const char* name) {
    if (name == nullptr) return -1;
    for (int32_t i = 0; i < g_fontCount; ++i) {
        if (g_fonts[static_cast<size_t>(i)] != nullptr && g_fontNames[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

const char* Font_GetName(int32_t index) {
    return Font_Exists(index) ? g_fontNames[static_cast<size_t>(index)].c_str() : "<undefined>";
}

int32_t Font_Count() { return g_fontCount; }

int32_t Font_CountLoaded() {
    int32_t loaded = 0;
    for (int32_t i = 0; i < g_fontCount; ++i) loaded += g_fonts[static_cast<size_t>(i)] != nullptr ? 1 : 0;
    return loaded;
}
