// The ds_grid builtins.
#include "Files/Function/Function_DataStructures.h"
#include "Files/Function/Function_DataStructuresArgs.h"
#include "Files/Support/Support_DataStructures_Grid.h"
#include "Files/Support/Support_DataStructures_Text.h"

namespace {

CDS_Grid* GridArg(const RValue* args, int32_t i) { return DS_ArgContainer(g_DSGrids, args, i); }

// The cell a checked single-cell builtin reaches, or null after the bounds message.
RValue* GridCheckedCell(CDS_Grid* grid, bool writing, int32_t handle, int32_t x, int32_t y) {
    if (!grid->InGrid(x, y)) {
        DS_GridPrintBounds(writing, handle, x, y, grid);
        return nullptr;
    }
    return grid->Cell(x, y);
}

void GridCellBuiltin(int32_t argc, RValue* args, int32_t op) {
    CBuiltinArgs<4> a(argc, args);
    const int32_t handle = QKGetInt32(a.Values(), 0);
    CDS_Grid* grid = GridArg(a.Values(), 0);
    if (grid == nullptr) return;
    grid->CellOp(handle, op, QKGetInt32(a.Values(), 1), QKGetInt32(a.Values(), 2), &a[3]);
}

void GridRegionBuiltin(int32_t argc, RValue* args, int32_t op) {
    CBuiltinArgs<6> a(argc, args);
    CDS_Grid* grid = GridArg(a.Values(), 0);
    if (grid == nullptr) return;
    const RValue* v = a.Values();
    grid->RegionOp(op, QKGetInt32(v, 1), QKGetInt32(v, 2), QKGetInt32(v, 3), QKGetInt32(v, 4), &a[5]);
}

void GridDiskBuiltin(int32_t argc, RValue* args, int32_t op) {
    CBuiltinArgs<5> a(argc, args);
    CDS_Grid* grid = GridArg(a.Values(), 0);
    if (grid == nullptr) return;
    const RValue* v = a.Values();
    grid->DiskOp(op, QKGetReal(v, 1), QKGetReal(v, 2), QKGetReal(v, 3), &a[4]);
}

void GridGridRegionBuiltin(int32_t argc, RValue* args, int32_t op) {
    CBuiltinArgs<8> a(argc, args);
    CDS_Grid* grid = GridArg(a.Values(), 0);
    if (grid == nullptr) return;
    CDS_Grid* source = GridArg(a.Values(), 1);
    if (source == nullptr) return;
    const RValue* v = a.Values();
    grid->GridRegionOp(op, source, QKGetInt32(v, 2), QKGetInt32(v, 3), QKGetInt32(v, 4), QKGetInt32(v, 5),
                       QKGetInt32(v, 6), QKGetInt32(v, 7));
}

using GridRegionQuery = void (CDS_Grid::*)(RValue*, int32_t, int32_t, int32_t, int32_t) const;
using GridDiskQuery = void (CDS_Grid::*)(RValue*, double, double, double) const;
using GridRegionSearch = void (CDS_Grid::*)(RValue*, int32_t, int32_t, int32_t, int32_t, const RValue*) const;
using GridDiskSearch = void (CDS_Grid::*)(RValue*, double, double, double, const RValue*) const;

void GridRegionQueryBuiltin(RValue* result, int32_t argc, RValue* args, GridRegionQuery query) {
    CBuiltinArgs<5> a(argc, args);
    CDS_Grid* grid = GridArg(a.Values(), 0);
    if (grid == nullptr) return;
    const RValue* v = a.Values();
    (grid->*query)(result, QKGetInt32(v, 1), QKGetInt32(v, 2), QKGetInt32(v, 3), QKGetInt32(v, 4));
}

void GridDiskQueryBuiltin(RValue* result, int32_t argc, RValue* args, GridDiskQuery query) {
    CBuiltinArgs<4> a(argc, args);
    CDS_Grid* grid = GridArg(a.Values(), 0);
    if (grid == nullptr) return;
    const RValue* v = a.Values();
    (grid->*query)(result, QKGetReal(v, 1), QKGetReal(v, 2), QKGetReal(v, 3));
}

void GridRegionSearchBuiltin(RValue* result, int32_t argc, RValue* args, GridRegionSearch search, double preset) {
    CBuiltinArgs<6> a(argc, args);
    Builtin_ReturnReal(result, preset);
    CDS_Grid* grid = GridArg(a.Values(), 0);
    if (grid == nullptr) return;
    const RValue* v = a.Values();
    (grid->*search)(result, QKGetInt32(v, 1), QKGetInt32(v, 2), QKGetInt32(v, 3), QKGetInt32(v, 4), &a[5]);
}

void GridDiskSearchBuiltin(RValue* result, int32_t argc, RValue* args, GridDiskSearch search, double preset) {
    CBuiltinArgs<5> a(argc, args);
    Builtin_ReturnReal(result, preset);
    CDS_Grid* grid = GridArg(a.Values(), 0);
    if (grid == nullptr) return;
    const RValue* v = a.Values();
    (grid->*search)(result, QKGetReal(v, 1), QKGetReal(v, 2), QKGetReal(v, 3), &a[4]);
}

}  // namespace

QK_BUILTIN(F_ds_grid_create) {
    CBuiltinArgs<2> a(argc, args);
    Builtin_ReturnReal(result, DS_GridCreateDirect(QKGetInt32(a.Values(), 0), QKGetInt32(a.Values(), 1)));
}

QK_BUILTIN(F_ds_grid_destroy) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t index = QKGetInt32(a.Values(), 0);
    CDS_Grid* grid = GridArg(a.Values(), 0);
    if (grid == nullptr) return;
    g_DSGrids.entries[index] = nullptr;
    delete grid;
}

QK_BUILTIN(F_ds_grid_copy) {
    CBuiltinArgs<2> a(argc, args);
    CDS_Grid* grid = GridArg(a.Values(), 0);
    if (grid == nullptr) return;
    if (CDS_Grid* source = GridArg(a.Values(), 1)) grid->Assign(source);
}

QK_BUILTIN(F_ds_grid_resize) {
    CBuiltinArgs<3> a(argc, args);
    if (CDS_Grid* grid = GridArg(a.Values(), 0)) grid->Resize(QKGetInt32(a.Values(), 1), QKGetInt32(a.Values(), 2));
}

QK_BUILTIN(F_ds_grid_width) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, 0.0);
    if (CDS_Grid* grid = GridArg(a.Values(), 0)) Builtin_ReturnReal(result, grid->m_width);
}

QK_BUILTIN(F_ds_grid_height) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, 0.0);
    if (CDS_Grid* grid = GridArg(a.Values(), 0)) Builtin_ReturnReal(result, grid->m_height);
}

QK_BUILTIN(F_ds_grid_clear) {
    CBuiltinArgs<2> a(argc, args);
    if (CDS_Grid* grid = GridArg(a.Values(), 0)) grid->Clear(&a[1]);
}

namespace {

void GridSetBuiltin(int32_t argc, RValue* args, bool checks) {
    CBuiltinArgs<4> a(argc, args);
    const RValue* v = a.Values();
    DS_GridSetChecked(QKGetInt32(v, 0), QKGetInt32(v, 1), QKGetInt32(v, 2), &a[3], checks);
}

void GridGetBuiltin(RValue* result, int32_t argc, RValue* args, bool checks) {
    CBuiltinArgs<3> a(argc, args);
    const RValue* v = a.Values();
    DS_GridGetChecked(result, QKGetInt32(v, 0), QKGetInt32(v, 1), QKGetInt32(v, 2), checks);
}

}  // namespace

QK_BUILTIN(F_ds_grid_set) { GridSetBuiltin(argc, args, true); }
QK_BUILTIN(F_ds_grid_get) { GridGetBuiltin(result, argc, args, true); }
QK_BUILTIN(F_ds_grid_set_unchecked) { GridSetBuiltin(argc, args, false); }
QK_BUILTIN(F_ds_grid_get_unchecked) { GridGetBuiltin(result, argc, args, false); }

QK_BUILTIN(F_ds_grid_set_pre) {
    CBuiltinArgs<4> a(argc, args);
    const int32_t handle = QKGetInt32(a.Values(), 0);
    CDS_Grid* grid = GridArg(a.Values(), 0);
    if (grid == nullptr) return;
    const int32_t x = QKGetInt32(a.Values(), 1), y = QKGetInt32(a.Values(), 2);
    if (GridCheckedCell(grid, true, handle, x, y) == nullptr) return;
    grid->SetCell(x, y, &a[3]);
    RValue_CopyAssign(result, &a[3]);
}

QK_BUILTIN(F_ds_grid_set_post) {
    CBuiltinArgs<4> a(argc, args);
    const int32_t handle = QKGetInt32(a.Values(), 0);
    CDS_Grid* grid = GridArg(a.Values(), 0);
    if (grid == nullptr) return;
    const int32_t x = QKGetInt32(a.Values(), 1), y = QKGetInt32(a.Values(), 2);
    RValue* cell = GridCheckedCell(grid, true, handle, x, y);
    if (cell == nullptr) return;
    RValue_CopyAssign(result, cell);
    grid->SetCell(x, y, &a[3]);
}

QK_BUILTIN(F_ds_grid_add) { GridCellBuiltin(argc, args, DS_CELL_ADD); }
QK_BUILTIN(F_ds_grid_multiply) { GridCellBuiltin(argc, args, DS_CELL_MULTIPLY); }
QK_BUILTIN(F_ds_grid_set_region) { GridRegionBuiltin(argc, args, DS_CELL_SET); }
QK_BUILTIN(F_ds_grid_add_region) { GridRegionBuiltin(argc, args, DS_CELL_ADD); }
QK_BUILTIN(F_ds_grid_multiply_region) { GridRegionBuiltin(argc, args, DS_CELL_MULTIPLY); }
QK_BUILTIN(F_ds_grid_set_disk) { GridDiskBuiltin(argc, args, DS_CELL_SET); }
QK_BUILTIN(F_ds_grid_add_disk) { GridDiskBuiltin(argc, args, DS_CELL_ADD); }
QK_BUILTIN(F_ds_grid_multiply_disk) { GridDiskBuiltin(argc, args, DS_CELL_MULTIPLY); }
QK_BUILTIN(F_ds_grid_set_grid_region) { GridGridRegionBuiltin(argc, args, DS_CELL_SET); }
QK_BUILTIN(F_ds_grid_add_grid_region) { GridGridRegionBuiltin(argc, args, DS_CELL_ADD); }
QK_BUILTIN(F_ds_grid_multiply_grid_region) { GridGridRegionBuiltin(argc, args, DS_CELL_MULTIPLY); }

QK_BUILTIN(F_ds_grid_get_max) { GridRegionQueryBuiltin(result, argc, args, &CDS_Grid::RegionMax); }
QK_BUILTIN(F_ds_grid_get_min) { GridRegionQueryBuiltin(result, argc, args, &CDS_Grid::RegionMin); }

QK_BUILTIN(F_ds_grid_get_sum) {
    Builtin_ReturnReal(result, 0.0);
    GridRegionQueryBuiltin(result, argc, args, &CDS_Grid::RegionSum);
}

QK_BUILTIN(F_ds_grid_get_mean) {
    Builtin_ReturnReal(result, 0.0);
    GridRegionQueryBuiltin(result, argc, args, &CDS_Grid::RegionMean);
}

QK_BUILTIN(F_ds_grid_get_disk_max) { GridDiskQueryBuiltin(result, argc, args, &CDS_Grid::DiskMax); }
QK_BUILTIN(F_ds_grid_get_disk_min) { GridDiskQueryBuiltin(result, argc, args, &CDS_Grid::DiskMin); }

QK_BUILTIN(F_ds_grid_get_disk_sum) {
    Builtin_ReturnReal(result, 0.0);
    GridDiskQueryBuiltin(result, argc, args, &CDS_Grid::DiskSum);
}

QK_BUILTIN(F_ds_grid_get_disk_mean) {
    Builtin_ReturnReal(result, 0.0);
    GridDiskQueryBuiltin(result, argc, args, &CDS_Grid::DiskMean);
}

QK_BUILTIN(F_ds_grid_value_exists) { GridRegionSearchBuiltin(result, argc, args, &CDS_Grid::RegionValueExists, 0.0); }
QK_BUILTIN(F_ds_grid_value_x) { GridRegionSearchBuiltin(result, argc, args, &CDS_Grid::RegionValueX, -1.0); }
QK_BUILTIN(F_ds_grid_value_y) { GridRegionSearchBuiltin(result, argc, args, &CDS_Grid::RegionValueY, -1.0); }
QK_BUILTIN(F_ds_grid_value_disk_exists) { GridDiskSearchBuiltin(result, argc, args, &CDS_Grid::DiskValueExists, 0.0); }
QK_BUILTIN(F_ds_grid_value_disk_x) { GridDiskSearchBuiltin(result, argc, args, &CDS_Grid::DiskValueX, -1.0); }
QK_BUILTIN(F_ds_grid_value_disk_y) { GridDiskSearchBuiltin(result, argc, args, &CDS_Grid::DiskValueY, -1.0); }

QK_BUILTIN(F_ds_grid_shuffle) {
    CBuiltinArgs<1> a(argc, args);
    if (CDS_Grid* grid = GridArg(a.Values(), 0)) grid->Shuffle();
}

QK_BUILTIN(F_ds_grid_sort) {
    CBuiltinArgs<3> a(argc, args);
    CDS_Grid* grid = GridArg(a.Values(), 0);
    if (grid == nullptr) return;
    grid->Sort(QKGetInt32(a.Values(), 1), QKGetBool(a.Values(), 2) ? 1 : -1);
}

QK_BUILTIN(F_ds_grid_write) {
    CBuiltinArgs<1> a(argc, args);
    if (CDS_Grid* grid = GridArg(a.Values(), 0)) DS_ReturnText(result, DS_WriteGridText(grid));
}

QK_BUILTIN(F_ds_grid_read) {
    CBuiltinArgs<2> a(argc, args);
    CDS_Grid* grid = GridArg(a.Values(), 0);
    if (grid == nullptr) return;
    DS_ReadGridText(grid, QKGetString(a.Values(), 1), DS_ArgLegacyFlag(argc, args));
}
