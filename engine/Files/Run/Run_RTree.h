// RTree: the tree behind the spatial index of instances. Leaves hold instances under their
// bounding boxes; every node holds 2 to 6 entries (the root may hold fewer). Nodes come from a
// pool of fixed-size blocks with a free list, so a moving instance recycles nodes instead of
// allocating them.
//
// Insertion descends by least area growth and splits a full node by the quadratic method;
// removal takes underfull nodes out and reinserts their entries at their own level.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Files/Run/Run_SpatialIndex.h"

class RTree : public ISpatialTree {
public:
    static constexpr int32_t kMaxEntries = 6;
    static constexpr int32_t kMinEntries = 2;

    struct Node;
    struct Entry {
        SpatialRect rect;
        Node* child;           // inner nodes
        CInstance* instance;   // leaves
    };
    struct Node {
        int32_t count;
        int32_t level;  // 0: leaf
        Entry entries[kMaxEntries];
    };

    explicit RTree(int32_t nodesPerBlock);
    ~RTree() override;
    RTree(const RTree&) = delete;
    RTree& operator=(const RTree&) = delete;

    void Insert(const SpatialRect& rect, CInstance* instance) override;
    bool Remove(const SpatialRect& rect, CInstance* instance) override;
    SpatialRect RootCover() const override { return GetCover(m_root); }
    int32_t RootLevel() const override { return m_root->level; }
    int32_t Search(const SpatialRect& rect, SpatialSearchCallback callback,
                   void* context) const override;
    int32_t SearchSegment(double x0, double y0, double x1, double y1,
                          SpatialSearchCallback callback, void* context) const override;

    // The smallest rectangle holding every entry of the node.
    static SpatialRect GetCover(const Node* node);
    const Node* Root() const { return m_root; }

private:
    // Adds the entry to a node at the given level below `node`; returns the new node when `node`
    // itself was split.
    Node* InsertAt(Node* node, const Entry& entry, int32_t level);
    void InsertAtLevel(const Entry& entry, int32_t level);
    Node* AddEntry(Node* node, const Entry& entry);
    Node* Split(Node* node, const Entry& extra);
    bool RemoveFrom(Node* node, const SpatialRect& rect, CInstance* instance,
                    std::vector<Node*>& eliminated);
    template <typename Visits>
    bool Walk(const Node* node, const Visits& visits, SpatialSearchCallback callback,
              void* context, int32_t& found) const;

    Node* AllocNode(int32_t level);
    void FreeNode(Node* node);

    Node* m_root = nullptr;
    std::vector<std::unique_ptr<Node[]>> m_blocks;
    Node* m_freeList = nullptr;
    int32_t m_nodesPerBlock;
    int32_t m_fill = 0;  // nodes handed out of the newest block
};

// The index's tree: an RTree with node blocks of 1024.
ISpatialTree* RTree_MakeInstanceIndex();
