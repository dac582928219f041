// Keyframe stores: insertion and the searches over keyframe spans.
#include "Files/Animation/Sequence_Keyframes.h"

#include <algorithm>
#include <cfloat>

#include "Files/Animation/AnimCurve_Main.h"

CCurveKeyBase::CCurveKeyBase() = default;

CCurveKeyBase::~CCurveKeyBase() { delete m_embeddedCurve; }

CAnimCurve* CCurveKeyBase::Curve() const {
    if (m_embeddedCurve != nullptr) return m_embeddedCurve;
    return AnimCurve_Get(m_curveIndex);
}

void CCurveKeyBase::ClearCurve() {
    delete m_embeddedCurve;
    m_embeddedCurve = nullptr;
    m_curveIndex = -1;
}

namespace {

struct KeyStampScan {
    int32_t since;
    int32_t newest;
};

void RaiseToChangedKey(CTrackKeyBase* key, void* context) {
    auto* scan = static_cast<KeyStampScan*>(context);
    if (key->HasChangedSince(scan->since)) scan->newest = std::max(scan->newest, key->m_modified);
}

}  // namespace

void CKeyframeBase::UpdateChangeStamp() {
    KeyStampScan scan{m_modified, m_modified};
    VisitKeys(RaiseToChangedKey, &scan);
    m_modified = scan.newest;
}

void IKeyframeStore::UpdateChangeStamp() {
    int32_t newest = m_modified;
    for (const auto& keyframe : m_keyframes) {
        if (keyframe->HasChangedSince(m_modified)) newest = std::max(newest, keyframe->m_modified);
    }
    m_modified = newest;
}

bool IKeyframeStore::InsertKeyframe(std::unique_ptr<CKeyframeBase> keyframe) {
    auto at = std::upper_bound(m_keyframes.begin(), m_keyframes.end(), keyframe->m_frame,
                               [](float frame, const std::unique_ptr<CKeyframeBase>& k) { return k->m_frame > frame; });
    m_keyframes.insert(at, std::move(keyframe));
    return true;
}

// End of a keyframe's span: frame + length, or for a stretched keyframe the next keyframe's
// frame (the greatest float for the last one).
float IKeyframeStore::SpanEnd(int32_t index) const {
    const CKeyframeBase* keyframe = m_keyframes[static_cast<size_t>(index)].get();
    if (!keyframe->m_stretch) return keyframe->m_frame + keyframe->m_length;
    if (index + 1 < GetKeyframeCount()) return m_keyframes[static_cast<size_t>(index) + 1]->m_frame;
    return FLT_MAX;
}

namespace {

// The binary search shared by the keyframe lookups: stops at a keyframe whose span holds the
// time, else narrows towards the last keyframe starting at or before it.
template <typename InSpan>
int32_t KeyframeSearchAtTime(const std::vector<std::unique_ptr<CKeyframeBase>>& keyframes, float time,
                             InSpan inSpan) {
    const int32_t count = static_cast<int32_t>(keyframes.size());
    int32_t lo = 0, hi = count, mid = count / 2;
    if (mid != 0) {
        do {
            if (inSpan(mid)) return mid;
            if (time < keyframes[static_cast<size_t>(mid)]->m_frame) {
                hi = mid;
            } else {
                lo = mid;
            }
            mid = (lo + hi) / 2;
        } while (mid != lo);
    }
    return mid;
}

}  // namespace

int32_t IKeyframeStore::GetKeyframeIndexAtTime(float time, float endTime) const {
    const int32_t count = GetKeyframeCount();
    if (count == 0) return -1;
    auto inSpan = [&](int32_t i) { return time >= m_keyframes[static_cast<size_t>(i)]->m_frame && time < SpanEnd(i); };
    const int32_t mid = KeyframeSearchAtTime(m_keyframes, time, inSpan);
    if (inSpan(mid)) return mid;
    if (mid == count - 1 && time == endTime && time == SpanEnd(mid)) return mid;
    return -1;
}

void IKeyframeStore::GetKeyframeAndNextAtTime(float time, CKeyframeBase*& found, CKeyframeBase*& next) const {
    const int32_t count = GetKeyframeCount();
    if (count == 0) return;
    auto inSpan = [&](int32_t i) { return time >= m_keyframes[static_cast<size_t>(i)]->m_frame && time < SpanEnd(i); };
    const int32_t mid = KeyframeSearchAtTime(m_keyframes, time, inSpan);
    if (!inSpan(mid)) return;
    found = m_keyframes[static_cast<size_t>(mid)].get();
    if (mid + 1 < count) next = m_keyframes[static_cast<size_t>(mid) + 1].get();
}

float IKeyframeStore::GetKeyframeLength(int32_t index, float sequenceLength) const {
    if (index < 0 || index >= GetKeyframeCount()) return 0.0f;
    const CKeyframeBase* keyframe = m_keyframes[static_cast<size_t>(index)].get();
    if (!keyframe->m_stretch) return keyframe->m_length;
    const float end = index + 1 < GetKeyframeCount() ? m_keyframes[static_cast<size_t>(index) + 1]->m_frame : sequenceLength;
    return end - keyframe->m_frame - 1.0f;
}

bool IKeyframeStore::GetKeyframeIndexRange(float from, float to, int32_t& first, int32_t& last, float direction,
                                           bool inclusiveAtEnds, float sequenceLength) const {
    const int32_t count = GetKeyframeCount();
    if (count == 0) return false;
    const float lower = std::min(from, to);
    const float upper = std::max(from, to);
    bool lowerIncluded, upperIncluded;
    if (direction > 0.0f) {
        lowerIncluded = true;
        upperIncluded = inclusiveAtEnds && upper == sequenceLength;
    } else {
        upperIncluded = true;
        lowerIncluded = inclusiveAtEnds && lower == 0.0f;
    }
    auto frameAt = [&](int32_t i) { return m_keyframes[static_cast<size_t>(i)]->m_frame; };
    auto plainEnd = [&](int32_t i) { return frameAt(i) + m_keyframes[static_cast<size_t>(i)]->m_length; };
    auto endsBeforeLower = [&](float end) { return end < lower || (end == lower && !lowerIncluded); };
    auto startsBeforeUpper = [&](float frame) { return frame < upper || (frame == upper && upperIncluded); };

    if (!startsBeforeUpper(frameAt(0))) return false;
    if (!m_keyframes.back()->m_stretch && endsBeforeLower(plainEnd(count - 1))) return false;

    int32_t lo = 0, hi = count, mid = count / 2;
    if (mid != 0) {
        do {
            if (frameAt(mid) > lower) {
                hi = mid;
            } else {
                lo = mid;
            }
            mid = (lo + hi) / 2;
        } while (mid != lo);
    }
    int32_t g = mid;
    if (endsBeforeLower(plainEnd(g))) ++g;

    lo = 0;
    hi = count;
    mid = count / 2;
    if (mid != 0) {
        do {
            if (!startsBeforeUpper(frameAt(mid))) {
                hi = mid;
            } else {
                lo = mid;
            }
            mid = (lo + hi) / 2;
        } while (mid != lo);
    }
    const int32_t f = mid;
    if (f < g) return false;
    if (from <= to) {
        first = g;
        last = f;
    } else {
        first = f;
        last = g;
    }
    return true;
}

bool IKeyframeStore::GetKeyframeIndexRanges(int32_t playbackMode, float stepReciprocal, float sequenceLength,
                                            float from, float to, float direction, KeyframeRanges& ranges,
                                            bool inclusiveAtEnds, bool headWrapped) const {
    ranges = KeyframeRanges{};
    const float stepDistance = stepReciprocal > 0.0f ? 1.0f / stepReciprocal : 0.0f;
    auto single = [&](float a, float b, float dir, bool inclusive, float length) {
        return GetKeyframeIndexRange(a, b, ranges.first[0], ranges.last[0], dir, inclusive, length);
    };
    auto pair = [&](bool skipFirst, float firstTo, float firstDirection, bool firstInclusive, float firstLength,
                    float secondFrom) {
        bool firstFound = false;
        if (!skipFirst) {
            firstFound = GetKeyframeIndexRange(from, firstTo, ranges.first[0], ranges.last[0], firstDirection,
                                               firstInclusive, firstLength);
            if (!firstFound) ranges.first[0] = ranges.last[0] = -1;
        }
        const bool secondFound = GetKeyframeIndexRange(secondFrom, to, ranges.first[1], ranges.last[1], direction,
                                                       inclusiveAtEnds, sequenceLength);
        if (!secondFound) ranges.first[1] = ranges.last[1] = -1;
        return secondFound || firstFound;
    };
    switch (playbackMode) {
        case 0:
            return single(from, to, direction, inclusiveAtEnds, sequenceLength);
        case 1:
            if (direction > 0.0f) {
                if (!headWrapped && from <= to) return single(from, to, direction, inclusiveAtEnds, sequenceLength);
                return pair(inclusiveAtEnds && from == sequenceLength, sequenceLength, direction, inclusiveAtEnds,
                            sequenceLength, 0.0f);
            }
            if (!headWrapped && from >= to) return single(from, to, direction, inclusiveAtEnds, sequenceLength);
            return pair(inclusiveAtEnds && from == 0.0f, 0.0f, direction, inclusiveAtEnds, sequenceLength,
                        sequenceLength);
        case 2: {
            const float d = 0.99f * stepDistance;
            if (direction > 0.0f) {
                if (!headWrapped && from <= to && d <= to - from) return single(from, to, direction, false, -1.0f);
                return pair(inclusiveAtEnds && from <= 0.0f, 0.0f, -direction, false, -1.0f, 0.0f);
            }
            if (!headWrapped && from >= to && d <= from - to) return single(from, to, direction, false, -1.0f);
            return pair(inclusiveAtEnds && from >= sequenceLength, sequenceLength, -direction, false, -1.0f,
                        sequenceLength);
        }
        default:
            return false;
    }
}
