// The FONT chunk.
#include "tools/datafile/DataFile_Font.h"

#include <bit>

#include "tools/datafile/DataFile.h"

namespace datafile::detail {

namespace {

constexpr uint32_t kFontFloatSizeVersion = 17;

uint32_t FontSizeWord(const FontDesc& font, uint32_t bytecodeVersion) {
    if (font.sizeAsFloat && bytecodeVersion >= kFontFloatSizeVersion) return std::bit_cast<uint32_t>(-font.size);
    return static_cast<uint32_t>(static_cast<int32_t>(font.size));
}

void FontWriteGlyph(ChunkData& chunk, const FontGlyphDesc& glyph) {
    chunk.U16(glyph.character);
    for (int16_t value : {glyph.x, glyph.y, glyph.width, glyph.height, glyph.shift, glyph.offset}) chunk.S16(value);
    chunk.U16(static_cast<uint16_t>(glyph.kerning.size()));
    for (const auto& [other, amount] : glyph.kerning) {
        chunk.U16(other);
        chunk.S16(amount);
    }
}

}  // namespace

ChunkData BuildFonts(const std::vector<FontDesc>& fonts, uint32_t bytecodeVersion, size_t texturePageItemCount,
                     StringPool& pool) {
    ChunkData chunk("FONT");
    chunk.U32(static_cast<uint32_t>(fonts.size()));
    const uint32_t table = chunk.Size();
    for (size_t i = 0; i < fonts.size(); ++i) chunk.U32(0);
    for (size_t i = 0; i < fonts.size(); ++i) {
        const FontDesc& font = fonts[i];
        if (font.empty) continue;
        chunk.AddressAt(table + static_cast<uint32_t>(i) * 4, "FONT", chunk.Size());
        chunk.Text(pool, font.name);
        chunk.Text(pool, font.faceName);
        chunk.U32(FontSizeWord(font, bytecodeVersion));
        chunk.U32(font.bold);
        chunk.U32(font.italic);
        chunk.U32(font.first | uint32_t{font.charset} << 16 | uint32_t{font.antialiasWord} << 24);
        chunk.U32(font.last);
        if (font.texturePageItem < 0) {
            chunk.U32(0);
        } else {
            const size_t item = static_cast<size_t>(font.texturePageItem);
            chunk.Address("TPAG", TexturePageItemPosition(texturePageItemCount, item));
        }
        chunk.U32(std::bit_cast<uint32_t>(font.scaleX));
        chunk.U32(std::bit_cast<uint32_t>(font.scaleY));
        if (bytecodeVersion >= kFontFloatSizeVersion) chunk.S32(font.ascenderOffset);
        chunk.U32(static_cast<uint32_t>(font.glyphs.size()));
        const uint32_t glyphTable = chunk.Size();
        for (size_t g = 0; g < font.glyphs.size(); ++g) chunk.U32(0);
        for (size_t g = 0; g < font.glyphs.size(); ++g) {
            chunk.AddressAt(glyphTable + static_cast<uint32_t>(g) * 4, "FONT", chunk.Size());
            FontWriteGlyph(chunk, font.glyphs[g]);
        }
        chunk.Align4();
    }
    return chunk;
}

}  // namespace datafile::detail
