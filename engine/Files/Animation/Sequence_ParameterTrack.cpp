// Real and colour tracks: baking keyframes into rows, reading and integrating them, and the
// image of a sprite-frames track.
#include <algorithm>

#include "Files/Animation/AnimCurve_Main.h"
#include "Files/Animation/Sequence_Evaluate.h"
#include "Files/Animation/Sequence_Object.h"
#include "Files/Support/Support_Console.h"

std::vector<TrackSamplePoint>& CSequenceParameterTrack::ResetRow(int32_t row) {
    if (static_cast<int32_t>(m_rows.size()) <= row) {
        m_rows.resize(static_cast<size_t>(row) + 1);
        m_rowBuilt.resize(static_cast<size_t>(row) + 1, false);
    }
    m_rowBuilt[static_cast<size_t>(row)] = true;
    std::vector<TrackSamplePoint>& points = m_rows[static_cast<size_t>(row)];
    points.clear();
    return points;
}

namespace {

// The span a curve of keyframe i is stretched over; false when the keyframe is skipped.
template <typename K>
bool ParameterKeyframeSpan(const CKeyFrameStore<K>& store, int32_t i, float sequenceLength, float& span) {
    const Keyframe<K>* keyframe = store.At(i);
    if (!keyframe->m_stretch) {
        span = keyframe->m_length;
        return true;
    }
    if (i + 1 < store.GetKeyframeCount()) {
        const float next = store.At(i + 1)->m_frame;
        span = next > keyframe->m_frame ? next - keyframe->m_frame : keyframe->m_length;
        return true;
    }
    if (sequenceLength + 1.0f <= 0.0f) return false;
    span = sequenceLength + 1.0f - keyframe->m_frame;
    return true;
}

// Appends the samples of the key's curve for a row; false (with the console text) when the key
// names a curve that does not exist.
bool AppendKeyCurve(const CCurveKeyBase& key, int32_t row, float frame, float span, float yScale,
                    std::vector<TrackSamplePoint>& points) {
    CAnimCurve* curve = key.Curve();
    if (curve == nullptr) {
        Console_Debug().Output("Could not find anim curve.\n");
        return false;
    }
    if (curve->m_channels.empty()) return true;
    const int32_t channel = std::min(row, static_cast<int32_t>(curve->m_channels.size()) - 1);
    std::vector<CurveSample> samples;
    curve->AppendChannelSamples(channel, samples, frame, span, yScale);
    for (const CurveSample& sample : samples) points.push_back({sample.x, sample.y});
    return true;
}

// The hold points after a plain key's first point: `endOffset` is subtracted from each hold
// time (0 for real tracks, 1 for colour tracks).
template <typename K>
void AppendParameterHold(const CKeyFrameStore<K>& store, int32_t i, float sequenceLength, float value, float endOffset,
                         std::vector<TrackSamplePoint>& points) {
    const Keyframe<K>* keyframe = store.At(i);
    const float frame = keyframe->m_frame;
    if (!keyframe->m_stretch) {
        if (keyframe->m_length > 1.0f) points.push_back({frame + keyframe->m_length - endOffset, value});
    } else if (i + 1 < store.GetKeyframeCount()) {
        const float next = store.At(i + 1)->m_frame;
        if (next > frame + 1.0f) points.push_back({next - endOffset, value});
    } else if (sequenceLength + 1.0f - frame > 1.0f) {
        points.push_back({sequenceLength + 1.0f, value});
    }
}

}  // namespace

CKeyFrameStore<CRealTrackKey>* CSequenceRealTrack::TypedStore() {
    CSequenceBaseTrack* target = LinkTarget();
    return target->m_type == TRACK_TYPE_REAL ? &static_cast<CSequenceRealTrack*>(target)->m_store : nullptr;
}

CKeyFrameStore<CColorTrackKey>* CSequenceColorTrack::TypedStore() {
    CSequenceBaseTrack* target = LinkTarget();
    return target->m_type == TRACK_TYPE_COLOUR ? &static_cast<CSequenceColorTrack*>(target)->m_store : nullptr;
}

int32_t CSequenceRealTrack::BuildChannel(int32_t row, float sequenceLength) {
    std::vector<TrackSamplePoint>& points = ResetRow(row);
    const CKeyFrameStore<CRealTrackKey>* store = TypedStore();
    if (store == nullptr) return 0;
    for (int32_t i = 0; i < store->GetKeyframeCount(); ++i) {
        const Keyframe<CRealTrackKey>* keyframe = store->At(i);
        const CRealTrackKey* key = keyframe->KeyAt(row);
        if (key == nullptr) {
            key = keyframe->FirstKey();
            if (key == nullptr || !key->HasCurve()) continue;
        }
        float span = 0.0f;
        if (!ParameterKeyframeSpan(*store, i, sequenceLength, span)) continue;
        if (key->HasCurve()) {
            AppendKeyCurve(*key, row, keyframe->m_frame, span, 1.0f, points);
            continue;
        }
        points.push_back({keyframe->m_frame, key->m_value});
        AppendParameterHold(*store, i, sequenceLength, key->m_value, 0.0f, points);
    }
    return store->GetKeyframeCount();
}

int32_t CSequenceColorTrack::BuildChannel(int32_t row, float sequenceLength) {
    std::vector<TrackSamplePoint>& points = ResetRow(row);
    const CKeyFrameStore<CColorTrackKey>* store = TypedStore();
    if (store == nullptr) return 0;
    for (int32_t i = 0; i < store->GetKeyframeCount(); ++i) {
        const Keyframe<CColorTrackKey>* keyframe = store->At(i);
        const CColorTrackKey* key = keyframe->FirstKey();
        if (key == nullptr) continue;
        float span = 0.0f;
        if (!ParameterKeyframeSpan(*store, i, sequenceLength, span)) continue;
        if (key->HasCurve()) {
            AppendKeyCurve(*key, row, keyframe->m_frame, span, 0.003921569f, points);
            continue;
        }
        const float value = Colour_GetChannel(key->m_colour, row);
        points.push_back({keyframe->m_frame, value});
        AppendParameterHold(*store, i, sequenceLength, value, 1.0f, points);
    }
    return store->GetKeyframeCount();
}

bool CSequenceParameterTrack::EvaluateChannel(int32_t row, float time, float sequenceLength, float& out) {
    if (row < 0) return false;
    const int32_t builtRows = static_cast<int32_t>(m_rows.size());
    bool rebuild = row >= builtRows || m_rows[static_cast<size_t>(row)].empty();
    if (!rebuild && m_checkedCounter != Sequence_ChangeCounter()) {
        m_checkedCounter = Sequence_ChangeCounter();
        IKeyframeStore* store = Store();
        rebuild = store != nullptr && store->HasChangedSince(m_modified);
    }
    if (rebuild) {
        const int32_t rows = std::max(builtRows, row + 1);
        for (int32_t i = 0; i < rows; ++i) {
            if (i >= builtRows || m_rowBuilt[static_cast<size_t>(i)]) BuildChannel(i, sequenceLength);
        }
        IKeyframeStore* store = Store();
        if (store != nullptr && store->m_modified > m_modified) m_modified = store->m_modified;
    }
    const std::vector<TrackSamplePoint>& points = m_rows[static_cast<size_t>(row)];
    if (points.empty()) return false;
    if (time < points.front().time) {
        out = points.front().value;
        return true;
    }
    if (time > points.back().time) {
        out = points.back().value;
        return true;
    }
    auto after = std::upper_bound(points.begin(), points.end(), time,
                                  [](float t, const TrackSamplePoint& p) { return t < p.time; });
    const size_t i = static_cast<size_t>(after - points.begin()) - 1;
    if (m_interpolation == 1 && i + 1 < points.size()) {
        const TrackSamplePoint& a = points[i];
        const TrackSamplePoint& b = points[i + 1];
        const float g = b.time == a.time ? 0.0f : (time - a.time) / (b.time - a.time);
        out = a.value * (1.0f - g) + b.value * g;
    } else {
        out = points[i].value;
    }
    return true;
}

bool CSequenceParameterTrack::IntegrateChannel(int32_t row, float from, float to, float& out) {
    if (!IsEnabled() || KeyframeCount() == 0 || m_rows.empty()) return false;
    if (row < 0 || row >= static_cast<int32_t>(m_rows.size()) || m_rows[static_cast<size_t>(row)].empty()) return false;
    const std::vector<TrackSamplePoint>& points = m_rows[static_cast<size_t>(row)];
    if (to - from <= 0.0f) {
        out = 0.0f;
        return true;
    }
    if (points.size() == 1) {
        out = points[0].value * (to - from);
        return true;
    }
    double sum = 0.0;
    auto overlap = [&](double s, double e) { return std::max(0.0, std::min<double>(e, to) - std::max<double>(s, from)); };
    sum += points.front().value * overlap(-1e300, points.front().time);
    sum += points.back().value * overlap(points.back().time, 1e300);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const TrackSamplePoint& a = points[i];
        const TrackSamplePoint& b = points[i + 1];
        const double s = std::max<double>(a.time, from);
        const double e = std::min<double>(b.time, to);
        if (e <= s) continue;
        if (m_interpolation == 1 && b.time > a.time) {
            const double slope = (static_cast<double>(b.value) - a.value) / (static_cast<double>(b.time) - a.time);
            sum += a.value * (e - s) + slope * ((e - a.time) * (e - a.time) - (s - a.time) * (s - a.time)) / 2.0;
        } else {
            sum += a.value * (e - s);
        }
    }
    out = static_cast<float>(std::max(0.0, sum));
    return true;
}

bool CSequenceRealTrack::Evaluate(int32_t row, float time, float sequenceLength, float& out) {
    if (!IsEnabled() || KeyframeCount() == 0) return false;
    return EvaluateChannel(row, time, sequenceLength, out);
}

bool CSequenceColorTrack::Evaluate(float time, float sequenceLength, uint32_t& out) {
    if (!IsEnabled() || KeyframeCount() == 0) return false;
    uint32_t bytes[4];
    for (int32_t row = 0; row < 4; ++row) {
        float value = 1.0f;
        if (!EvaluateChannel(row, time, sequenceLength, value)) return false;
        bytes[row] = std::min<uint32_t>(Sequence_FloatLowBits(static_cast<double>(value * 255.0f)), 255u);
    }
    out = bytes[0] << 24 | bytes[3] << 16 | bytes[2] << 8 | bytes[1];
    return true;
}

float SequenceTrack_GetFrameAt(CSequenceBaseTrack* track, float time) {
    if (track == nullptr || track->m_type != TRACK_TYPE_SPRITEFRAMES) return -1.0f;
    auto& store = static_cast<CSequenceSpriteFramesTrack*>(track)->m_store;
    CKeyframeBase* found = nullptr;
    CKeyframeBase* next = nullptr;
    store.GetKeyframeAndNextAtTime(time, found, next);
    auto imageOf = [](CKeyframeBase* keyframe) -> const CSpriteFramesTrackKey* {
        return keyframe == nullptr ? nullptr : static_cast<const CSpriteFramesTrackKey*>(keyframe->FirstKey());
    };
    const CSpriteFramesTrackKey* active = imageOf(found);
    const CSpriteFramesTrackKey* following = imageOf(next);
    if (active == nullptr) return following != nullptr ? static_cast<float>(following->m_imageIndex) : -1.0f;
    const float i0 = static_cast<float>(active->m_imageIndex);
    if (following != nullptr) {
        return i0 + (time - found->m_frame) / (next->m_frame - found->m_frame) *
                        (static_cast<float>(following->m_imageIndex) - i0);
    }
    float length = found->m_length;
    if (found->m_frame + length == found->m_frame) length += 1.0f;
    return i0 + (time - found->m_frame) / length;
}
