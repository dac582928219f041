// ds_grid: storage, single cells, rectangles, disks and regions of other grids.
#include "Files/Support/Support_DataStructures_Grid.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include <algorithm>

#include "Files/Code/Code_Compare.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_DataStructures_Values.h"
#include "Files/Support/Support_Random.h"
#include "Platform/MemoryManager.h"

bool g_DSReleaseMode = false;

namespace {

double GridCellAsReal(const RValue* value) {
    return RValue_KindOf(value) == KIND_NUMBER ? value->real : RValue_ToReal(value);
}

void GridSetNumber(RValue* cell, double real) {
    RValue_Free(cell);
    cell->real = real;
    cell->flags = 0;
    cell->kind = KIND_NUMBER;
}

// The clipped rectangle; empty when the rectangle misses the grid.
struct GridRect {
    int32_t x1, y1, x2, y2;
    bool Empty() const { return x1 > x2 || y1 > y2; }
};

GridRect GridClip(const CDS_Grid& grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    GridRect rect;
    rect.x1 = std::max(std::min(x1, x2), 0);
    rect.x2 = std::min(std::max(x1, x2), grid.m_width - 1);
    rect.y1 = std::max(std::min(y1, y2), 0);
    rect.y2 = std::min(std::max(y1, y2), grid.m_height - 1);
    if (grid.m_cells == nullptr) rect.x2 = rect.x1 - 1;
    return rect;
}

// The bounding square of a disk clipped to the grid; empty for a centre or radius that is not
// finite (such values never turn into cell coordinates).
GridRect GridDiskBounds(const CDS_Grid& grid, double xm, double ym, double r) {
    GridRect rect{0, 0, -1, -1};
    if (!std::isfinite(xm) || !std::isfinite(ym) || !std::isfinite(r) || grid.m_cells == nullptr) return rect;
    const double left = std::max(std::floor(xm - r), 0.0);
    const double right = std::min(std::ceil(xm + r), static_cast<double>(grid.m_width - 1));
    const double top = std::max(std::floor(ym - r), 0.0);
    const double bottom = std::min(std::ceil(ym + r), static_cast<double>(grid.m_height - 1));
    if (left > right || top > bottom) return rect;
    return GridRect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                    static_cast<int32_t>(bottom)};
}

bool GridInDisk(int32_t x, int32_t y, double xm, double ym, double r) {
    const double dx = x - xm;
    const double dy = y - ym;
    return dx * dx + dy * dy <= r * r;
}

// Calls visit(cell, x, y) for every cell of the rectangle, column by column; a visit that
// returns true stops the walk.
template <typename Visit>
void GridWalkRect(const CDS_Grid& grid, const GridRect& rect, Visit&& visit) {
    if (rect.Empty()) return;
    for (int32_t x = rect.x1; x <= rect.x2; ++x) {
        for (int32_t y = rect.y1; y <= rect.y2; ++y) {
            if (visit(grid.Cell(x, y), x, y)) return;
        }
    }
}

// The same cells row by row, for operations whose result does not depend on the order (every
// cell changed on its own): the storage is read in the order it lies in memory.
template <typename Visit>
void GridWalkRectByRows(const CDS_Grid& grid, const GridRect& rect, Visit&& visit) {
    if (rect.Empty()) return;
    for (int32_t y = rect.y1; y <= rect.y2; ++y) {
        RValue* row = grid.Cell(0, y);
        for (int32_t x = rect.x1; x <= rect.x2; ++x) visit(&row[x]);
    }
}

template <typename Visit>
void GridWalkDisk(const CDS_Grid& grid, double xm, double ym, double r, Visit&& visit) {
    const GridRect rect = GridDiskBounds(grid, xm, ym, r);
    GridWalkRect(grid, rect, [&](RValue* cell, int32_t x, int32_t y) {
        return GridInDisk(x, y, xm, ym, r) && visit(cell, x, y);
    });
}

// The best cell of a walk: the first cell, replaced by every later one that compares beyond it
// (sign 1 maximum, -1 minimum), so ties keep the earliest. A pair of one string and one
// non-string prints the warning afterwards while release mode is off.
template <typename Walk>
void GridExtreme(RValue* out, int32_t sign, const char* warningName, Walk&& walk) {
    const RValue* best = nullptr;
    bool mixed = false;
    walk([&](RValue* cell, int32_t, int32_t) {
        if (best == nullptr) {
            best = cell;
            return false;
        }
        if ((best->kind == KIND_STRING) != (cell->kind == KIND_STRING)) mixed = true;
        const int32_t order = RValue_Compare(best, cell, g_DsPrecision, false);
        if ((sign > 0 && order < 0) || (sign < 0 && order > 0)) best = cell;
        return false;
    });
    if (mixed && !g_DSReleaseMode) {
        Console_Debug().Output("Warning:: %s called on grid with mix of strings and numerical values\n", warningName);
    }
    if (best != nullptr) DS_CopyOut(out, best);
}

// The total and count of the plain-number cells (kind word exactly 0) of a walk.
template <typename Walk>
void GridPlainNumbers(double* total, int64_t* count, Walk&& walk) {
    *total = 0.0;
    *count = 0;
    walk([&](RValue* cell, int32_t, int32_t) {
        if (cell->kind == KIND_NUMBER) {
            *total += cell->real;
            ++*count;
        }
        return false;
    });
}

// Visits the rows in order, each up to the column of the match found so far; visit returns true
// on a match.
template <typename Visit>
void GridSearchRows(const CDS_Grid& grid, const GridRect& rect, Visit&& visit) {
    if (rect.Empty()) return;
    // Every match a row finds lies left of the previous best, so the last match is the best.
    int32_t bestX = rect.x2 + 1;
    for (int32_t y = rect.y1; y <= rect.y2 && bestX > rect.x1; ++y) {
        RValue* row = grid.Cell(0, y);
        for (int32_t x = rect.x1; x < bestX; ++x) {
            if (visit(&row[x], x, y)) {
                bestX = x;
                break;
            }
        }
    }
}

// What a value search reports: exists, x or y.
enum class GridFound { Exists, X, Y };

template <typename Walk>
void GridSearch(RValue* out, GridFound what, const RValue* value, Walk&& walk) {
    int32_t foundX = -1, foundY = -1;
    walk([&](RValue* cell, int32_t x, int32_t y) {
        if (RValue_Compare(cell, value, g_DsPrecision, false) != 0) return false;
        foundX = x;
        foundY = y;
        return true;
    });
    double result = 0.0;
    switch (what) {
        case GridFound::Exists: result = foundX >= 0 ? 1.0 : 0.0; break;
        case GridFound::X: result = foundX; break;
        case GridFound::Y: result = foundY; break;
    }
    GridSetNumber(out, result);
}

}  // namespace

void DS_CellOp(int32_t op, RValue* cell, const RValue* value) {
    if (cell == value && op == DS_CELL_SET) return;
    if (op == DS_CELL_ADD) {
        if (cell->kind == KIND_STRING && value->kind == KIND_STRING) {
            const char* a = RValue_GetCString(cell);
            const char* b = RValue_GetCString(value);
            std::string joined = a != nullptr ? a : "";
            joined += b != nullptr ? b : "";
            RValue_SetString(cell, joined.c_str());
            return;
        }
        const uint32_t cellKind = RValue_KindOf(cell);
        const uint32_t valueKind = RValue_KindOf(value);
        if (cellKind != KIND_STRING && valueKind != KIND_STRING && cellKind != KIND_OBJECT &&
            valueKind != KIND_OBJECT) {
            GridSetNumber(cell, GridCellAsReal(cell) + GridCellAsReal(value));
            return;
        }
    } else if (op == DS_CELL_MULTIPLY) {
        if (RValue_KindOf(cell) == KIND_STRING || RValue_KindOf(value) == KIND_STRING) return;
        GridSetNumber(cell, GridCellAsReal(cell) * GridCellAsReal(value));
        return;
    }
    // Set (and add of a string meeting a non-string or of an object).
    RValue held;
    RValue_InitUndefined(&held);
    DS_StoreValue(&held, value);
    RValue_Free(cell);
    *cell = held;
}

CDS_Grid::CDS_Grid(int32_t width, int32_t height) { SetSize(width, height); }

CDS_Grid::~CDS_Grid() {
    DS_FreeValues(&m_cells, CellCount());
    DS_ReleaseProxy(&m_proxy);
}

int64_t CDS_Grid::CellCount() const {
    if (m_cells == nullptr) return 0;
    return static_cast<int64_t>(m_width) * m_height;
}

void CDS_Grid::SetSize(int32_t width, int32_t height) {
    DS_FreeValues(&m_cells, CellCount());
    m_width = width;
    m_height = height;
    if (width <= 0 || height <= 0) return;
    if (!DS_ResizeValues(&m_cells, 0, static_cast<int64_t>(width) * height)) {
        m_width = m_height = 0;
    }
}

void CDS_Grid::Resize(int32_t width, int32_t height) {
    RValue* oldCells = m_cells;
    const int64_t oldCount = CellCount();
    const int32_t oldWidth = m_width, oldHeight = m_height;
    m_cells = nullptr;
    SetSize(width, height);
    if (oldCells != nullptr && m_cells != nullptr) {
        const int32_t keptWidth = std::min(oldWidth, m_width);
        const int32_t keptHeight = std::min(oldHeight, m_height);
        for (int32_t y = 0; y < keptHeight; ++y) {
            for (int32_t x = 0; x < keptWidth; ++x) {
                SetCell(x, y, &oldCells[x + static_cast<int64_t>(y) * oldWidth]);
            }
        }
    }
    DS_FreeValues(&oldCells, oldCount);
}

void CDS_Grid::Clear(const RValue* value) {
    DS_EnsureProxy(&m_proxy, DS_TYPE_GRID, this, value);
    DSStoreContext context(m_proxy);
    ScopedRValue held;  // the value may be one of the cells
    DS_StoreValue(&held.value, value);
    const int64_t count = CellCount();
    for (int64_t i = 0; i < count; ++i) DS_StoreValue(&m_cells[i], &held.value);
}

void CDS_Grid::Assign(const CDS_Grid* source) {
    if (source == this || source == nullptr) return;
    SetSize(source->m_width, source->m_height);
    if (m_proxy == nullptr && source->m_proxy != nullptr) m_proxy = new DS_GCProxy(DS_TYPE_GRID, this);
    DSStoreContext context(m_proxy);
    const int64_t count = std::min(CellCount(), source->CellCount());
    for (int64_t i = 0; i < count; ++i) DS_StoreValue(&m_cells[i], &source->m_cells[i]);
}

void CDS_Grid::SetCell(int32_t x, int32_t y, const RValue* value) {
    DS_EnsureProxy(&m_proxy, DS_TYPE_GRID, this, value);
    DSStoreContext context(m_proxy, DS_IsTracedValue(value));
    DS_CellOp(DS_CELL_SET, Cell(x, y), value);
}

void DS_GridPrintBounds(bool writing, int32_t handle, int32_t x, int32_t y, const CDS_Grid* grid) {
    Console_Debug().Output("Grid %d, index out of bounds %s [%d,%d] - size is [%d,%d]\n", handle,
                           writing ? "writing" : "reading", x, y, grid->m_width, grid->m_height);
}

void CDS_Grid::CellOp(int32_t handle, int32_t op, int32_t x, int32_t y, const RValue* value) {
    if (!InGrid(x, y)) {
        DS_GridPrintBounds(true, handle, x, y, this);
        return;
    }
    DS_EnsureProxy(&m_proxy, DS_TYPE_GRID, this, value);
    DSStoreContext context(m_proxy, DS_IsTracedValue(value));
    DS_CellOp(op, Cell(x, y), value);
}

void CDS_Grid::RegionOp(int32_t op, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value) {
    DS_EnsureProxy(&m_proxy, DS_TYPE_GRID, this, value);
    DSStoreContext context(m_proxy);
    ScopedRValue held;  // the value may be one of the cells
    DS_StoreValue(&held.value, value);
    GridWalkRectByRows(*this, GridClip(*this, x1, y1, x2, y2), [&](RValue* cell) { DS_CellOp(op, cell, &held.value); });
}

void CDS_Grid::DiskOp(int32_t op, double xm, double ym, double r, const RValue* value) {
    DS_EnsureProxy(&m_proxy, DS_TYPE_GRID, this, value);
    DSStoreContext context(m_proxy);
    ScopedRValue held;  // the value may be one of the cells
    DS_StoreValue(&held.value, value);
    GridWalkDisk(*this, xm, ym, r, [&](RValue* cell, int32_t, int32_t) {
        DS_CellOp(op, cell, &held.value);
        return false;
    });
}

void CDS_Grid::GridRegionOp(int32_t op, const CDS_Grid* source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                            int32_t xpos, int32_t ypos) {
    GridRect rect = GridClip(*source, x1, y1, x2, y2);
    int64_t targetX = xpos, targetY = ypos;
    if (targetX < 0) {
        rect.x1 = static_cast<int32_t>(std::min<int64_t>(rect.x1 - targetX, INT32_MAX));
        targetX = 0;
    }
    if (targetY < 0) {
        rect.y1 = static_cast<int32_t>(std::min<int64_t>(rect.y1 - targetY, INT32_MAX));
        targetY = 0;
    }
    if (rect.Empty() || m_cells == nullptr) return;
    if (m_proxy == nullptr && source->m_proxy != nullptr) m_proxy = new DS_GCProxy(DS_TYPE_GRID, this);
    DSStoreContext context(m_proxy);
    const int64_t dx = targetX - rect.x1;
    const int64_t dy = targetY - rect.y1;
    // Walk away from the overlap: a grid combined with a part of itself reads every source
    // cell before it is written.
    const int32_t xStep = dx > 0 ? -1 : 1;
    const int32_t yStep = dy > 0 ? -1 : 1;
    const int32_t xFirst = dx > 0 ? rect.x2 : rect.x1, xEnd = dx > 0 ? rect.x1 - 1 : rect.x2 + 1;
    const int32_t yFirst = dy > 0 ? rect.y2 : rect.y1, yEnd = dy > 0 ? rect.y1 - 1 : rect.y2 + 1;
    for (int32_t x = xFirst; x != xEnd; x += xStep) {
        for (int32_t y = yFirst; y != yEnd; y += yStep) {
            if (!InGrid(x + dx, y + dy) || !source->InGrid(x, y)) continue;
            DS_CellOp(op, Cell(static_cast<int32_t>(x + dx), static_cast<int32_t>(y + dy)), source->Cell(x, y));
        }
    }
}

void CDS_Grid::RegionMax(RValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    const GridRect rect = GridClip(*this, x1, y1, x2, y2);
    GridExtreme(out, 1, "ds_grid_get_max", [&](auto&& visit) { GridWalkRect(*this, rect, visit); });
}

void CDS_Grid::RegionMin(RValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    const GridRect rect = GridClip(*this, x1, y1, x2, y2);
    GridExtreme(out, -1, "ds_grid_get_min", [&](auto&& visit) { GridWalkRect(*this, rect, visit); });
}

void CDS_Grid::DiskMax(RValue* out, double xm, double ym, double r) const {
    GridExtreme(out, 1, "ds_grid_get_max", [&](auto&& visit) { GridWalkDisk(*this, xm, ym, r, visit); });
}

void CDS_Grid::DiskMin(RValue* out, double xm, double ym, double r) const {
    GridExtreme(out, -1, "ds_grid_get_disk_min", [&](auto&& visit) { GridWalkDisk(*this, xm, ym, r, visit); });
}

// The sum adds the cells in memory order, row by row: only the rounding of totals of fractional
// numbers can tell the order apart, and the storage is then read front to back.
void CDS_Grid::RegionSum(RValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    double total = 0.0;
    GridWalkRectByRows(*this, GridClip(*this, x1, y1, x2, y2), [&](RValue* cell) {
        total += cell->kind == KIND_NUMBER ? cell->real : QKGetReal(cell, 0);
    });
    GridSetNumber(out, total);
}

void CDS_Grid::RegionMean(RValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    const GridRect rect = GridClip(*this, x1, y1, x2, y2);
    double total;
    int64_t count;
    GridPlainNumbers(&total, &count, [&](auto&& visit) { GridWalkRect(*this, rect, visit); });
    GridSetNumber(out, count > 0 ? total / static_cast<double>(count) : 0.0);
}

void CDS_Grid::DiskSum(RValue* out, double xm, double ym, double r) const {
    double total;
    int64_t count;
    GridPlainNumbers(&total, &count, [&](auto&& visit) { GridWalkDisk(*this, xm, ym, r, visit); });
    GridSetNumber(out, total);
}

void CDS_Grid::DiskMean(RValue* out, double xm, double ym, double r) const {
    double total;
    int64_t count;
    GridPlainNumbers(&total, &count, [&](auto&& visit) { GridWalkDisk(*this, xm, ym, r, visit); });
    GridSetNumber(out, count > 0 ? total / static_cast<double>(count) : 0.0);
}

// The first cell of the scan order (lowest column, then lowest row) equal to the value, found
// row by row in memory order: a row only looks left of the best column found so far.
#define QK_GRID_REGION_SEARCH(method, what)                                                             \
    void CDS_Grid::method(RValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value) \
        const {                                                                                         \
        const GridRect rect = GridClip(*this, x1, y1, x2, y2);                                          \
        GridSearch(out, what, value, [&](auto&& visit) { GridSearchRows(*this, rect, visit); });        \
    }
#define QK_GRID_DISK_SEARCH(method, what)                                                               \
    void CDS_Grid::method(RValue* out, double xm, double ym, double r, const RValue* value) const {     \
        GridSearch(out, what, value, [&](auto&& visit) { GridWalkDisk(*this, xm, ym, r, visit); });    \
    }
QK_GRID_REGION_SEARCH(RegionValueExists, GridFound::Exists)
QK_GRID_REGION_SEARCH(RegionValueX, GridFound::X)
QK_GRID_REGION_SEARCH(RegionValueY, GridFound::Y)
QK_GRID_DISK_SEARCH(DiskValueExists, GridFound::Exists)
QK_GRID_DISK_SEARCH(DiskValueX, GridFound::X)
QK_GRID_DISK_SEARCH(DiskValueY, GridFound::Y)
#undef QK_GRID_REGION_SEARCH
#undef QK_GRID_DISK_SEARCH

namespace {

// The comparison of one grid sort, kept with the sort itself.
struct GridRowOrder {
    const CDS_Grid* grid;
    int32_t column;
    int32_t direction;
    int32_t operator()(int32_t i, int32_t j) const {
        return RValue_Compare(grid->Cell(column, i), grid->Cell(column, j), g_DsPrecision, false) * direction;
    }
};

}  // namespace

void CDS_Grid::Sort(int32_t column, int32_t direction) {
    if (column < 0 || column >= m_width || m_cells == nullptr) return;
    std::vector<int32_t> rows(static_cast<size_t>(m_height));
    for (int32_t i = 0; i < m_height; ++i) rows[static_cast<size_t>(i)] = i;
    GridRowOrder order{this, column, direction};
    DS_QuickSort(rows.data(), m_height, order);
    // Values move as they are: no reference changes.
    const size_t rowBytes = sizeof(RValue) * static_cast<size_t>(m_width);
    std::vector<RValue> copy(m_cells, m_cells + CellCount());
    for (int32_t i = 0; i < m_height; ++i) {
        const int32_t from = rows[static_cast<size_t>(i)];
        if (from != i) {
            std::memcpy(static_cast<void*>(Cell(0, i)), &copy[static_cast<size_t>(from) * m_width], rowBytes);
        }
    }
}

void CDS_Grid::Shuffle() {
    if (m_cells == nullptr) return;
    const int64_t swaps = CellCount() * 8;
    for (int64_t i = 1; i <= swaps; ++i) {
        const int32_t xa = Random_Below(m_width);
        const int32_t xb = Random_Below(m_width);
        const int32_t ya = Random_Below(m_height);
        const int32_t yb = Random_Below(m_height);
        if (xa == xb && ya == yb) continue;
        std::swap(*Cell(xa, ya), *Cell(xb, yb));
    }
}

void CDS_Grid::MarkValues() const {
    const int64_t count = CellCount();
    for (int64_t i = 0; i < count; ++i) GC_MarkRValue(&m_cells[i]);
}

// ---- Compiled code's entries ----

int32_t DS_GridCreateDirect(int32_t width, int32_t height) {
    const int32_t slot = g_DSGrids.NewSlot();
    g_DSGrids.entries[slot] = new CDS_Grid(width, height);
    return slot;
}

namespace {

// The grid and cell a direct access reaches, or null (after the messages when checking).
CDS_Grid* GridForAccess(int32_t handle, int32_t x, int32_t y, bool writing, bool checks) {
    CDS_Grid* grid = g_DSGrids.Get(handle);
    if (grid == nullptr) {
        if (checks) DS_RaiseNoSuchStructure();
        return nullptr;
    }
    if (!grid->InGrid(x, y)) {
        if (checks) DS_GridPrintBounds(writing, handle, x, y, grid);
        return nullptr;
    }
    return grid;
}

}  // namespace

void DS_GridGetChecked(RValue* out, int32_t handle, int32_t x, int32_t y, bool checks) {
    CDS_Grid* grid = GridForAccess(handle, x, y, false, checks);
    if (grid == nullptr) {
        RValue_Free(out);
        RValue_InitUndefined(out);
        return;
    }
    DS_CopyOut(out, grid->Cell(x, y));
}

void DS_GridSetChecked(int32_t handle, int32_t x, int32_t y, const RValue* value, bool checks) {
    if (CDS_Grid* grid = GridForAccess(handle, x, y, true, checks)) grid->SetCell(x, y, value);
}
