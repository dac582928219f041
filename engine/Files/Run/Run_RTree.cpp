// The R-tree of the spatial index.
#include "Files/Run/Run_RTree.h"

#include <algorithm>

namespace {

// Widths and heights in 64 bits: boxes made from huge or failed conversions must not overflow.
float RTreeArea(const SpatialRect& r) {
    const int64_t width = static_cast<int64_t>(r.right) - r.left;
    const int64_t height = static_cast<int64_t>(r.bottom) - r.top;
    return static_cast<float>(width) * static_cast<float>(height);
}

SpatialRect RTreeUnion(const SpatialRect& a, const SpatialRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool RTreeOverlaps(const SpatialRect& a, const SpatialRect& b) {
    return a.right >= b.left && b.right >= a.left && a.bottom >= b.top && b.bottom >= a.top;
}

// Whether the segment (taken left to right, x0 <= x1) may cross the rectangle: it must reach
// the rectangle's columns and rows, and over the columns it must not lie wholly above or below.
bool RTreeSegmentVisits(const SpatialRect& r, double x0, double y0, double x1, double y1) {
    const double left = r.left;
    const double right = r.right;
    const double top = r.top;
    const double belowBottom = static_cast<double>(r.bottom) + 1.0;
    if (x0 >= right + 1.0 || x1 < left || std::min(y0, y1) >= belowBottom ||
        top > std::max(y0, y1)) {
        return false;
    }
    const double ya = x0 < left ? y0 + (y1 - y0) * (left - x0) / (x1 - x0) : y0;
    double yb = y1;
    if (x1 > right) {
        const double run = x1 - std::max(x0, left);
        yb = run != 0.0 ? y1 + (y1 - ya) * (right - x1) / run : ya;
    }
    if (ya < top && yb < top) return false;
    return !(ya >= belowBottom && yb >= belowBottom);
}

}  // namespace

RTree::RTree(int32_t nodesPerBlock) : m_nodesPerBlock(std::max(nodesPerBlock, 1)) {
    m_root = AllocNode(0);
}

RTree::~RTree() = default;

RTree::Node* RTree::AllocNode(int32_t level) {
    Node* node = nullptr;
    if (m_freeList != nullptr) {
        node = m_freeList;
        m_freeList = node->entries[0].child;
    } else {
        if (m_blocks.empty() || m_fill == m_nodesPerBlock) {
            m_blocks.push_back(std::make_unique<Node[]>(static_cast<size_t>(m_nodesPerBlock)));
            m_fill = 0;
        }
        node = &m_blocks.back()[static_cast<size_t>(m_fill++)];
    }
    node->count = 0;
    node->level = level;
    return node;
}

void RTree::FreeNode(Node* node) {
    node->count = 0;
    node->entries[0].child = m_freeList;
    m_freeList = node;
}

SpatialRect RTree::GetCover(const Node* node) {
    if (node->count == 0) return {0, 0, 0, 0};
    SpatialRect cover = node->entries[0].rect;
    for (int32_t i = 1; i < node->count; ++i) cover = RTreeUnion(cover, node->entries[i].rect);
    return cover;
}

void RTree::Insert(const SpatialRect& rect, CInstance* instance) {
    InsertAtLevel({rect, nullptr, instance}, 0);
}

void RTree::InsertAtLevel(const Entry& entry, int32_t level) {
    Node* split = InsertAt(m_root, entry, level);
    if (split == nullptr) return;
    Node* root = AllocNode(m_root->level + 1);
    root->entries[0] = {GetCover(m_root), m_root, nullptr};
    root->entries[1] = {GetCover(split), split, nullptr};
    root->count = 2;
    m_root = root;
}

RTree::Node* RTree::InsertAt(Node* node, const Entry& entry, int32_t level) {
    if (node->level <= level) return AddEntry(node, entry);
    // The entry needing the least growth, then the smaller, then the first.
    int32_t best = 0;
    float bestGrowth = 0.0f;
    float bestArea = 0.0f;
    for (int32_t i = 0; i < node->count; ++i) {
        const float area = RTreeArea(node->entries[i].rect);
        const float growth = RTreeArea(RTreeUnion(node->entries[i].rect, entry.rect)) - area;
        if (i == 0 || growth < bestGrowth || (growth == bestGrowth && area < bestArea)) {
            best = i;
            bestGrowth = growth;
            bestArea = area;
        }
    }
    Entry& chosen = node->entries[best];
    Node* split = InsertAt(chosen.child, entry, level);
    if (split == nullptr) {
        chosen.rect = RTreeUnion(chosen.rect, entry.rect);
        return nullptr;
    }
    chosen.rect = GetCover(chosen.child);
    return AddEntry(node, {GetCover(split), split, nullptr});
}

RTree::Node* RTree::AddEntry(Node* node, const Entry& entry) {
    if (node->count < kMaxEntries) {
        node->entries[node->count++] = entry;
        return nullptr;
    }
    return Split(node, entry);
}

// The quadratic split of the node's entries plus one: the pair that would waste the most area
// together seeds two groups, then the entry with the strongest preference joins its group
// until one group is so full that the rest must go to the other.
RTree::Node* RTree::Split(Node* node, const Entry& extra) {
    constexpr int32_t kAll = kMaxEntries + 1;
    constexpr int32_t kGroupLimit = kAll - kMinEntries;
    Entry all[kAll];
    std::copy(node->entries, node->entries + kMaxEntries, all);
    all[kMaxEntries] = extra;

    float area[kAll];
    SpatialRect cover = all[0].rect;
    for (int32_t i = 0; i < kAll; ++i) {
        area[i] = RTreeArea(all[i].rect);
        cover = RTreeUnion(cover, all[i].rect);
    }
    int32_t seed0 = 0;
    int32_t seed1 = 1;
    float worst = -RTreeArea(cover) - 1.0f;
    for (int32_t i = 0; i < kAll; ++i) {
        for (int32_t j = i + 1; j < kAll; ++j) {
            const float waste = RTreeArea(RTreeUnion(all[i].rect, all[j].rect)) - area[i] - area[j];
            if (waste > worst) {
                worst = waste;
                seed0 = i;
                seed1 = j;
            }
        }
    }

    int32_t group[kAll];
    std::fill(group, group + kAll, -1);
    SpatialRect groupCover[2] = {all[seed0].rect, all[seed1].rect};
    float groupArea[2] = {area[seed0], area[seed1]};
    int32_t groupCount[2] = {1, 1};
    group[seed0] = 0;
    group[seed1] = 1;
    int32_t assigned = 2;
    while (assigned < kAll && groupCount[0] < kGroupLimit && groupCount[1] < kGroupLimit) {
        int32_t chosen = -1;
        int32_t chosenGroup = 0;
        float bestDiff = -1.0f;
        for (int32_t k = 0; k < kAll; ++k) {
            if (group[k] >= 0) continue;
            const float growth0 = RTreeArea(RTreeUnion(groupCover[0], all[k].rect)) - groupArea[0];
            const float growth1 = RTreeArea(RTreeUnion(groupCover[1], all[k].rect)) - groupArea[1];
            float diff = growth1 - growth0;
            int32_t prefers = 0;
            if (diff < 0) {
                prefers = 1;
                diff = -diff;
            }
            const bool later = diff == bestDiff && groupCount[prefers] < groupCount[chosenGroup];
            if (chosen < 0 || diff > bestDiff || later) {
                chosen = k;
                chosenGroup = prefers;
                bestDiff = diff;
            }
        }
        group[chosen] = chosenGroup;
        groupCover[chosenGroup] = RTreeUnion(groupCover[chosenGroup], all[chosen].rect);
        groupArea[chosenGroup] = RTreeArea(groupCover[chosenGroup]);
        ++groupCount[chosenGroup];
        ++assigned;
    }
    const int32_t rest = groupCount[0] >= kGroupLimit ? 1 : 0;
    for (int32_t k = 0; k < kAll; ++k) {
        if (group[k] < 0) group[k] = rest;
    }

    Node* sibling = AllocNode(node->level);
    node->count = 0;
    for (int32_t k = 0; k < kAll; ++k) {
        Node* into = group[k] == 0 ? node : sibling;
        into->entries[into->count++] = all[k];
    }
    return sibling;
}

bool RTree::Remove(const SpatialRect& rect, CInstance* instance) {
    std::vector<Node*> eliminated;
    if (!RemoveFrom(m_root, rect, instance, eliminated)) return true;
    for (Node* node : eliminated) {
        for (int32_t i = 0; i < node->count; ++i) InsertAtLevel(node->entries[i], node->level);
        FreeNode(node);
    }
    if (m_root->level > 0 && m_root->count == 1) {
        Node* old = m_root;
        m_root = old->entries[0].child;
        FreeNode(old);
    }
    return false;
}

bool RTree::RemoveFrom(Node* node, const SpatialRect& rect, CInstance* instance,
                       std::vector<Node*>& eliminated) {
    if (node->level == 0) {
        for (int32_t i = 0; i < node->count; ++i) {
            if (node->entries[i].instance != instance) continue;
            node->entries[i] = node->entries[--node->count];
            return true;
        }
        return false;
    }
    for (int32_t i = 0; i < node->count; ++i) {
        Entry& entry = node->entries[i];
        if (!RTreeOverlaps(entry.rect, rect)) continue;
        Node* child = entry.child;
        if (!RemoveFrom(child, rect, instance, eliminated)) continue;
        if (child->count < kMinEntries) {
            eliminated.push_back(child);
            node->entries[i] = node->entries[--node->count];
        } else {
            entry.rect = GetCover(child);
        }
        return true;
    }
    return false;
}

// Depth-first through the entries `visits` accepts, in node order; false when the callback
// ended the search.
template <typename Visits>
bool RTree::Walk(const Node* node, const Visits& visits, SpatialSearchCallback callback,
                 void* context, int32_t& found) const {
    for (int32_t i = 0; i < node->count; ++i) {
        const Entry& entry = node->entries[i];
        if (!visits(entry.rect)) continue;
        if (node->level > 0) {
            if (!Walk(entry.child, visits, callback, context, found)) return false;
            continue;
        }
        ++found;
        if (!callback(entry.instance, context)) return false;
    }
    return true;
}

int32_t RTree::Search(const SpatialRect& rect, SpatialSearchCallback callback,
                      void* context) const {
    int32_t found = 0;
    Walk(m_root, [&rect](const SpatialRect& r) { return RTreeOverlaps(r, rect); }, callback,
         context, found);
    return found;
}

int32_t RTree::SearchSegment(double x0, double y0, double x1, double y1,
                             SpatialSearchCallback callback, void* context) const {
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    int32_t found = 0;
    Walk(m_root,
         [=](const SpatialRect& r) { return RTreeSegmentVisits(r, x0, y0, x1, y1); },
         callback, context, found);
    return found;
}

ISpatialTree* RTree_MakeInstanceIndex() { return new RTree(1024); }
