// Grids of the grid planner and their breadth-first search.
#include "Files/Motion/Motion_Grid.h"

#include <algorithm>
#include <memory>
#include <new>

#include "Files/Code/Code_Error.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Path/Path_Main.h"
#include "Files/Support/Support_DataStructures_Grid.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Platform/CInstance.h"

namespace {

std::vector<std::unique_ptr<CGrid>> g_grids;

// The search queue shared by every grid: a ring of cell entries whose capacity is a power of
// two, 4096 at the first growth and doubled after that.
class GridQueue {
public:
    void Reset() { m_head = m_tail = m_count = 0; }
    bool Empty() const { return m_count == 0; }
    void Push(int32_t entry) {
        if (m_count == static_cast<int32_t>(m_ring.size())) Grow();
        m_ring[static_cast<size_t>(m_tail)] = entry;
        m_tail = (m_tail + 1) & Mask();
        ++m_count;
    }
    int32_t Pop() {
        const int32_t entry = m_ring[static_cast<size_t>(m_head)];
        m_head = (m_head + 1) & Mask();
        --m_count;
        return entry;
    }

private:
    int32_t Mask() const { return static_cast<int32_t>(m_ring.size()) - 1; }
    void Grow() {
        std::vector<int32_t> grown(m_ring.empty() ? 4096 : m_ring.size() * 2);
        for (int32_t k = 0; k < m_count; ++k) {
            grown[static_cast<size_t>(k)] = m_ring[static_cast<size_t>((m_head + k) & Mask())];
        }
        m_ring.swap(grown);
        m_head = 0;
        m_tail = m_count;
    }

    std::vector<int32_t> m_ring;
    int32_t m_head = 0;
    int32_t m_tail = 0;
    int32_t m_count = 0;
};

GridQueue g_gridQueue;

// The column (or row) of a coordinate: integer division toward zero, clamped to the grid.
int32_t GridColumnOf(int64_t coordinate, int32_t origin, int32_t size, int32_t count) {
    const int64_t cell = (coordinate - origin) / size;
    return static_cast<int32_t>(std::clamp<int64_t>(cell, 0, count - 1));
}

void GridFillRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                       int32_t value) {
    CGrid* grid = MPGrid_Get(id);
    if (grid == nullptr) return;
    const int32_t i0 = GridColumnOf(std::min(x1, x2), grid->m_left, grid->m_cellWidth, grid->m_hcells);
    const int32_t i1 = GridColumnOf(std::max(x1, x2), grid->m_left, grid->m_cellWidth, grid->m_hcells);
    const int32_t j0 = GridColumnOf(std::min(y1, y2), grid->m_top, grid->m_cellHeight, grid->m_vcells);
    const int32_t j1 = GridColumnOf(std::max(y1, y2), grid->m_top, grid->m_cellHeight, grid->m_vcells);
    for (int32_t i = i0; i <= i1; ++i) {
        for (int32_t j = j0; j <= j1; ++j) grid->m_cells[static_cast<size_t>(grid->Index(i, j))] = value;
    }
}

// The pixel-space corner of a cell, in 64 bits: far grids must not overflow.
int64_t GridCellLeft(const CGrid& grid, int32_t i) {
    return int64_t{grid.m_left} + int64_t{i} * grid.m_cellWidth;
}
int64_t GridCellTop(const CGrid& grid, int32_t j) {
    return int64_t{grid.m_top} + int64_t{j} * grid.m_cellHeight;
}

bool GridContainsPixel(const CGrid& grid, int32_t x, int32_t y) {
    return x >= grid.m_left && x < GridCellLeft(grid, grid.m_hcells) && y >= grid.m_top &&
           y < GridCellTop(grid, grid.m_vcells);
}

struct GridStep {
    int32_t di;
    int32_t dj;
};
// The search's order: left, right, up, down, then lower-left, upper-left, lower-right,
// upper-right; the walk back tries the diagonals as lower-left, lower-right, upper-left,
// upper-right.
constexpr GridStep kGridSides[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr GridStep kGridSearchDiagonals[4] = {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
constexpr GridStep kGridWalkDiagonals[4] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};

int32_t GridValue(const CGrid& grid, int32_t i, int32_t j) {
    return grid.Holds(i, j) ? grid.m_cells[static_cast<size_t>(grid.Index(i, j))] : GRID_CELL_BLOCKED;
}

// Marks the free neighbours of cell (i, j) with its value + 1 and queues them. A diagonal
// needs itself and both sides it passes between free, as they were before this cell's marks.
void GridSpread(CGrid& grid, int32_t i, int32_t j, bool allowDiagonal) {
    const int32_t next = GridValue(grid, i, j) + 1;
    bool sideFree[4];
    for (int32_t k = 0; k < 4; ++k) {
        sideFree[k] = GridValue(grid, i + kGridSides[k].di, j + kGridSides[k].dj) == 0;
    }
    bool diagonalFree[4];
    for (int32_t k = 0; k < 4; ++k) {
        const GridStep d = kGridSearchDiagonals[k];
        const bool horizontalSide = sideFree[d.di < 0 ? 0 : 1];
        const bool verticalSide = sideFree[d.dj < 0 ? 2 : 3];
        diagonalFree[k] =
            horizontalSide && verticalSide && GridValue(grid, i + d.di, j + d.dj) == 0;
    }
    auto mark = [&](int32_t ci, int32_t cj) {
        const int32_t entry = grid.Index(ci, cj);
        if (grid.m_cells[static_cast<size_t>(entry)] != 0) return;
        grid.m_cells[static_cast<size_t>(entry)] = next;
        g_gridQueue.Push(entry);
    };
    for (int32_t k = 0; k < 4; ++k) {
        if (sideFree[k]) mark(i + kGridSides[k].di, j + kGridSides[k].dj);
    }
    for (int32_t k = 0; k < 4 && allowDiagonal; ++k) {
        if (diagonalFree[k]) mark(i + kGridSearchDiagonals[k].di, j + kGridSearchDiagonals[k].dj);
    }
}

// From the goal back to the start along values one less each step, then reversed.
void GridWriteRoute(const CGrid& grid, CPath* path, int32_t start, int32_t goal, int32_t xstart,
                    int32_t ystart, int32_t xgoal, int32_t ygoal, bool allowDiagonal) {
    path->Clear();
    path->SetKind(0);
    path->SetClosed(false);
    path->AddPoint(static_cast<float>(xgoal), static_cast<float>(ygoal), 100.0f);
    int32_t i = goal / grid.m_vcells;
    int32_t j = goal % grid.m_vcells;
    while (grid.Index(i, j) != start) {
        const int32_t wanted = GridValue(grid, i, j) - 1;
        bool moved = false;
        for (int32_t k = 0; k < 4 && !moved; ++k) {
            if (GridValue(grid, i + kGridSides[k].di, j + kGridSides[k].dj) != wanted) continue;
            i += kGridSides[k].di;
            j += kGridSides[k].dj;
            moved = true;
        }
        for (int32_t k = 0; k < 4 && !moved && allowDiagonal; ++k) {
            const GridStep d = kGridWalkDiagonals[k];
            if (GridValue(grid, i + d.di, j + d.dj) != wanted) continue;
            i += d.di;
            j += d.dj;
            moved = true;
        }
        if (!moved || grid.Index(i, j) == start) break;
        path->AddPoint(static_cast<float>(GridCellLeft(grid, i) + grid.m_cellWidth / 2),
                       static_cast<float>(GridCellTop(grid, j) + grid.m_cellHeight / 2), 100.0f);
    }
    path->AddPoint(static_cast<float>(xstart), static_cast<float>(ystart), 100.0f);
    path->Reverse();
}

void GridQuad(VertexColour* v, float x1, float y1, float x2, float y2, float depth,
              uint32_t colour) {
    v[0] = {x1, y1, depth, colour};
    v[1] = {x2, y1, depth, colour};
    v[2] = {x1, y2, depth, colour};
    v[3] = {x2, y1, depth, colour};
    v[4] = {x2, y2, depth, colour};
    v[5] = {x1, y2, depth, colour};
}

}  // namespace

CGrid::CGrid(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth,
             int32_t cellHeight)
    : m_left(left), m_top(top), m_cellWidth(cellWidth), m_cellHeight(cellHeight),
      m_hcells(hcells), m_vcells(vcells), m_total(hcells * vcells),
      m_cells(static_cast<size_t>(m_total), 0) {}

int32_t MPGrid_Create(int32_t left, int32_t top, int32_t hcells, int32_t vcells,
                      int32_t cellWidth, int32_t cellHeight) {
    const bool sizesValid = hcells > 0 && vcells > 0 && cellWidth > 0 && cellHeight > 0;
    if (!sizesValid || int64_t{hcells} * vcells > INT32_MAX) {
        Code_Error("mp_grid_create :: cell counts and sizes must be positive and the grid at most "
                   "2147483647 cells");
        return -1;
    }
    std::unique_ptr<CGrid> grid;
    try {
        grid = std::make_unique<CGrid>(left, top, hcells, vcells, cellWidth, cellHeight);
    } catch (const std::bad_alloc&) {
        Code_Error("mp_grid_create :: out of memory for %d x %d cells", hcells, vcells);
        return -1;
    }
    for (size_t id = 0; id < g_grids.size(); ++id) {
        if (g_grids[id] == nullptr) {
            g_grids[id] = std::move(grid);
            return static_cast<int32_t>(id);
        }
    }
    g_grids.push_back(std::move(grid));
    return static_cast<int32_t>(g_grids.size()) - 1;
}

CGrid* MPGrid_Get(int32_t id) {
    if (id < 0 || static_cast<size_t>(id) >= g_grids.size()) return nullptr;
    return g_grids[static_cast<size_t>(id)].get();
}

void MPGrid_Destroy(int32_t id) {
    if (MPGrid_Get(id) != nullptr) g_grids[static_cast<size_t>(id)].reset();
}

void MPGrid_DestroyAll() { g_grids.clear(); }

int32_t MPGrid_Count() {
    return static_cast<int32_t>(
        std::count_if(g_grids.begin(), g_grids.end(), [](const auto& grid) { return grid != nullptr; }));
}

void MPGrid_AddCell(int32_t id, int32_t h, int32_t v) {
    CGrid* grid = MPGrid_Get(id);
    if (grid != nullptr && grid->Holds(h, v)) grid->m_cells[static_cast<size_t>(grid->Index(h, v))] = GRID_CELL_BLOCKED;
}

void MPGrid_ClearCell(int32_t id, int32_t h, int32_t v) {
    CGrid* grid = MPGrid_Get(id);
    if (grid != nullptr && grid->Holds(h, v)) grid->m_cells[static_cast<size_t>(grid->Index(h, v))] = 0;
}

int32_t MPGrid_GetCell(int32_t id, int32_t h, int32_t v) {
    const CGrid* grid = MPGrid_Get(id);
    return grid != nullptr ? GridValue(*grid, h, v) : GRID_CELL_BLOCKED;
}

void MPGrid_ClearAll(int32_t id) {
    CGrid* grid = MPGrid_Get(id);
    if (grid != nullptr) std::fill(grid->m_cells.begin(), grid->m_cells.end(), 0);
}

void MPGrid_AddRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    GridFillRectangle(id, x1, y1, x2, y2, GRID_CELL_BLOCKED);
}

void MPGrid_ClearRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    GridFillRectangle(id, x1, y1, x2, y2, 0);
}

void MPGrid_AddInstance(int32_t id, CInstance* instance, bool precise) {
    CGrid* grid = MPGrid_Get(id);
    if (grid == nullptr || instance == nullptr) return;
    if ((instance->m_instanceFlags & INSTANCE_FLAG_BBOX_DIRTY) != 0) instance->ComputeBoundingBox(true);
    const int32_t i0 = GridColumnOf(instance->m_bboxLeft, grid->m_left, grid->m_cellWidth, grid->m_hcells);
    const int32_t i1 = GridColumnOf(instance->m_bboxRight, grid->m_left, grid->m_cellWidth, grid->m_hcells);
    const int32_t j0 = GridColumnOf(instance->m_bboxTop, grid->m_top, grid->m_cellHeight, grid->m_vcells);
    const int32_t j1 = GridColumnOf(instance->m_bboxBottom, grid->m_top, grid->m_cellHeight, grid->m_vcells);
    const CSprite* sprite = instance->MaskSprite();
    const bool rotatedRect = instance->m_maskIndex < 0 && sprite != nullptr && sprite->m_rotatedRectMask;
    const bool testShape = precise || rotatedRect;
    for (int32_t i = i0; i <= i1; ++i) {
        for (int32_t j = j0; j <= j1; ++j) {
            int32_t& cell = grid->m_cells[static_cast<size_t>(grid->Index(i, j))];
            if (cell == GRID_CELL_BLOCKED) continue;
            if (testShape) {
                const float x1 = static_cast<float>(GridCellLeft(*grid, i));
                const float y1 = static_cast<float>(GridCellTop(*grid, j));
                const float x2 = static_cast<float>(GridCellLeft(*grid, i + 1) - 1);
                const float y2 = static_cast<float>(GridCellTop(*grid, j + 1) - 1);
                if (!instance->CollideRectangle(x1, y1, x2, y2, true)) continue;
            }
            cell = GRID_CELL_BLOCKED;
        }
    }
}

bool MPGrid_Path(int32_t id, CPath* path, int32_t xstart, int32_t ystart, int32_t xgoal,
                 int32_t ygoal, bool allowDiagonal) {
    CGrid* grid = MPGrid_Get(id);
    if (grid == nullptr || path == nullptr) return false;
    g_gridQueue.Reset();
    if (!GridContainsPixel(*grid, xstart, ystart) || !GridContainsPixel(*grid, xgoal, ygoal)) {
        return false;
    }
    const int32_t start = grid->Index(
        static_cast<int32_t>((int64_t{xstart} - grid->m_left) / grid->m_cellWidth),
        static_cast<int32_t>((int64_t{ystart} - grid->m_top) / grid->m_cellHeight));
    const int32_t goal = grid->Index(
        static_cast<int32_t>((int64_t{xgoal} - grid->m_left) / grid->m_cellWidth),
        static_cast<int32_t>((int64_t{ygoal} - grid->m_top) / grid->m_cellHeight));
    std::vector<int32_t>& cells = grid->m_cells;
    if (cells[static_cast<size_t>(start)] == GRID_CELL_BLOCKED ||
        cells[static_cast<size_t>(goal)] == GRID_CELL_BLOCKED) {
        return false;
    }
    cells[static_cast<size_t>(start)] = 1;
    g_gridQueue.Push(start);
    bool found = false;
    while (!g_gridQueue.Empty()) {
        const int32_t entry = g_gridQueue.Pop();
        if (entry == goal) {
            found = true;
            break;
        }
        GridSpread(*grid, entry / grid->m_vcells, entry % grid->m_vcells, allowDiagonal);
    }
    if (found) {
        GridWriteRoute(*grid, path, start, goal, xstart, ystart, xgoal, ygoal, allowDiagonal);
    }
    for (int32_t& cell : cells) {
        if (cell > 0) cell = 0;
    }
    return found;
}

void MPGrid_Draw(int32_t id) {
    const CGrid* grid = MPGrid_Get(id);
    if (grid == nullptr) return;
    const float depth = GR_GetDrawDepth();
    for (int32_t i = 0; i < grid->m_hcells; ++i) {
        for (int32_t j = 0; j < grid->m_vcells; ++j) {
            const bool blocked = GridValue(*grid, i, j) == GRID_CELL_BLOCKED;
            const uint32_t colour = 0xFF000000u | (blocked ? 0x0000FFu : 0x008000u);
            auto* v = static_cast<VertexColour*>(
                GR_Batch_AllocVertices(kPrimTriangleList, nullptr, kVertexColour, 6));
            GridQuad(v, static_cast<float>(GridCellLeft(*grid, i)),
                     static_cast<float>(GridCellTop(*grid, j)),
                     static_cast<float>(GridCellLeft(*grid, i + 1)),
                     static_cast<float>(GridCellTop(*grid, j + 1)), depth, colour);
        }
    }
}

void MPGrid_ToDsGrid(int32_t id, int32_t dsGrid) {
    const CGrid* grid = MPGrid_Get(id);
    int32_t dsCount = 0;
    CDS_Grid** dsGrids = DS_GridTable(&dsCount);
    CDS_Grid* destination = dsGrid >= 0 && dsGrid < dsCount ? dsGrids[dsGrid] : nullptr;
    if (grid == nullptr || destination == nullptr) {
        Code_Error("Invalid source or destination grid");
        return;
    }
    if (destination->m_width != grid->m_hcells || destination->m_height != grid->m_vcells) {
        Code_Error("Error, grid sizes do not match (mp_grid_to_ds_grid) ");
        return;
    }
    RValue value{};
    for (int32_t i = 0; i < grid->m_hcells; ++i) {
        for (int32_t j = 0; j < grid->m_vcells; ++j) {
            RValue_SetReal(&value, GridValue(*grid, i, j));
            destination->SetCell(i, j, &value);
        }
    }
}
