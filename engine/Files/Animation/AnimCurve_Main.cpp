// Animation curves: sampling, evaluation and the curve table.
#include "Files/Animation/AnimCurve_Main.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "Files/Support/Support_Console.h"

// ---- Sampling ----

int32_t CAnimCurveChannel::NewestPointStamp() const {
    int32_t newest = m_modified;
    for (const auto& point : m_points) newest = std::max(newest, point->m_modified);
    return newest;
}

bool CAnimCurveChannel::NeedsResample() {
    if (m_samples.empty()) return true;
    if (m_checked >= Sequence_ChangeCounter()) return false;
    bool changed = false;
    for (const auto& point : m_points) {
        if (point->HasChangedSince(m_modified)) changed = true;
    }
    m_checked = Sequence_ChangeCounter();
    return changed;
}

void CAnimCurveChannel::UpdateChangeStamp() {
    bool changed = false;
    for (const auto& point : m_points) {
        if (point->HasChangedSince(m_modified)) changed = true;
    }
    if (!changed) return;
    BuildSamples();
}

void CAnimCurveChannel::BuildSamples() {
    m_samples.clear();
    switch (m_type) {
        case ANIMCURVE_TYPE_SMOOTH:
            BuildCatmullRom();
            break;
        case ANIMCURVE_TYPE_BEZIER:
            BuildBezier();
            break;
        default:
            for (const auto& point : m_points) m_samples.push_back({point->m_position, point->m_value});
            break;
    }
    m_modified = NewestPointStamp();
}

void CAnimCurveChannel::BuildBezier() {
    if (m_points.size() < 2) {
        Console_Debug().Output("Cannot evaluate bezier animation curve, a minimum of 2 points is required\n");
        return;
    }
    if (m_iterations > 0) {
        const int32_t steps = 2 * m_iterations;
        const float step = 1.0f / static_cast<float>(steps);
        for (size_t i = 0; i + 1 < m_points.size(); ++i) {
            const CCurvePoint& p0 = *m_points[i];
            const CCurvePoint& p1 = *m_points[i + 1];
            for (int32_t j = 0; j < steps; ++j) {
                const float t = static_cast<float>(j) * step;
                const float u = 1.0f - t;
                const float a = u * u * u, b = 3.0f * u * u * t, c = 3.0f * u * t * t, d = t * t * t;
                const float x = a * p0.m_position + b * (p0.m_position + p0.m_outX) + c * (p1.m_position + p1.m_inX) +
                                d * p1.m_position;
                const float y = a * p0.m_value + b * (p0.m_value + p0.m_outY) + c * (p1.m_value + p1.m_inY) +
                                d * p1.m_value;
                m_samples.push_back({x, y});
            }
        }
    }
    m_samples.push_back({m_points.back()->m_position, m_points.back()->m_value});
}

namespace {

struct CatmullPoint {
    double x;
    double y;
};

double CatmullKnotInterval(const CatmullPoint& a, const CatmullPoint& b) {
    double squared = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
    if (squared == 0.0) squared = 0.0001;
    return std::pow(std::sqrt(squared), 0.5);
}

CatmullPoint CatmullBlend(double wa, const CatmullPoint& a, double wb, const CatmullPoint& b, double divisor) {
    return {(wa * a.x + wb * b.x) / divisor, (wa * a.y + wb * b.y) / divisor};
}

}  // namespace

void CAnimCurveChannel::BuildCatmullRom() {
    if (m_points.size() < 2) {
        Console_Debug().Output("Cannot evaluate catmull-rom animation curve, a minimum of 2 points is required\n");
        return;
    }
    float lowest = FLT_MAX, highest = -FLT_MAX;
    for (const auto& point : m_points) {
        lowest = std::min(lowest, point->m_value);
        highest = std::max(highest, point->m_value);
    }
    float range = highest - lowest;
    if (!(range > 1.0f)) range = 1.0f;
    std::vector<CatmullPoint> padded;
    padded.reserve(m_points.size() + 2);
    for (const auto& point : m_points) {
        padded.push_back({point->m_position, (point->m_value - lowest) / range});
    }
    padded.insert(padded.begin(), padded.front());
    padded.push_back(padded.back());

    const int32_t iterations = m_iterations;
    for (size_t i = 0; i + 1 < m_points.size(); ++i) {
        const CatmullPoint &p0 = padded[i], &p1 = padded[i + 1], &p2 = padded[i + 2], &p3 = padded[i + 3];
        const double t1 = CatmullKnotInterval(p0, p1);
        const double t2 = t1 + CatmullKnotInterval(p1, p2);
        const double t3 = t2 + CatmullKnotInterval(p2, p3);
        float previousX = static_cast<float>(p1.x);
        for (int32_t j = 0; j < iterations; ++j) {
            const double t = t1 + j * (t2 - t1) / iterations;
            const CatmullPoint a1 = CatmullBlend(t1 - t, p0, t, p1, t1);
            const CatmullPoint a2 = CatmullBlend(t2 - t, p1, t - t1, p2, t2 - t1);
            const CatmullPoint a3 = CatmullBlend(t3 - t, p2, t - t2, p3, t3 - t2);
            const CatmullPoint b1 = CatmullBlend(t2 - t, a1, t, a2, t2);
            const CatmullPoint b2 = CatmullBlend(t3 - t, a2, t - t1, a3, t3 - t1);
            const CatmullPoint c = CatmullBlend(t2 - t, b1, t - t1, b2, t2 - t1);
            const float x = std::min(std::max(static_cast<float>(c.x), previousX), static_cast<float>(p2.x));
            previousX = x;
            m_samples.push_back({x, static_cast<float>(c.y * range + lowest)});
        }
    }
    m_samples.push_back({m_points.back()->m_position, m_points.back()->m_value});
}

float CAnimCurveChannel::Evaluate(float position) {
    // BuildSamples leaves the channel's stamp at its newest point's, so a point changed later
    // (whose stamp is then newer) is seen; a stamp set to the counter itself would equal the
    // next change's stamp and hide it.
    if (NeedsResample()) BuildSamples();
    const int32_t count = static_cast<int32_t>(m_samples.size());
    if (count == 0) return 0.0f;
    if (count == 1) return m_samples[0].y;
    position = std::clamp(position, 0.0f, 1.0f);
    int32_t lo = 0, hi = count - 1, mid = hi / 2;
    if (mid != 0) {
        do {
            if (m_samples[static_cast<size_t>(mid)].x > position) {
                hi = mid;
            } else {
                lo = mid;
            }
            mid = (lo + hi) / 2;
        } while (mid != lo);
    }
    const CurveSample& a = m_samples[static_cast<size_t>(mid)];
    const CurveSample& b = m_samples[static_cast<size_t>(mid) + 1];
    if (a.x == b.x) return a.y;
    return a.y + (position - a.x) / (b.x - a.x) * (b.y - a.y);
}

void CAnimCurve::UpdateChangeStamp() {
    int32_t newest = m_modified;
    for (const auto& channel : m_channels) {
        if (channel->HasChangedSince(m_modified)) newest = std::max(newest, channel->m_modified);
    }
    m_modified = newest;
}

void CAnimCurve::AppendChannelSamples(int32_t channel, std::vector<CurveSample>& out, float xOffset, float xScale,
                                      float yScale) {
    if (channel < 0 || channel >= static_cast<int32_t>(m_channels.size())) return;
    CAnimCurveChannel& source = *m_channels[static_cast<size_t>(channel)];
    if (source.NeedsResample()) source.BuildSamples();
    for (const CurveSample& sample : source.m_samples) {
        out.push_back({sample.x * xScale + xOffset, sample.y * yScale});
    }
}

// ---- The curve table ----

namespace {
std::vector<CAnimCurve*> g_animCurveTable;
int32_t g_animCurveUsed = 0;
}  // namespace

CAnimCurve* AnimCurve_Create() {
    auto* curve = new CAnimCurve();
    if (g_animCurveUsed == static_cast<int32_t>(g_animCurveTable.size())) {
        g_animCurveTable.resize(g_animCurveTable.empty() ? 1 : g_animCurveTable.size() * 2, nullptr);
    }
    for (size_t i = 0; i < g_animCurveTable.size(); ++i) {
        if (g_animCurveTable[i] == nullptr) {
            g_animCurveTable[i] = curve;
            curve->m_index = static_cast<int32_t>(i);
            ++g_animCurveUsed;
            return curve;
        }
    }
    delete curve;
    return nullptr;
}

CAnimCurve* AnimCurve_Get(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(g_animCurveTable.size())) return nullptr;
    return g_animCurveTable[static_cast<size_t>(index)];
}

bool AnimCurve_Exists(int32_t index) { return AnimCurve_Get(index) != nullptr; }

bool AnimCurve_IsInTable(const CAnimCurve* curve) {
    return curve != nullptr && std::find(g_animCurveTable.begin(), g_animCurveTable.end(), curve) != g_animCurveTable.end();
}

CAnimCurve* AnimCurve_Find(const char* name) {
    if (name == nullptr) return nullptr;
    for (CAnimCurve* curve : g_animCurveTable) {
        if (curve != nullptr && curve->m_hasName && curve->m_name == name) return curve;
    }
    return nullptr;
}

int32_t AnimCurve_FindIndex(const char* name) {
    const CAnimCurve* curve = AnimCurve_Find(name);
    return curve == nullptr ? -1 : curve->m_index;
}

const char* AnimCurve_GetName(int32_t index) {
    const CAnimCurve* curve = AnimCurve_Get(index);
    return curve == nullptr || !curve->m_hasName ? nullptr : curve->m_name.c_str();
}

int32_t AnimCurve_TableSize() { return static_cast<int32_t>(g_animCurveTable.size()); }

void AnimCurve_Free(CAnimCurve* curve) {
    if (curve == nullptr) return;
    auto slot = std::find(g_animCurveTable.begin(), g_animCurveTable.end(), curve);
    if (slot != g_animCurveTable.end()) {
        *slot = nullptr;
        --g_animCurveUsed;
    }
    delete curve;
}

void AnimCurve_FreeAll() {
    for (CAnimCurve* curve : g_animCurveTable) delete curve;
    g_animCurveTable.clear();
    g_animCurveUsed = 0;
}
