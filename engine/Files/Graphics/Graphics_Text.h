// Text layout and text drawing with the current draw font: the text state (font, horizontal and
// vertical alignment), splitting texts into lines at newlines and by word wrap, measuring, and
// placing each line by the alignment before the font draws it as a run.
//
// Texts are UTF-8. A separation below 0 means the height of "M" in the current font (its tallest
// glyph times its vertical scale); a width below 0 means no wrapping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CFontTS;

// The lines of a text: one owned buffer of 32-bit characters that every line points into, each
// line ending in 0.
class TStringList {
public:
    void Clear() {
        m_lines.clear();
        m_buffer.clear();
    }
    void Add(const uint32_t* line) { m_lines.push_back(line); }
    std::vector<uint32_t>& Buffer() { return m_buffer; }
    size_t Count() const { return m_lines.size(); }
    const uint32_t* Line(size_t index) const { return m_lines[index]; }

private:
    std::vector<uint32_t> m_buffer;
    std::vector<const uint32_t*> m_lines;
};

void GR_Text_SetFont(int32_t index);
int32_t GR_Text_GetFont();
// 1 and 2 are kept, any other value gives 0 (left, top).
void GR_Text_SetHAlign(int32_t align);
void GR_Text_SetVAlign(int32_t align);
int32_t GR_Text_GetHAlign();
int32_t GR_Text_GetVAlign();

// The font the text routines use now: the draw font, or the default font when it is gone.
CFontTS* GR_Text_CurrentFont();

// Splits the text into lines, wrapping at `width` (unscaled glyph advances) when it is 0 or more.
void GR_Text_SplitLines(const char* text, int32_t width, TStringList& list);

// In the draw colour and alpha.
void GR_Text_Draw(float x, float y, const char* text, int32_t separation, int32_t width);
// Corner colours top-left, top-right, bottom-right, bottom-left; alpha 0-1.
void GR_Text_DrawColour(float x, float y, const char* text, int32_t separation, int32_t width, uint32_t c1,
                        uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
// Angle in degrees, counter-clockwise.
void GR_Text_DrawTransformed(float x, float y, const char* text, int32_t separation, int32_t width, float xscale,
                             float yscale, float angle);
void GR_Text_DrawTransformedColour(float x, float y, const char* text, int32_t separation, int32_t width,
                                   float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                                   uint32_t c4, float alpha);
int32_t GR_Text_Height(const char* text, int32_t separation, int32_t width);
int32_t GR_Text_Width(const char* text, int32_t width);

// Draw font -1, both alignments 0, the default draw colour and alpha 1 (the game restarts).
void GR_Text_ResetState();
// Destroys the default font and resets the state (game end).
void GR_Text_Shutdown();

// The number of characters before the terminating 0.
int32_t Utf32_Length(const uint32_t* run);
// White space for word wrap: 0, 9-13, 32, 133, U+1680, U+180E, U+2000-U+200D but U+2007, U+2028,
// U+2029, U+205F and U+3000.
bool Text_IsSpace(uint32_t c);
