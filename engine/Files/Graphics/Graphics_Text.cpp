// Text layout: line splitting, measuring and aligned drawing with the current draw font.
#include "Files/Graphics/Graphics_Text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>

#include "Files/Code/Code_Error.h"
#include "Files/Font/Font_BuiltinData.h"
#include "Files/Font/Font_Class.h"
#include "Files/Font/Font_Main.h"
#include "Files/Function/Function_UTF8.h"
#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Option/Option_Settings.h"
#include "Files/Support/Support_Console.h"

namespace {

constexpr uint32_t kTextCarriageReturn = 13;
constexpr uint32_t kTextLineFeed = 10;
constexpr uint32_t kTextSpace = 32;
constexpr float kTextRadiansPerDegree = 3.1415927f / 180.0f;

struct TextState {
    int32_t font = -1;
    int32_t halign = 0;
    int32_t valign = 0;
    std::unique_ptr<CFontTS> defaultFont;
};
TextState g_textState;

bool TextIsNewline(uint32_t c) { return c == kTextCarriageReturn || c == kTextLineFeed; }

// CR then LF, or LF then CR: the second one of the pair ends no line of its own.
bool TextIsPairedNewline(uint32_t previousEnd, uint32_t c) {
    return (previousEnd == kTextCarriageReturn && c == kTextLineFeed) ||
           (previousEnd == kTextLineFeed && c == kTextCarriageReturn);
}

// Games older than major version 2 write newlines as "#" and a literal "#" as "\#". The text is
// rewritten in a copy: the caller's text may be shared or lie inside the loaded game data.
std::string TextLegacyNewlines(const char* text) {
    std::string rewritten;
    for (const char* p = text; *p != '\0'; ++p) {
        if (p[0] == '\\' && p[1] == '#') {
            rewritten += '#';
            ++p;
        } else {
            rewritten += *p == '#' ? '\n' : *p;
        }
    }
    return rewritten;
}

// The names of the running script frames, innermost first, one a line.
std::string TextCallStack() {
    std::string stack;
    for (const ScriptFrame* frame = ScriptFrame_Current(); frame != nullptr; frame = frame->previous) {
        stack += frame->name != nullptr ? frame->name : "";
        stack += '\n';
    }
    return stack;
}

// The separation of lines: the height of "M" unless one is given.
int32_t TextSeparation(const CFontTS& font, int32_t separation) {
    static const uint32_t kTextLetterM[] = {'M', 0};
    return separation < 0 ? font.TextHeight(kTextLetterM) : separation;
}

// Cuts the decoded text into lines in place. Each step makes at most one line from `start` and
// moves `start` past it; a wrapped step gives false when not even one character fits.
struct TextSplitter {
    const CFontTS& font;
    const char* source;
    uint32_t* buffer;
    size_t n;
    int32_t width;
    TStringList& list;
    uint32_t previousEnd = 0;

    void Run() {
        size_t start = 0;
        while (start < n) {
            const bool go = width < 0 ? UnwrappedLine(start) : WrappedLine(start);
            if (!go) return;
        }
    }

    bool SkipPairedNewline(size_t& start, size_t i) {
        if (i != start || i >= n || !TextIsPairedNewline(previousEnd, buffer[i])) return false;
        previousEnd = 0;
        ++start;
        return true;
    }

    void EndLine(size_t& start, size_t end) {
        previousEnd = buffer[end];
        buffer[end] = 0;
        list.Add(buffer + start);
        start = end + 1;
    }

    bool UnwrappedLine(size_t& start) {
        size_t i = start;
        while (i < n && !TextIsNewline(buffer[i])) ++i;
        if (SkipPairedNewline(start, i)) return true;
        EndLine(start, i);
        return true;
    }

    bool WrappedLine(size_t& start) {
        size_t i = start;
        while (i < n && buffer[i] == kTextSpace) ++i;
        int32_t sum = 0;
        while (i < n && sum < width && !TextIsNewline(buffer[i])) sum += font.GetGlyphShift(buffer[i++]);
        if (SkipPairedNewline(start, i)) return true;
        if (sum > width) --i;
        if (i < n && TextIsNewline(buffer[i])) {
            EndLine(start, i);
            return true;
        }
        if (i == start) {
            Console_Debug().Output("string \"%s\" with width %d - unable to fit\ncallstack - %s\n", source, width,
                                   TextCallStack().c_str());
            return false;
        }
        size_t b = i;
        if (i < n && !Text_IsSpace(buffer[i])) {
            size_t space = i;
            while (space > start + 1 && buffer[space - 1] != kTextSpace) --space;
            if (space > start + 1) {
                b = space - 1;
            } else {
                while (i < n && !Text_IsSpace(buffer[i])) ++i;
                b = i;
            }
        }
        previousEnd = buffer[b];
        size_t last = b;
        while (last > start && Text_IsSpace(buffer[last - 1])) --last;
        buffer[last] = 0;
        if (b != start) {
            buffer[b] = 0;
            list.Add(buffer + start);
        }
        start = b + 1;
        return true;
    }
};

// The horizontal offset of a line in the draw routines: integer halving for centre.
int32_t TextLineOffset(int32_t lineWidth) {
    if (g_textState.halign == 1) return lineWidth / -2;
    if (g_textState.halign == 2) return -lineWidth;
    return 0;
}

// The first line's y for the vertical alignment, in integer arithmetic.
float TextFirstLineY(float y, int32_t separation, size_t lines) {
    // In 64 bits: a script may pass any separation.
    const int64_t total = int64_t{separation} * static_cast<int64_t>(lines);
    if (g_textState.valign == 1) return y - static_cast<float>(total / 2);
    if (g_textState.valign == 2) return y - static_cast<float>(total);
    return y;
}

template <typename DrawLine>
void TextDrawLines(float x, float y, const char* text, int32_t separation, int32_t width, DrawLine draw) {
    CFontTS* font = GR_Text_CurrentFont();
    TStringList lines;
    GR_Text_SplitLines(text, width, lines);
    const int32_t step = TextSeparation(*font, separation);
    const float top = TextFirstLineY(y, step, lines.Count());
    for (size_t k = 0; k < lines.Count(); ++k) {
        const uint32_t* line = lines.Line(k);
        if (line[0] == 0) continue;
        const float lineX = x + static_cast<float>(TextLineOffset(font->TextWidth(line)));
        draw(*font, lineX, top + static_cast<float>(static_cast<int64_t>(k) * step), line);
    }
}

template <typename DrawLine>
void TextDrawLinesTransformed(float x, float y, const char* text, int32_t separation, int32_t width, float xscale,
                              float yscale, float angle, DrawLine draw) {
    CFontTS* font = GR_Text_CurrentFont();
    TStringList lines;
    GR_Text_SplitLines(text, width, lines);
    const float radians = angle * kTextRadiansPerDegree;
    const float s = std::sin(radians), c = std::cos(radians);
    const float sep = static_cast<float>(TextSeparation(*font, separation));
    const float stepX = s * yscale * sep, stepY = c * yscale * sep;
    const float count = static_cast<float>(lines.Count());
    float back = 0.0f;
    if (g_textState.valign == 1) back = count / 2.0f;
    if (g_textState.valign == 2) back = count;
    float lineX = x - back * stepX, lineY = y - back * stepY;
    for (size_t k = 0; k < lines.Count(); ++k, lineX += stepX, lineY += stepY) {
        const uint32_t* line = lines.Line(k);
        if (line[0] == 0) continue;
        const float lineWidth = static_cast<float>(font->TextWidth(line));
        float h = 0.0f;
        if (g_textState.halign == 1) h = -(lineWidth * xscale * 0.5f);
        if (g_textState.halign == 2) h = -(lineWidth * xscale);
        draw(*font, lineX + h * c, lineY - h * s, line, xscale * font->m_scaleX, yscale * font->m_scaleY);
    }
}

}  // namespace

bool Text_IsSpace(uint32_t c) {
    if (c == 0 || (c >= 9 && c <= 13) || c == 32 || c == 133 || c == 0x1680 || c == 0x180E) return true;
    if (c >= 0x2000 && c <= 0x200D) return c != 0x2007;
    return c == 0x2028 || c == 0x2029 || c == 0x205F || c == 0x3000;
}

int32_t Utf32_Length(const uint32_t* run) {
    int32_t length = 0;
    while (run != nullptr && run[length] != 0) ++length;
    return length;
}

CFontTS* GR_Text_CurrentFont() {
    if (CFontTS* font = Font_Get(g_textState.font)) return font;
    if (!g_textState.defaultFont) {
        // Newer games draw with the current built-in font, older ones with the legacy one.
        g_textState.defaultFont = std::make_unique<CFontTS>(g_GameData.header.version2 ? kFontBuiltinCurrent
                                                                                        : kFontBuiltinLegacy);
    }
    return g_textState.defaultFont.get();
}

void GR_Text_SetFont(int32_t index) {
    if (Font_Exists(index)) {
        g_textState.font = index;
        return;
    }
    g_textState.font = -1;
    GR_Text_CurrentFont();
}

int32_t GR_Text_GetFont() { return g_textState.font; }
void GR_Text_SetHAlign(int32_t align) { g_textState.halign = align == 1 || align == 2 ? align : 0; }
void GR_Text_SetVAlign(int32_t align) { g_textState.valign = align == 1 || align == 2 ? align : 0; }
int32_t GR_Text_GetHAlign() { return g_textState.halign; }
int32_t GR_Text_GetVAlign() { return g_textState.valign; }

void GR_Text_SplitLines(const char* text, int32_t width, TStringList& list) {
    list.Clear();
    if (text == nullptr) return;
    std::string legacy;
    if (!GR_IsVersion2Game()) {
        legacy = TextLegacyNewlines(text);
        text = legacy.c_str();
    }
    const size_t n = static_cast<size_t>(UTF8_Length(text));
    std::vector<uint32_t>& buffer = list.Buffer();
    buffer.assign(n + 1, 0);
    const char* cursor = text;
    for (size_t i = 0; i < n; ++i) buffer[i] = static_cast<uint32_t>(UTF8_Decode(&cursor));
    TextSplitter splitter{*GR_Text_CurrentFont(), text, buffer.data(), n, width, list};
    splitter.Run();
}

void GR_Text_Draw(float x, float y, const char* text, int32_t separation, int32_t width) {
    const uint32_t colour = GR_Draw_GetColour() & 0xFFFFFFu;
    const float alpha = static_cast<float>(GR_Draw_GetAlpha());
    TextDrawLines(x, y, text, separation, width, [&](const CFontTS& font, float lx, float ly, const uint32_t* line) {
        font.DrawText(lx, ly, line, colour, alpha);
    });
}

void GR_Text_DrawColour(float x, float y, const char* text, int32_t separation, int32_t width, uint32_t c1,
                        uint32_t c2, uint32_t c3, uint32_t c4, float alpha) {
    TextDrawLines(x, y, text, separation, width, [&](const CFontTS& font, float lx, float ly, const uint32_t* line) {
        font.DrawTextColour(lx, ly, line, c1, c2, c3, c4, alpha);
    });
}

void GR_Text_DrawTransformed(float x, float y, const char* text, int32_t separation, int32_t width, float xscale,
                             float yscale, float angle) {
    const uint32_t colour = GR_Draw_GetColour() & 0xFFFFFFu;
    const float alpha = static_cast<float>(GR_Draw_GetAlpha());
    TextDrawLinesTransformed(
        x, y, text, separation, width, xscale, yscale, angle,
        [&](const CFontTS& font, float lx, float ly, const uint32_t* line, float xs, float ys) {
            font.DrawTextTransformed(lx, ly, line, xs, ys, angle, colour, alpha);
        });
}

void GR_Text_DrawTransformedColour(float x, float y, const char* text, int32_t separation, int32_t width,
                                   float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                                   uint32_t c4, float alpha) {
    TextDrawLinesTransformed(
        x, y, text, separation, width, xscale, yscale, angle,
        [&](const CFontTS& font, float lx, float ly, const uint32_t* line, float xs, float ys) {
            font.DrawTextTransformedColour(lx, ly, line, xs, ys, angle, c1, c2, c3, c4, alpha);
        });
}

int32_t GR_Text_Height(const char* text, int32_t separation, int32_t width) {
    const CFontTS* font = GR_Text_CurrentFont();
    TStringList lines;
    GR_Text_SplitLines(text, width, lines);
    if (lines.Count() == 0) return 0;
    const int64_t height = TextSeparation(*font, -1) +
                           int64_t{TextSeparation(*font, separation)} * static_cast<int64_t>(lines.Count() - 1);
    return static_cast<int32_t>(std::clamp<int64_t>(height, INT32_MIN, INT32_MAX));
}

int32_t GR_Text_Width(const char* text, int32_t width) {
    const CFontTS* font = GR_Text_CurrentFont();
    TStringList lines;
    GR_Text_SplitLines(text, width, lines);
    int32_t widest = 0;
    for (size_t k = 0; k < lines.Count(); ++k) widest = std::max(widest, font->TextWidth(lines.Line(k)));
    return widest;
}

void GR_Text_ResetState() {
    g_textState.font = -1;
    g_textState.halign = 0;
    g_textState.valign = 0;
    Draw_SetColourDirect(g_RunnerSettings.drawColour);
    Draw_SetAlphaDirect(1.0);
}

void GR_Text_Shutdown() {
    g_textState.defaultFont.reset();
    GR_Text_ResetState();
}
