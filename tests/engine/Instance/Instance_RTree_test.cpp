#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <set>

#include "Files/Run/Run_RTree.h"

namespace {

// The tree never looks inside an instance: distinct addresses stand for instances.
CInstance* RTreeKey(int32_t i) {
    return reinterpret_cast<CInstance*>(static_cast<uintptr_t>(16 * (i + 1)));
}

bool RTreeCollect(CInstance* instance, void* context) {
    static_cast<std::set<CInstance*>*>(context)->insert(instance);
    return true;
}

std::set<CInstance*> RTreeSearchAll(const RTree& tree, const SpatialRect& rect) {
    std::set<CInstance*> found;
    const int32_t count = tree.Search(rect, RTreeCollect, &found);
    EXPECT_EQ(count, static_cast<int32_t>(found.size()));
    return found;
}

bool RTreeRectsOverlap(const SpatialRect& a, const SpatialRect& b) {
    return a.right >= b.left && b.right >= a.left && a.bottom >= b.top && b.bottom >= a.top;
}

// Checks the node's invariants below the root: entry counts, levels and covers.
int32_t RTreeCheckSubtree(const RTree::Node* node, bool isRoot) {
    if (!isRoot) {
        EXPECT_GE(node->count, RTree::kMinEntries);
    }
    EXPECT_LE(node->count, RTree::kMaxEntries);
    int32_t leaves = node->level == 0 ? node->count : 0;
    for (int32_t i = 0; node->level > 0 && i < node->count; ++i) {
        const RTree::Node* child = node->entries[i].child;
        EXPECT_EQ(child->level, node->level - 1);
        EXPECT_EQ(node->entries[i].rect, RTree::GetCover(child));
        leaves += RTreeCheckSubtree(child, false);
    }
    return leaves;
}

}  // namespace

TEST(RTree, SevenDisjointBoxesSplitTheRootOnce) {
    RTree tree(1024);
    for (int32_t i = 0; i < 7; ++i) tree.Insert({i * 100, 0, i * 100 + 10, 10}, RTreeKey(i));
    const RTree::Node* root = tree.Root();
    ASSERT_EQ(root->level, 1);
    ASSERT_EQ(root->count, 2);
    EXPECT_GE(root->entries[0].child->count, 2);
    EXPECT_GE(root->entries[1].child->count, 2);
    EXPECT_EQ(root->entries[0].child->count + root->entries[1].child->count, 7);
    // The seeds are the two boxes farthest apart; each group gathers its own side.
    EXPECT_EQ(RTree::GetCover(root->entries[0].child).left, 0);
    EXPECT_EQ(RTree::GetCover(root->entries[1].child).right, 610);
    EXPECT_EQ(RTreeCheckSubtree(root, true), 7);
}

TEST(RTree, RemovalUnderAStaleBoxFailsAndTheRootCoverFindsIt) {
    RTree tree(4);  // small blocks: the pool grows and recycles
    for (int32_t i = 0; i < 40; ++i) tree.Insert({i * 10, i * 5, i * 10 + 8, i * 5 + 8}, RTreeKey(i));
    EXPECT_TRUE(tree.Remove({5000, 5000, 5001, 5001}, RTreeKey(3)));
    EXPECT_FALSE(tree.Remove(tree.RootCover(), RTreeKey(3)));
    EXPECT_EQ(RTreeSearchAll(tree, tree.RootCover()).count(RTreeKey(3)), 0u);
    EXPECT_EQ(RTreeCheckSubtree(tree.Root(), true), 39);
    for (int32_t i = 0; i < 40; ++i) {
        if (i == 3) continue;
        EXPECT_FALSE(tree.Remove({i * 10, i * 5, i * 10 + 8, i * 5 + 8}, RTreeKey(i)));
    }
    EXPECT_EQ(tree.Root()->level, 0);
    EXPECT_EQ(tree.Root()->count, 0);
}

TEST(RTree, SearchStopsWhenTheCallbackSaysSo) {
    RTree tree(1024);
    for (int32_t i = 0; i < 20; ++i) tree.Insert({0, 0, 10, 10}, RTreeKey(i));
    int32_t calls = 0;
    const int32_t found = tree.Search(
        {5, 5, 5, 5},
        [](CInstance*, void* context) { return ++*static_cast<int32_t*>(context) < 3; }, &calls);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(found, 3);
}

// Random inserts, moves and removals: every search finds exactly what a plain scan finds.
TEST(RTree, MatchesAPlainScanUnderRandomChanges) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int32_t> coordinate(-200, 1200);
    std::uniform_int_distribution<int32_t> size(0, 60);
    auto randomRect = [&] {
        const int32_t x = coordinate(random);
        const int32_t y = coordinate(random);
        return SpatialRect{x, y, x + size(random), y + size(random)};
    };
    RTree tree(64);
    std::map<CInstance*, SpatialRect> plain;
    for (int32_t round = 0; round < 3000; ++round) {
        const int32_t key = static_cast<int32_t>(random() % 300);
        CInstance* instance = RTreeKey(key);
        auto it = plain.find(instance);
        const uint32_t action = random() % 3;
        if (it == plain.end()) {
            plain[instance] = randomRect();
            tree.Insert(plain[instance], instance);
        } else if (action == 0) {
            EXPECT_FALSE(tree.Remove(it->second, instance));
            plain.erase(it);
        } else {
            EXPECT_FALSE(tree.Remove(it->second, instance));
            it->second = randomRect();
            tree.Insert(it->second, instance);
        }
        if (round % 50 != 0) continue;
        ASSERT_EQ(RTreeCheckSubtree(tree.Root(), true), static_cast<int32_t>(plain.size()));
        for (int32_t query = 0; query < 20; ++query) {
            const SpatialRect area = randomRect();
            std::set<CInstance*> expected;
            for (const auto& [candidate, rect] : plain) {
                if (RTreeRectsOverlap(rect, area)) expected.insert(candidate);
            }
            ASSERT_EQ(RTreeSearchAll(tree, area), expected);
        }
    }
}

// A segment search finds every box the segment crosses (a superset test against a fine walk
// along the segment), whichever way the segment runs.
TEST(RTree, SegmentSearchFindsCrossedBoxesBothWays) {
    RTree tree(1024);
    std::map<CInstance*, SpatialRect> boxes;
    int32_t key = 0;
    for (int32_t y = 0; y < 100; y += 10) {
        for (int32_t x = 0; x < 100; x += 10) {
            const SpatialRect rect{x, y, x + 4, y + 4};
            boxes[RTreeKey(key)] = rect;
            tree.Insert(rect, RTreeKey(key++));
        }
    }
    struct Segment {
        double x0, y0, x1, y1;
    };
    const Segment segments[] = {{0, 0, 99, 99}, {0, 2, 99, 2}, {3, 0, 3, 99},
                                {0, 50, 99, 10}, {12, 12, 13, 13}, {10, 10, 0, 0}};
    for (const Segment& s : segments) {
        std::set<CInstance*> forward;
        std::set<CInstance*> backward;
        tree.SearchSegment(s.x0, s.y0, s.x1, s.y1, RTreeCollect, &forward);
        tree.SearchSegment(s.x1, s.y1, s.x0, s.y0, RTreeCollect, &backward);
        EXPECT_EQ(forward, backward);
        for (const auto& [instance, rect] : boxes) {
            bool crossed = false;
            for (int32_t step = 0; step <= 4000 && !crossed; ++step) {
                const double px = s.x0 + (s.x1 - s.x0) * step / 4000.0;
                const double py = s.y0 + (s.y1 - s.y0) * step / 4000.0;
                crossed = px >= rect.left && px < rect.right + 1 && py >= rect.top &&
                          py < rect.bottom + 1;
            }
            if (!crossed) continue;
            EXPECT_EQ(forward.count(instance), 1u) << rect.left << "," << rect.top;
        }
        EXPECT_LT(forward.size(), boxes.size());
    }
}

TEST(RTree, ExtremeBoxesDoNotOverflow) {
    RTree tree(1024);
    for (int32_t i = 0; i < 10; ++i) tree.Insert({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, RTreeKey(i));
    tree.Insert({0, 0, 1, 1}, RTreeKey(10));
    EXPECT_EQ(RTreeSearchAll(tree, {0, 0, 0, 0}).size(), 11u);
    std::set<CInstance*> crossed;
    tree.SearchSegment(-1e12, 0, 1e12, 0, RTreeCollect, &crossed);
    EXPECT_EQ(crossed.size(), 11u);
}
