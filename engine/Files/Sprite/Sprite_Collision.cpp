// Pixel-exact collision tests of sprites. The instance routines call these after their bounding-box
// test has passed, with positions rounded to whole pixels; each test walks only the overlap of the
// boxes involved and stops at the first solid pixel.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Files/Sprite/Sprite_Class.h"
#include "Files/Support/Support_SinglePi.h"

namespace {

// sin and cos of -angle, computed in double and kept as floats.
struct Rotation {
    float s;
    float c;
};
Rotation RotationOf(float angle) {
    const float theta = -angle * kSinglePi / 180.0f;
    return {static_cast<float>(std::sin(static_cast<double>(theta))),
            static_cast<float>(std::cos(static_cast<double>(theta)))};
}

// A float truncated or floored to an int; values outside the int32 range (and NaN) give the
// lowest int32, which lies outside every frame.
int32_t ToIntOrOutside(float value) {
    if (value > -2147483648.0f && value < 2147483648.0f) return static_cast<int32_t>(value);
    return INT32_MIN;
}
int32_t FloorToInt(float value) { return ToIntOrOutside(std::floor(value)); }
int32_t NarrowOrOutside(int64_t value) {
    return value >= INT32_MIN && value <= INT32_MAX ? static_cast<int32_t>(value) : INT32_MIN;
}

// The overlap of two inclusive rectangles, in 64-bit so that loops over extreme boxes cannot
// overflow.
struct Region {
    int64_t left;
    int64_t top;
    int64_t right;
    int64_t bottom;
};
Region Overlap(const SpriteRect& a, const SpriteRect& b) {
    return {std::max<int64_t>(a.left, b.left), std::max<int64_t>(a.top, b.top),
            std::min<int64_t>(a.right, b.right), std::min<int64_t>(a.bottom, b.bottom)};
}

bool IsUnrotatedUnscaled(float xscale, float yscale, float angle) {
    return xscale == 1.0f && yscale == 1.0f && std::fabs(angle) < 0.0001f;
}

// How one sprite of a sprite-against-sprite test maps room pixels to its frame pixels.
struct SpriteMapping {
    enum Mode { kPlain, kScaled, kRotated };
    const CSprite* sprite;
    const uint8_t* mask;
    Mode mode;
    int32_t x;
    int32_t y;
    float inverseXScale;
    float inverseYScale;
    Rotation rotation;

    // A mirrored axis takes its position one pixel towards the negative side.
    float ShiftedX() const { return static_cast<float>(inverseXScale < 0.0f ? x - 1 : x); }
    float ShiftedY() const { return static_cast<float>(inverseYScale < 0.0f ? y - 1 : y); }

    bool SolidAt(int64_t X, int64_t Y) const {
        const int32_t width = sprite->m_width;
        const int32_t height = sprite->m_height;
        int64_t mx = 0;
        int64_t my = 0;
        if (mode == kPlain) {
            mx = X - x + sprite->m_xOrigin;
            my = Y - y + sprite->m_yOrigin;
        } else if (mode == kScaled) {
            mx = ToIntOrOutside((static_cast<float>(X) - ShiftedX()) * inverseXScale +
                                static_cast<float>(sprite->m_xOrigin));
            my = ToIntOrOutside((static_cast<float>(Y) - ShiftedY()) * inverseYScale +
                                static_cast<float>(sprite->m_yOrigin));
        } else {
            const float dx = static_cast<float>(X) - ShiftedX();
            const float dy = static_cast<float>(Y) - ShiftedY();
            const float fx = (dx * rotation.c + dy * rotation.s) * inverseXScale +
                             static_cast<float>(sprite->m_xOrigin);
            const float fy = (dy * rotation.c - dx * rotation.s) * inverseYScale +
                             static_cast<float>(sprite->m_yOrigin);
            if (!(fx >= 0.0f && fx < static_cast<float>(width))) return false;
            if (!(fy >= 0.0f && fy < static_cast<float>(height))) return false;
            mx = ToIntOrOutside(fx);
            my = ToIntOrOutside(fy);
        }
        if (mx < 0 || mx >= width || my < 0 || my >= height) return false;
        return mask == nullptr || mask[my * width + mx] != 0;
    }
};

}  // namespace

const uint8_t* CSprite::MaskFor(int32_t frame) const {
    if (m_maskCount <= 0 || m_masks == nullptr) return nullptr;
    int32_t wrapped = frame % m_maskCount;
    if (wrapped < 0) wrapped += m_maskCount;
    return m_masks[wrapped].pixels;
}

bool CSprite::MaskPixelIs1(const uint8_t* mask, int32_t mx, int32_t my) const {
    if (mx < 0 || mx >= m_width || my < 0 || my >= m_height) return false;
    return mask[static_cast<int64_t>(my) * m_width + mx] == 1;
}

bool CSprite::SolidAt(const uint8_t* mask, int32_t mx, int32_t my) const {
    if (mx < 0 || mx >= m_width || my < 0 || my >= m_height) return false;
    return mask == nullptr || mask[static_cast<int64_t>(my) * m_width + mx] != 0;
}

bool CSprite::CollideSprite(int32_t frame, const SpriteRect& box, int32_t x, int32_t y,
                            float xscale, float yscale, float angle, CSprite* other,
                            int32_t otherFrame, const SpriteRect& otherBox, int32_t otherX,
                            int32_t otherY, float otherXScale, float otherYScale,
                            float otherAngle) {
    if (other == nullptr || m_frameCount <= 0 || other->m_frameCount <= 0) return false;
    if (xscale == 0.0f || yscale == 0.0f || otherXScale == 0.0f || otherYScale == 0.0f) {
        return false;
    }
    EnsureMasks(frame);
    other->EnsureMasks(otherFrame);

    SpriteMapping::Mode mode = SpriteMapping::kRotated;
    if (angle == 0.0f && otherAngle == 0.0f) {
        const bool unscaled = xscale == 1.0f && yscale == 1.0f && otherXScale == 1.0f &&
                              otherYScale == 1.0f;
        mode = unscaled ? SpriteMapping::kPlain : SpriteMapping::kScaled;
    }
    const SpriteMapping mine = {this, MaskFor(frame), mode, x, y, 1.0f / xscale, 1.0f / yscale,
                                RotationOf(angle)};
    const SpriteMapping theirs = {other, other->MaskFor(otherFrame), mode, otherX, otherY,
                                  1.0f / otherXScale, 1.0f / otherYScale, RotationOf(otherAngle)};

    const Region region = Overlap(box, otherBox);
    for (int64_t X = region.left; X <= region.right; ++X) {
        for (int64_t Y = region.top; Y <= region.bottom; ++Y) {
            if (mine.SolidAt(X, Y) && theirs.SolidAt(X, Y)) return true;
        }
    }
    return false;
}

// The rotated and scaled mapping shared by the shape tests: the pixel's centre relative to the
// instance position, turned back by the angle and divided by the scales.
namespace {
struct ShapeMapping {
    int32_t x;
    int32_t y;
    float xscale;
    float yscale;
    float xOrigin;
    float yOrigin;
    Rotation rotation;

    void Map(float X, float Y, int32_t* mx, int32_t* my) const {
        const float dx = X - (static_cast<float>(x) - 0.5f);
        const float dy = Y - (static_cast<float>(y) - 0.5f);
        *mx = FloorToInt((dx * rotation.c + dy * rotation.s) / xscale + xOrigin);
        *my = FloorToInt((dy * rotation.c - dx * rotation.s) / yscale + yOrigin);
    }
};
}  // namespace

bool CSprite::CollideEllipse(int32_t frame, const SpriteRect& box, int32_t x, int32_t y,
                             float xscale, float yscale, float angle, const SpriteRect& ellipse) {
    EnsureMasks(frame);
    if (m_frameCount <= 0) return false;
    const uint8_t* mask = MaskFor(frame);
    if (mask == nullptr) return true;

    const int64_t cx = (static_cast<int64_t>(ellipse.left) + ellipse.right) / 2;
    const int64_t cy = (static_cast<int64_t>(ellipse.top) + ellipse.bottom) / 2;
    const double rx = static_cast<double>((static_cast<int64_t>(ellipse.right) - ellipse.left) / 2);
    const double ry = static_cast<double>((static_cast<int64_t>(ellipse.bottom) - ellipse.top) / 2);
    const bool plain = IsUnrotatedUnscaled(xscale, yscale, angle);
    const ShapeMapping mapping = {x, y, xscale, yscale, static_cast<float>(m_xOrigin),
                                  static_cast<float>(m_yOrigin), RotationOf(angle)};

    const Region region = Overlap(box, ellipse);
    for (int64_t X = region.left; X <= region.right; ++X) {
        for (int64_t Y = region.top; Y <= region.bottom; ++Y) {
            const double ex = static_cast<double>(X - cx) / rx;
            const double ey = static_cast<double>(Y - cy) / ry;
            if (ex * ex + ey * ey > 1.0) continue;
            int32_t mx = 0;
            int32_t my = 0;
            if (plain) {
                mx = NarrowOrOutside(X - x + m_xOrigin);
                my = NarrowOrOutside(Y - y + m_yOrigin);
            } else {
                mapping.Map(static_cast<float>(X), static_cast<float>(Y), &mx, &my);
            }
            if (MaskPixelIs1(mask, mx, my)) return true;
        }
    }
    return false;
}

bool CSprite::CollideLine(int32_t frame, const SpriteRect& box, int32_t x, int32_t y,
                          float xscale, float yscale, float angle, int32_t x1, int32_t y1,
                          int32_t x2, int32_t y2) {
    if (x1 == x2 || y1 == y2) {
        const SpriteRect rectangle = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2),
                                      std::max(y1, y2)};
        return CollideRectangle(frame, box, x, y, xscale, yscale, angle, rectangle);
    }
    EnsureMasks(frame);
    if (m_frameCount <= 0) return false;
    const uint8_t* mask = MaskFor(frame);
    if (mask == nullptr) return true;

    const ShapeMapping mapping = {x, y, xscale, yscale, static_cast<float>(m_xOrigin),
                                  static_cast<float>(m_yOrigin), RotationOf(angle)};
    const auto hits = [&](float X, float Y) {
        int32_t mx = 0;
        int32_t my = 0;
        mapping.Map(X, Y, &mx, &my);
        return MaskPixelIs1(mask, mx, my);
    };

    const int64_t spanX = std::llabs(static_cast<int64_t>(x2) - x1);
    const int64_t spanY = std::llabs(static_cast<int64_t>(y2) - y1);
    if (spanX < spanY) {
        // Step along y from the lower end point to the upper one.
        const bool firstIsLower = y1 < y2;
        const int32_t lowX = firstIsLower ? x1 : x2;
        const int32_t lowY = firstIsLower ? y1 : y2;
        const int32_t highX = firstIsLower ? x2 : x1;
        const int32_t highY = firstIsLower ? y2 : y1;
        const float slope = static_cast<float>(static_cast<int64_t>(highX) - lowX) /
                            static_cast<float>(static_cast<int64_t>(highY) - lowY);
        const int64_t last = std::min<int64_t>(box.bottom, highY);
        for (int64_t Y = std::max<int64_t>(lowY, box.top); Y <= last; ++Y) {
            const float X = static_cast<float>(lowX) + static_cast<float>(Y - lowY) * slope;
            if (hits(X, static_cast<float>(Y))) return true;
        }
        return false;
    }
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const float slope = static_cast<float>(static_cast<int64_t>(y2) - y1) /
                        static_cast<float>(static_cast<int64_t>(x2) - x1);
    const int64_t last = std::min<int64_t>(box.right, x2);
    for (int64_t X = std::max<int64_t>(x1, box.left); X <= last; ++X) {
        const float Y = static_cast<float>(y1) + static_cast<float>(X - x1) * slope;
        if (hits(static_cast<float>(X), Y)) return true;
    }
    return false;
}

bool CSprite::CollidePoint(int32_t frame, const SpriteRect&, int32_t x, int32_t y, float xscale,
                           float yscale, float angle, int32_t px, int32_t py) {
    EnsureMasks(frame);
    if (m_frameCount <= 0) return false;
    const uint8_t* mask = MaskFor(frame);
    if (mask == nullptr) return true;

    int32_t mx = 0;
    int32_t my = 0;
    if (std::fabs(angle) < 0.0001f) {
        const float dx = static_cast<float>(px) - (static_cast<float>(x) - 0.5f);
        const float dy = static_cast<float>(py) - (static_cast<float>(y) - 0.5f);
        mx = FloorToInt(dx / xscale + static_cast<float>(m_xOrigin));
        my = FloorToInt(dy / yscale + static_cast<float>(m_yOrigin));
    } else {
        const ShapeMapping mapping = {x, y, xscale, yscale, static_cast<float>(m_xOrigin),
                                      static_cast<float>(m_yOrigin), RotationOf(angle)};
        mapping.Map(static_cast<float>(px), static_cast<float>(py), &mx, &my);
    }
    // Any non-zero mask byte counts here.
    return SolidAt(mask, mx, my);
}

bool CSprite::CollideRectangle(int32_t frame, const SpriteRect& box, int32_t x, int32_t y,
                               float xscale, float yscale, float angle,
                               const SpriteRect& rectangle) {
    EnsureMasks(frame);
    if (m_frameCount <= 0) return false;
    const uint8_t* mask = MaskFor(frame);
    if (mask == nullptr) return true;

    const bool plain = IsUnrotatedUnscaled(xscale, yscale, angle);
    const ShapeMapping mapping = {x, y, xscale, yscale, static_cast<float>(m_xOrigin),
                                  static_cast<float>(m_yOrigin), RotationOf(angle)};
    const float left = static_cast<float>(x) - 0.5f;
    const float top = static_cast<float>(y) - 0.5f;

    const Region region = Overlap(box, rectangle);
    for (int64_t X = region.left; X <= region.right; ++X) {
        for (int64_t Y = region.top; Y <= region.bottom; ++Y) {
            int32_t mx = 0;
            int32_t my = 0;
            if (plain) {
                mx = ToIntOrOutside(static_cast<float>(X) - left + static_cast<float>(m_xOrigin));
                my = ToIntOrOutside(static_cast<float>(Y) - top + static_cast<float>(m_yOrigin));
            } else {
                mapping.Map(static_cast<float>(X), static_cast<float>(Y), &mx, &my);
            }
            if (MaskPixelIs1(mask, mx, my)) return true;
        }
    }
    return false;
}
