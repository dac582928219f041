// Rasterised fonts: opening a font file with FreeType and bringing glyphs into the cache.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "Files/Font/Font_Class.h"
#include "Files/Font/Font_GlyphCache.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Run/Run_Step.h"
#include "Files/Support/Support_Console.h"
#include "Files/Variable/Variable_GlobalState.h"

namespace {

constexpr int32_t kRasterFontCellGap = 4;
constexpr int32_t kRasterFontAntialias = 3;

// The save folder first, then the program folder.
bool RasterFontReadFile(const char* name, std::string& bytes) {
    if (File_ExistsInSave(name) && File_ReadFromSave(name, bytes)) return true;
    return File_ExistsInBundle(name) && File_ReadFromBundle(name, bytes);
}

int32_t RasterFontCurrentFrame() { return static_cast<int32_t>(Run_RoomFrameCounter()); }

}  // namespace

CFontTS::CFontTS(const char* fileName, float size, bool bold, bool italic, int32_t first, int32_t last,
                 bool antialias) {
    Reset();
    m_faceName = fileName != nullptr ? fileName : "";
    m_bold = bold;
    m_italic = italic;
    m_size = size;
    m_charset = 0;
    m_first = std::max(first, 0);
    m_last = std::min(last, 255);
    m_antialias = antialias ? kRasterFontAntialias : 0;
    m_valid = OpenFace();
}

bool CFontTS::OpenFace() {
    auto raster = std::make_unique<FontRaster>();
    const char* name = m_faceName.c_str();
    if (!RasterFontReadFile(name, raster->fileBytes)) {
        Console_Debug().Output("FreeType :: unable to find font file %s\n", name);
        return false;
    }
    auto* library = static_cast<FT_Library>(FontRaster_Library());
    FT_Face face = nullptr;
    FT_Error error = library == nullptr ? FT_Err_Invalid_Library_Handle
                                        : FT_New_Memory_Face(library,
                                                             reinterpret_cast<const FT_Byte*>(raster->fileBytes.data()),
                                                             static_cast<FT_Long>(raster->fileBytes.size()), 0, &face);
    if (error != 0) {
        Console_Debug().Output("FreeType :: error = %08x(%d) :: Unable to open font file %s\n", error, error, name);
        return false;
    }
    raster->face = face;
    error = FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(m_size * 64.0f), 96, 96);
    if (error != 0) {
        Console_Debug().Output("FreeType :: error = %08x(%d) :: Unable to set font pixel size\n", error, error);
        return false;
    }
    error = FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    if (error != 0) {
        Console_Debug().Output("FreeType :: error = %08x(%d) :: Unable to select unicode font character map\n",
                               error, error);
        return false;
    }
    FontRaster_BuildGlyphs(*raster);
    const FT_Size_Metrics& metrics = face->size->metrics;
    m_maxGlyphHeight = FontRaster_Ceil64(metrics.height);
    // The cache holds at most about four cells per character of the face.
    int64_t characters = 1;
    FT_UInt index = 0;
    for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0; code = FT_Get_Next_Char(face, code, &index)) {
        ++characters;
    }
    const int64_t cellArea = int64_t{FontRaster_Ceil64(metrics.height) + kRasterFontCellGap} *
                             (FontRaster_Ceil64(metrics.max_advance) + kRasterFontCellGap);
    int64_t side = Variable_GlobalValues().fontTexturePageSize;
    while (cellArea > 0 && side * side / cellArea > 4 * characters) side /= 2;
    if (side <= 0 || side > 16384 ||
        !raster->cache.Init(static_cast<int32_t>(side), static_cast<int32_t>(side), face,
                            static_cast<int32_t>(characters), FontRaster_Ceil64(metrics.max_advance),
                            FontRaster_Ceil64(metrics.height), static_cast<int32_t>(metrics.ascender))) {
        return false;
    }
    m_glyphs.assign(raster->glyphs.begin(), raster->glyphs.end());
    m_ownTexture = raster->cache.TextureId();
    m_edgeExpansion = 0.0f;
    m_raster = std::move(raster);
    return true;
}

const FontGlyph* CFontTS::UseRasterisedGlyph(size_t index) const {
    FontGlyph* glyph = m_raster->glyphs[index];
    const int32_t frame = RasterFontCurrentFrame();
    GlyphCacheSlot*& slot = m_raster->slotOfGlyph[index];
    if (glyph->x == -1 && glyph->y == -1) slot = m_raster->cache.RasteriseGlyph(glyph, frame, m_antialias != 0);
    if (slot != nullptr) slot->lastFrame = frame;
    return glyph;
}
