// Grids of the grid planner: cells of a fixed size over the room, each blocked (-1) or free (0),
// searched breadth first for a route that a path then follows through the cell centres.
#pragma once

#include <cstdint>
#include <vector>

class CInstance;
class CPath;

class CGrid {
public:
    CGrid(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth,
          int32_t cellHeight);
    virtual ~CGrid() = default;

    // Cells are stored column by column: column i, row j is entry j + i * vcells.
    int32_t Index(int32_t i, int32_t j) const { return j + i * m_vcells; }
    bool Holds(int32_t i, int32_t j) const {
        return i >= 0 && i < m_hcells && j >= 0 && j < m_vcells;
    }

    int32_t m_left;
    int32_t m_top;
    int32_t m_cellWidth;
    int32_t m_cellHeight;
    int32_t m_hcells;
    int32_t m_vcells;
    int32_t m_total;
    std::vector<int32_t> m_cells;  // -1 blocked, 0 free, positive only during a search
};

constexpr int32_t GRID_CELL_BLOCKED = -1;

// A new grid with every cell free; its id. Sizes or counts below 1, or more cells than an
// int32 holds, raise a runtime error and make no grid (-1).
int32_t MPGrid_Create(int32_t left, int32_t top, int32_t hcells, int32_t vcells,
                      int32_t cellWidth, int32_t cellHeight);
CGrid* MPGrid_Get(int32_t id);
void MPGrid_Destroy(int32_t id);
void MPGrid_DestroyAll();
int32_t MPGrid_Count();
// Out-of-range ids and cells are ignored; GetCell answers -1 for them.
void MPGrid_AddCell(int32_t id, int32_t h, int32_t v);
void MPGrid_ClearCell(int32_t id, int32_t h, int32_t v);
int32_t MPGrid_GetCell(int32_t id, int32_t h, int32_t v);
void MPGrid_ClearAll(int32_t id);
// Every cell between the columns and rows of the corners (clamped to the grid).
void MPGrid_AddRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void MPGrid_ClearRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Blocks the cells under the instance's box; precisely, only the cells its shape touches.
void MPGrid_AddInstance(int32_t id, CInstance* instance, bool precise);
// Searches from the start cell to the goal cell (no corner cutting with diagonals) and writes
// start pixel, cell centres and goal pixel into the path. False, leaving the path alone, when
// start or goal lie outside the grid or on blocked cells, or no route exists.
bool MPGrid_Path(int32_t id, CPath* path, int32_t xstart, int32_t ystart, int32_t xgoal,
                 int32_t ygoal, bool allowDiagonal);
// Every cell as a filled rectangle: red when blocked, green when free.
void MPGrid_Draw(int32_t id);
// Copies every cell value as a number into the ds_grid at (column, row). An unknown grid or
// ds_grid raises "Invalid source or destination grid"; a ds_grid of another size raises the
// size error; either way nothing is copied.
void MPGrid_ToDsGrid(int32_t id, int32_t dsGrid);
