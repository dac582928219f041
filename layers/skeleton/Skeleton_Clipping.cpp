// The triangle clipper and bounding-box collections.
#include <algorithm>
#include <cfloat>

#include "layers/skeleton/Skeleton.h"

namespace skel {
namespace {
float SkeletonClip_Cross(float ax, float ay, float bx, float by, float px, float py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// One polygon vertex with its uv, carried through the clip.
struct SkeletonClipVertex {
  float x, y, u, v;
};

SkeletonClipVertex SkeletonClip_Lerp(const SkeletonClipVertex& a, const SkeletonClipVertex& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
}

// Clips a convex polygon by every edge of the counter-clockwise clip polygon (Sutherland-Hodgman).
std::vector<SkeletonClipVertex> SkeletonClip_Polygon(std::vector<SkeletonClipVertex> input, const std::vector<float>& clip) {
  const size_t n = clip.size() / 2;
  for (size_t e = 0; e < n && !input.empty(); ++e) {
    const float ax = clip[e * 2], ay = clip[e * 2 + 1];
    const float bx = clip[((e + 1) % n) * 2], by = clip[((e + 1) % n) * 2 + 1];
    std::vector<SkeletonClipVertex> output;
    for (size_t i = 0; i < input.size(); ++i) {
      const SkeletonClipVertex& p = input[i];
      const SkeletonClipVertex& q = input[(i + 1) % input.size()];
      const float dp = SkeletonClip_Cross(ax, ay, bx, by, p.x, p.y);
      const float dq = SkeletonClip_Cross(ax, ay, bx, by, q.x, q.y);
      if (dp >= 0) output.push_back(p);
      if ((dp >= 0) != (dq >= 0)) output.push_back(SkeletonClip_Lerp(p, q, dp / (dp - dq)));
    }
    input = std::move(output);
  }
  return input;
}

float SkeletonClip_SignedArea(const std::vector<float>& polygon) {
  float area = 0;
  const size_t n = polygon.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    area += polygon[i * 2] * polygon[j * 2 + 1] - polygon[j * 2] * polygon[i * 2 + 1];
  }
  return area / 2;
}

bool SkeletonBounds_SegmentsCross(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy) {
  const float d1 = SkeletonClip_Cross(cx, cy, dx, dy, ax, ay), d2 = SkeletonClip_Cross(cx, cy, dx, dy, bx, by);
  const float d3 = SkeletonClip_Cross(ax, ay, bx, by, cx, cy), d4 = SkeletonClip_Cross(ax, ay, bx, by, dx, dy);
  return ((d1 > 0) != (d2 > 0) || d1 == 0 || d2 == 0) && ((d3 > 0) != (d4 > 0) || d3 == 0 || d4 == 0) &&
         !(d1 == 0 && d2 == 0 && d3 == 0 && d4 == 0 &&
           (std::max(ax, bx) < std::min(cx, dx) || std::max(cx, dx) < std::min(ax, bx) ||
            std::max(ay, by) < std::min(cy, dy) || std::max(cy, dy) < std::min(ay, by)));
}
}  // namespace

Clipper* Clipper_Create() { return Memory_New<Clipper>(); }
void Clipper_Dispose(Clipper* clipper) { Memory_Delete(clipper); }

void Clipper_ClipStart(Clipper* clipper, const Slot& slot, const Attachment& clip) {
  if (clipper->clip != nullptr || clip.vertices.size() < 6) return;
  clipper->clip = &clip;
  clipper->endSlot = clip.endSlot;
  Attachment_ComputeWorldVertices(clip, slot, clipper->polygon);
  if (SkeletonClip_SignedArea(clipper->polygon) < 0) {  // make it counter-clockwise
    const size_t n = clipper->polygon.size() / 2;
    for (size_t i = 0; i < n / 2; ++i) {
      std::swap(clipper->polygon[i * 2], clipper->polygon[(n - 1 - i) * 2]);
      std::swap(clipper->polygon[i * 2 + 1], clipper->polygon[(n - 1 - i) * 2 + 1]);
    }
  }
}
void Clipper_ClipEnd(Clipper* clipper, const Slot& slot) {
  if (clipper->clip != nullptr && clipper->endSlot == slot.data->index) Clipper_ClipEnd(clipper);
}
void Clipper_ClipEnd(Clipper* clipper) {
  clipper->clip = nullptr;
  clipper->polygon.clear();
}
bool Clipper_IsClipping(const Clipper* clipper) { return clipper->clip != nullptr; }

void Clipper_ClipTriangles(Clipper* clipper, const float* vertices, const uint16_t* triangles, size_t triangleIndexCount,
                           const float* uvs) {
  clipper->clippedVertices.clear();
  clipper->clippedUVs.clear();
  clipper->clippedTriangles.clear();
  for (size_t t = 0; t + 2 < triangleIndexCount; t += 3) {
    std::vector<SkeletonClipVertex> triangle;
    for (size_t k = 0; k < 3; ++k) {
      const size_t i = triangles[t + k];
      triangle.push_back({vertices[i * 2], vertices[i * 2 + 1], uvs[i * 2], uvs[i * 2 + 1]});
    }
    std::vector<SkeletonClipVertex> clipped = SkeletonClip_Polygon(std::move(triangle), clipper->polygon);
    if (clipped.size() < 3) continue;
    const size_t base = clipper->clippedVertices.size() / 2;
    for (const SkeletonClipVertex& v : clipped) {
      clipper->clippedVertices.insert(clipper->clippedVertices.end(), {v.x, v.y});
      clipper->clippedUVs.insert(clipper->clippedUVs.end(), {v.u, v.v});
    }
    for (size_t k = 1; k + 1 < clipped.size(); ++k)  // a fan over the convex result
      clipper->clippedTriangles.insert(clipper->clippedTriangles.end(),
                                       {uint16_t(base), uint16_t(base + k), uint16_t(base + k + 1)});
  }
}

Bounds* Bounds_Create() { return Memory_New<Bounds>(); }
void Bounds_Dispose(Bounds* bounds) { Memory_Delete(bounds); }

void Bounds_Update(Bounds* bounds, const Skeleton* skeleton, bool updateAabb) {
  bounds->boxes.clear();
  bounds->polygons.clear();
  for (const Slot& slot : skeleton->slots) {
    const Attachment* attachment = slot.attachment;
    if (attachment == nullptr || attachment->type != AttachmentType::BoundingBox) continue;
    bounds->boxes.push_back(attachment);
    bounds->polygons.emplace_back();
    Attachment_ComputeWorldVertices(*attachment, slot, bounds->polygons.back());
  }
  if (!updateAabb) return;
  float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
  for (const auto& polygon : bounds->polygons)
    for (size_t i = 0; i + 1 < polygon.size(); i += 2) {
      minX = std::min(minX, polygon[i]), maxX = std::max(maxX, polygon[i]);
      minY = std::min(minY, polygon[i + 1]), maxY = std::max(maxY, polygon[i + 1]);
    }
  if (bounds->polygons.empty()) minX = minY = maxX = maxY = 0;
  bounds->minX = minX, bounds->minY = minY, bounds->maxX = maxX, bounds->maxY = maxY;
}

bool Polygon_ContainsPoint(const std::vector<float>& polygon, float x, float y) {
  const size_t n = polygon.size() / 2;
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const float xi = polygon[i * 2], yi = polygon[i * 2 + 1], xj = polygon[j * 2], yj = polygon[j * 2 + 1];
    if (((yi < y && yj >= y) || (yj < y && yi >= y)) && xi + (y - yi) / (yj - yi) * (xj - xi) < x) inside = !inside;
  }
  return inside;
}
bool Polygon_IntersectsSegment(const std::vector<float>& polygon, float x1, float y1, float x2, float y2) {
  const size_t n = polygon.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    if (SkeletonBounds_SegmentsCross(x1, y1, x2, y2, polygon[i * 2], polygon[i * 2 + 1], polygon[j * 2], polygon[j * 2 + 1]))
      return true;
  }
  return false;
}
bool Bounds_ContainsPoint(const Bounds* bounds, float x, float y) {
  for (const auto& polygon : bounds->polygons)
    if (Polygon_ContainsPoint(polygon, x, y)) return true;
  return false;
}
bool Bounds_IntersectsSegment(const Bounds* bounds, float x1, float y1, float x2, float y2) {
  for (const auto& polygon : bounds->polygons)
    if (Polygon_IntersectsSegment(polygon, x1, y1, x2, y2)) return true;
  return false;
}

}  // namespace skel
