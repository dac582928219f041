// Writes the C++ source of the built-in fonts (engine/Files/Font/Font_BuiltinData.h) from two
// font files: the regular face for the legacy font, the bold one for the current font. Each
// character is rendered with FreeType into a box of the face's advance and line height; boxes
// lie in rows two texels apart, so that the one-texel border drawn around each glyph stays
// clear.
//
// usage: qkfontgen REGULAR.ttf BOLD.ttf OUTPUT.cpp
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct FontGenSpec {
    const char* variable;
    const char* faceName;
    float size;
    bool bold;
    int32_t first;
    int32_t last;
    int32_t antialias;
    float edgeExpansion;
    int32_t width;  // 0: as narrow as a 16-box row needs
    int32_t height;
};

struct FontGenGlyph {
    int32_t character, x, y, width, height;
};

int32_t FontGenCeil64(long value) { return static_cast<int32_t>((value + 63) >> 6); }

bool FontGenWrite(FILE* out, FT_Library library, const char* path, const FontGenSpec& spec) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, path, 0, &face) != 0 ||
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(spec.size * 64), 96, 96) != 0) {
        std::fprintf(stderr, "qkfontgen: cannot open %s\n", path);
        return false;
    }
    const int32_t lineHeight = FontGenCeil64(face->size->metrics.height);
    const int32_t ascender = FontGenCeil64(face->size->metrics.ascender);
    int32_t advance = 0;
    for (int32_t c = spec.first; c <= spec.last; ++c) {
        if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_DEFAULT) == 0) {
            advance = std::max(advance, FontGenCeil64(face->glyph->metrics.horiAdvance));
        }
    }
    const int32_t width = spec.width > 0 ? spec.width : 16 * (advance + 2) + 2;
    std::vector<uint8_t> image(size_t(width) * size_t(spec.height), 0);
    std::vector<FontGenGlyph> glyphs;
    int32_t x = 1, y = 1;
    for (int32_t c = spec.first; c <= spec.last; ++c) {
        if (x + advance + 1 > width) {
            x = 1;
            y += lineHeight + 2;
        }
        if (y + lineHeight + 1 > spec.height) {
            std::fprintf(stderr, "qkfontgen: %s does not fit its image\n", spec.variable);
            FT_Done_Face(face);
            return false;
        }
        glyphs.push_back({c, x, y, advance, lineHeight});
        const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
        const FT_Render_Mode mode = spec.antialias != 0 ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
        if (index != 0 && FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0 && FT_Render_Glyph(face->glyph, mode) == 0) {
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            const int32_t top = ascender - face->glyph->bitmap_top;
            const int32_t left = face->glyph->bitmap_left;
            for (uint32_t r = 0; r < bitmap.rows; ++r) {
                for (uint32_t col = 0; col < bitmap.width; ++col) {
                    const int32_t px = x + left + int32_t(col), py = y + top + int32_t(r);
                    if (px < x || px >= x + advance || py < y || py >= y + lineHeight) continue;
                    const uint8_t* row = bitmap.buffer + size_t(r) * size_t(bitmap.pitch);
                    const uint8_t value = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                              ? (((row[col >> 3] >> (7 - (col & 7))) & 1) != 0 ? 255 : 0)
                                              : row[col];
                    image[size_t(py) * size_t(width) + size_t(px)] = value;
                }
            }
        }
        x += advance + 2;
    }
    FT_Done_Face(face);

    std::fprintf(out, "\nconst uint8_t %sCoverage[] = {", spec.variable);
    for (size_t i = 0; i < image.size(); ++i) std::fprintf(out, "%s%u,", i % 32 == 0 ? "\n" : "", image[i]);
    std::fprintf(out, "\n};\n\nconst FontGlyph %sGlyphs[] = {\n", spec.variable);
    for (const FontGenGlyph& g : glyphs) {
        std::fprintf(out, "    {%d, %d, %d, %d, %d, %d, 0, 0},\n", g.character, g.x, g.y, g.width, g.height, g.width);
    }
    std::fprintf(out, "};\n");
    return true;
}

void FontGenWriteRecord(FILE* out, const FontGenSpec& spec, const char* name, int32_t width) {
    std::fprintf(out,
                 "\nconst FontBuiltinImage %s = {\"%s\", %.1ff, %s, %d, %d, %d, %.1ff, %d, %d, %sCoverage, %sGlyphs, "
                 "%d};\n",
                 name, spec.faceName, spec.size, spec.bold ? "true" : "false", spec.first, spec.last, spec.antialias,
                 spec.edgeExpansion, width, spec.height, spec.variable, spec.variable, spec.last - spec.first + 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: qkfontgen REGULAR.ttf BOLD.ttf OUTPUT.cpp\n");
        return 2;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return 1;
    const std::string temporary = std::string(argv[3]) + ".part";
    FILE* out = std::fopen(temporary.c_str(), "w");
    if (out == nullptr) return 1;
    const FontGenSpec current = {"kFontGenCurrent", "Roboto Mono", 11.0f, true, 32, 127, 2, 0.0f, 0, 128};
    const FontGenSpec legacy = {"kFontGenLegacy", "debug", 10.0f, false, 32, 136, 3, 0.5f, 256, 128};
    std::fprintf(out, "// Generated by tools/fontgen from DejaVu Sans Mono; not edited by hand.\n"
                      "#include \"Files/Font/Font_BuiltinData.h\"\n#include \"Files/Font/Font_Class.h\"\n\n"
                      "namespace {\n");
    bool written = FontGenWrite(out, library, argv[2], current) && FontGenWrite(out, library, argv[1], legacy);
    std::fprintf(out, "\n}  // namespace\n");
    if (written) {
        // The current font's image is 16 boxes wide: its width follows from the face.
        FT_Face face = nullptr;
        written = FT_New_Face(library, argv[2], 0, &face) == 0 &&
                  FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(current.size * 64), 96, 96) == 0;
        int32_t advance = 0;
        for (int32_t c = current.first; written && c <= current.last; ++c) {
            if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_DEFAULT) == 0) {
                advance = std::max(advance, FontGenCeil64(face->glyph->metrics.horiAdvance));
            }
        }
        if (face != nullptr) FT_Done_Face(face);
        FontGenWriteRecord(out, current, "kFontBuiltinCurrent", 16 * (advance + 2) + 2);
        FontGenWriteRecord(out, legacy, "kFontBuiltinLegacy", legacy.width);
    }
    written = std::fclose(out) == 0 && written;
    FT_Done_FreeType(library);
    if (!written || std::rename(temporary.c_str(), argv[3]) != 0) {
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
