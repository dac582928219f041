// ds_grid: a width x height array of values, cell (x, y) at x + y * width. Rectangles and disks
// are visited column by column (x outer, y inner) and clipped to the grid.
#pragma once

#include <cstdint>

#include "Files/Support/Support_DataStructures.h"

enum DSCellOp : int32_t {
    DS_CELL_SET = 1,
    DS_CELL_ADD = 2,
    DS_CELL_MULTIPLY = 3,
};

// Applies a cell operation: set copies the value in; add joins two strings or adds numbers
// (a string meeting a non-string, or an object, sets); multiply leaves strings alone.
void DS_CellOp(int32_t op, RValue* cell, const RValue* value);

// Release mode: the grid accessors and extreme-value scans no longer check and warn.
extern bool g_DSReleaseMode;

class CDS_Grid {
public:
    CDS_Grid(int32_t width, int32_t height);
    ~CDS_Grid();
    CDS_Grid(const CDS_Grid&) = delete;
    CDS_Grid& operator=(const CDS_Grid&) = delete;

    bool InGrid(int64_t x, int64_t y) const {
        return x >= 0 && y >= 0 && x < m_width && y < m_height && m_cells != nullptr;
    }
    RValue* Cell(int32_t x, int32_t y) const {
        return &m_cells[x + static_cast<int64_t>(y) * m_width];
    }
    int64_t CellCount() const;

    // Every old cell released; w x h new cells holding 0 (no storage when either is not
    // positive). A size the memory manager cannot give is its fatal error; when that returns
    // the grid is left 0 x 0.
    void SetSize(int32_t width, int32_t height);
    // Keeps the cells both sizes share at their coordinates.
    void Resize(int32_t width, int32_t height);
    void Clear(const RValue* value);
    // Assigning a grid to itself changes nothing.
    void Assign(const CDS_Grid* source);
    // The store of other code: proxy when a traced value arrives, context pushed.
    void SetCell(int32_t x, int32_t y, const RValue* value);
    // A cell outside the grid prints the writing bounds message and changes nothing.
    void CellOp(int32_t handle, int32_t op, int32_t x, int32_t y, const RValue* value);
    void RegionOp(int32_t op, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value);
    void DiskOp(int32_t op, double xm, double ym, double r, const RValue* value);
    void GridRegionOp(int32_t op, const CDS_Grid* source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t xpos, int32_t ypos);

    // out untouched when no cell is visited.
    void RegionMax(RValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void RegionMin(RValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void RegionSum(RValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void RegionMean(RValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void DiskMax(RValue* out, double xm, double ym, double r) const;
    void DiskMin(RValue* out, double xm, double ym, double r) const;
    void DiskSum(RValue* out, double xm, double ym, double r) const;
    void DiskMean(RValue* out, double xm, double ym, double r) const;
    // exists 1/0, x or y of the first cell in scan order equal to the value, else 0 / -1 / -1.
    void RegionValueExists(RValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value) const;
    void RegionValueX(RValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value) const;
    void RegionValueY(RValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value) const;
    void DiskValueExists(RValue* out, double xm, double ym, double r, const RValue* value) const;
    void DiskValueX(RValue* out, double xm, double ym, double r, const RValue* value) const;
    void DiskValueY(RValue* out, double xm, double ym, double r, const RValue* value) const;

    // Orders the rows by the cells of one column (direction 1 ascending, -1 descending).
    void Sort(int32_t column, int32_t direction);
    // 8 x w x h swaps of two cells drawn from the shared random generator (32 x w x h draws).
    void Shuffle();
    void MarkValues() const;

    RValue* m_cells = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    DS_GCProxy* m_proxy = nullptr;
};

// The bounds messages of the single-cell accessors, on the output console.
void DS_GridPrintBounds(bool writing, int32_t handle, int32_t x, int32_t y, const CDS_Grid* grid);

// Compiled code's grid entries. With checks (release mode off) an invalid handle raises "Data
// structure with index does not exist." and a cell outside the grid prints the bounds message;
// without them both are silent. Either way such a read gives undefined and such a write changes
// nothing.
int32_t DS_GridCreateDirect(int32_t width, int32_t height);
void DS_GridGetChecked(RValue* out, int32_t handle, int32_t x, int32_t y, bool checks);
void DS_GridSetChecked(int32_t handle, int32_t x, int32_t y, const RValue* value, bool checks);
inline void DS_GridGetDirect(RValue* out, int32_t handle, int32_t x, int32_t y) {
    DS_GridGetChecked(out, handle, x, y, !g_DSReleaseMode);
}
inline void DS_GridSetDirect(int32_t handle, int32_t x, int32_t y, const RValue* value) {
    DS_GridSetChecked(handle, x, y, value, !g_DSReleaseMode);
}
