// Animation curves: named channels of points that map a position in [0, 1] to a value.
//
// A channel joins its points linearly (type 0), by a centripetal Catmull-Rom spline (type 1) or
// by cubic Bezier segments (type 2). Before evaluation the points become a polyline of samples,
// cached until the channel or one of its points changes; evaluation interpolates between the
// two samples around the position.
//
// The curve table holds the curves of the "ACRV" chunk (curve i of the file in slot i) and the
// curves made by game code; curves embedded in track keys belong to their key instead.
//
// ACRV: u32 (not read), u32 curve count n, n file offsets of curve records. Curve record:
// name (text offset), u32 (not read), u32 channel count, channel records. Channel record: name,
// type, iterations, point count p, then p points of six floats (position, value, incoming
// handle x and y, outgoing handle x and y).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Files/Animation/Sequence_Stamp.h"

class GameFileImage;
class SequenceFileCursor;
struct GameChunk;

struct CurveSample {
    float x;
    float y;
};

class CCurvePoint : public CSequenceBaseClass {
public:
    CCurvePoint() : CSequenceBaseClass(SEQUENCE_KIND_CURVE_POINT) {}
    float m_position = 0.0f;
    float m_value = 0.0f;
    float m_inX = 0.0f, m_inY = 0.0f;    // incoming handle, relative to the point
    float m_outX = 0.0f, m_outY = 0.0f;  // outgoing handle
};

constexpr int32_t ANIMCURVE_TYPE_LINEAR = 0;
constexpr int32_t ANIMCURVE_TYPE_SMOOTH = 1;
constexpr int32_t ANIMCURVE_TYPE_BEZIER = 2;

class CAnimCurveChannel : public CSequenceBaseClass {
public:
    CAnimCurveChannel() : CSequenceBaseClass(SEQUENCE_KIND_CURVE_CHANNEL) {}
    // True when the samples must be rebuilt: none yet, or a point changed since the channel's
    // stamp (checked at most once per change-counter value).
    bool NeedsResample();
    void BuildSamples();
    // The channel's value at a position (clamped to [0, 1]); no samples give 0, one sample its value.
    float Evaluate(float position);
    void UpdateChangeStamp() override;

    std::string m_name;
    bool m_hasName = false;
    int32_t m_type = ANIMCURVE_TYPE_LINEAR;
    int32_t m_iterations = 16;
    std::vector<std::unique_ptr<CCurvePoint>> m_points;
    std::vector<CurveSample> m_samples;

private:
    void BuildBezier();
    void BuildCatmullRom();
    int32_t NewestPointStamp() const;
};

class CAnimCurve : public CSequenceBaseClass {
public:
    CAnimCurve() : CSequenceBaseClass(SEQUENCE_KIND_CURVE) {}
    void UpdateChangeStamp() override;
    // Appends a channel's samples, mapped by x * xScale + xOffset and y * yScale, to `out`
    // (resampling first when needed). Nothing for a channel index outside the curve.
    void AppendChannelSamples(int32_t channel, std::vector<CurveSample>& out, float xOffset, float xScale,
                              float yScale);

    int32_t m_index = -1;
    std::string m_name;
    bool m_hasName = false;
    bool m_loaded = false;
    std::vector<std::unique_ptr<CAnimCurveChannel>> m_channels;
};

// ---- The curve table ----

// A new curve in the first free slot (the table doubles from 1 when full).
CAnimCurve* AnimCurve_Create();
CAnimCurve* AnimCurve_Get(int32_t index);
bool AnimCurve_Exists(int32_t index);
bool AnimCurve_IsInTable(const CAnimCurve* curve);
// The first curve in slot order with exactly this name, or null.
CAnimCurve* AnimCurve_Find(const char* name);
int32_t AnimCurve_FindIndex(const char* name);
const char* AnimCurve_GetName(int32_t index);
int32_t AnimCurve_TableSize();
void AnimCurve_Free(CAnimCurve* curve);
void AnimCurve_FreeAll();

// ---- Reading ----

// Reads a curve record's channels (from the channel count on) into `curve`; damage fails the
// cursor.
void AnimCurve_ReadChannels(SequenceFileCursor& cursor, CAnimCurve& curve);
// The "ACRV" chunk; a damaged chunk is reported and leaves the table empty.
bool AnimCurve_LoadChunk(const GameFileImage& file, const GameChunk& chunk);
void AnimCurve_RegisterLoader();
