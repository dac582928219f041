// The linear, potential and grid planners and their builtins.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Files/Motion/Motion_Grid.h"
#include "Files/Motion/Motion_Planner.h"
#include "Files/Path/Path_Main.h"
#include "Files/Support/Support_DataStructures_Grid.h"
#include "Motion_TestSupport.h"
#include "engine/Files/Code/Code_TestSupport.h"

namespace {

class Planning : public motiontest::MotionBuiltins {
protected:
    void TearDown() override {
        MPGrid_DestroyAll();
        Path_FreeAll();
        MP_ResetPotentialSettings();
        MotionBuiltins::TearDown();
    }

    static std::vector<PathControlPoint> Points(const CPath& path) {
        std::vector<PathControlPoint> points;
        for (int32_t i = 0; i < path.GetNumber(); ++i) points.push_back(path.GetPoint(i));
        return points;
    }
};

bool PlanningSamePoints(const std::vector<PathControlPoint>& points,
                const std::vector<std::pair<float, float>>& expected) {
    if (points.size() != expected.size()) return false;
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i].x != expected[i].first || points[i].y != expected[i].second) return false;
    }
    return true;
}

}  // namespace

TEST_F(Planning, LinearStepsAndPathsStopAtWalls) {
    CInstance* mover = Create(0, 0, 0);
    Create(1, 3, 0);  // a wall over the goal
    EXPECT_TRUE(MP_LinearStep(mover, 3, 0, 5, -3, 0));
    EXPECT_EQ(mover->m_x, 0.0f);

    CInstance* walker = Create(0, 100, 100);
    walker->SetDirection(45);
    Create(1, 140, 100);  // between the walker and its goal
    const int32_t path = Path_Add();
    EXPECT_FALSE(MP_LinearPath(walker, Path_Get(path), 200, 105, 4, -3, 0));
    EXPECT_EQ(walker->m_x, 100.0f);
    EXPECT_EQ(walker->m_direction, 45.0f);
    EXPECT_GT(Path_Get(path)->GetNumber(), 2);
    EXPECT_LT(Path_Get(path)->GetPoint(Path_Get(path)->GetNumber() - 1).x, 131.0f);
    EXPECT_TRUE(MP_LinearPath(walker, Path_Get(path), 100, 300, 4, -3, 0));
    EXPECT_EQ(Path_Get(path)->GetPoint(Path_Get(path)->GetNumber() - 1).y, 300.0f);
    EXPECT_EQ(walker->m_y, 100.0f);
}

TEST_F(Planning, PotentialStepTurnsNoFurtherThanItsLimit) {
    CInstance* mover = Create(0, 200, 200);
    mover->SetDirection(0);
    EXPECT_FALSE(MP_PotentialStep(mover, 200, 0, 4, -3, 0));  // the goal lies at 90
    EXPECT_EQ(mover->m_direction, 30.0f);
    EXPECT_NEAR(mover->m_x, 200 + 4 * std::cos(30 * 3.1415927 / 180), 1e-4);
    EXPECT_NEAR(mover->m_y, 200 - 4 * std::sin(30 * 3.1415927 / 180), 1e-4);

    CInstance* boxed = Create(0, 400, 400);
    boxed->SetDirection(0);
    for (float x : {380.0f, 390.0f, 400.0f, 410.0f, 420.0f}) {
        for (float y : {380.0f, 390.0f, 400.0f, 410.0f, 420.0f}) {
            if (x != 400.0f || y != 400.0f) Create(1, x, y);
        }
    }
    EXPECT_FALSE(MP_PotentialStep(boxed, 400, 0, 4, -3, 0));
    EXPECT_EQ(boxed->m_x, 400.0f);
    EXPECT_EQ(boxed->m_direction, 30.0f);  // turned on the spot

    Call(mover, "mp_potential_settings", {0, 0, 0, 0});
    const PotentialSettings& settings = MP_GetPotentialSettings();
    EXPECT_EQ(settings.maxRotation, 1.0f);
    EXPECT_EQ(settings.rotationStep, 1.0f);
    EXPECT_EQ(settings.ahead, 1.0f);
    EXPECT_FALSE(settings.onSpot);
}

TEST_F(Planning, GridSearchWritesStartCentresAndGoal) {
    const int32_t grid = MPGrid_Create(0, 0, 3, 3, 10, 10);
    const int32_t path = Path_Add();
    ASSERT_TRUE(MPGrid_Path(grid, Path_Get(path), 1, 2, 27, 28, false));
    EXPECT_TRUE(PlanningSamePoints(Points(*Path_Get(path)),
                           {{1, 2}, {5, 15}, {5, 25}, {15, 25}, {27, 28}}));
    ASSERT_TRUE(MPGrid_Path(grid, Path_Get(path), 1, 2, 27, 28, true));
    EXPECT_TRUE(PlanningSamePoints(Points(*Path_Get(path)), {{1, 2}, {15, 15}, {27, 28}}));

    // No corner cutting: with the centre blocked, a diagonal route goes around it.
    MPGrid_AddCell(grid, 1, 1);
    ASSERT_TRUE(MPGrid_Path(grid, Path_Get(path), 1, 2, 27, 28, true));
    EXPECT_EQ(Path_Get(path)->GetNumber(), 5);
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t j = 0; j < 3; ++j) {
            const int32_t cell = MPGrid_GetCell(grid, i, j);
            EXPECT_TRUE(cell == 0 || cell == -1) << i << "," << j;
        }
    }

    struct RefusedCase {
        int32_t xs, ys, xg, yg;
    };
    for (const RefusedCase& refused : {RefusedCase{-1, 2, 27, 28}, RefusedCase{1, 2, 30, 28},
                                       RefusedCase{15, 15, 27, 28}}) {
        EXPECT_FALSE(MPGrid_Path(grid, Path_Get(path), refused.xs, refused.ys, refused.xg,
                                 refused.yg, true));
        EXPECT_EQ(Path_Get(path)->GetNumber(), 5);  // untouched
    }
    MPGrid_AddRectangle(grid, 0, 15, 29, 19);  // the middle row: no way through
    EXPECT_FALSE(MPGrid_Path(grid, Path_Get(path), 1, 2, 27, 28, true));
    MPGrid_ClearAll(grid);
    EXPECT_EQ(MPGrid_GetCell(grid, 1, 1), 0);
    EXPECT_EQ(MPGrid_GetCell(grid, 3, 0), -1);
}

TEST_F(Planning, GridsTakeInstancesAndRefuseBadSizes) {
    const double grid = Real(nullptr, "mp_grid_create", {0, 0, 10, 10, 8, 8});
    Create(1, 12, 12);  // box 12..21 spans columns and rows 1 and 2
    Call(nullptr, "mp_grid_add_instances", {grid, 1, 0});
    EXPECT_EQ(Real(nullptr, "mp_grid_get_cell", {grid, 1, 2}), -1);
    EXPECT_EQ(Real(nullptr, "mp_grid_get_cell", {grid, 3, 2}), 0);
    EXPECT_EQ(MPGrid_Count(), 1);

    struct BadGrid {
        double hcells, vcells, width, height;
    };
    for (const BadGrid& bad : {BadGrid{0, 4, 8, 8}, BadGrid{4, -1, 8, 8}, BadGrid{4, 4, 0, 8},
                               BadGrid{65536, 65536, 1, 1}, BadGrid{NAN, 4, 8, 8}}) {
        const std::string error = ErrorOf(
            [&] { Call(nullptr, "mp_grid_create", {0, 0, bad.hcells, bad.vcells, bad.width, bad.height}); });
        EXPECT_NE(error.find("mp_grid_create"), std::string::npos) << bad.hcells;
    }
    EXPECT_EQ(MPGrid_Count(), 1);

    CInstance* mover = Create(0, 0, 0);
    EXPECT_EQ(ErrorOf([&] { Call(mover, "mp_linear_path", {7, 10, 10, 2, 0}); }),
              "Trying to assign to a non-existing path.");
}

TEST_F(Planning, GridsCopyIntoDsGridsOfTheirSizeOnly) {
    const double grid = Real(nullptr, "mp_grid_create", {0, 0, 3, 2, 10, 10});
    Call(nullptr, "mp_grid_add_cell", {grid, 2, 0});
    Call(nullptr, "mp_grid_add_cell", {grid, 0, 1});
    const double cells = Real(nullptr, "ds_grid_create", {3, 2});
    Call(nullptr, "ds_grid_clear", {cells, 7});
    Call(nullptr, "mp_grid_to_ds_grid", {grid, cells});
    const double expected[2][3] = {{0, 0, -1}, {-1, 0, 0}};  // [row][column]
    for (int32_t row = 0; row < 2; ++row) {
        for (int32_t column = 0; column < 3; ++column) {
            EXPECT_EQ(Real(nullptr, "ds_grid_get", {cells, static_cast<double>(column),
                                                    static_cast<double>(row)}),
                      expected[row][column])
                << column << "," << row;
        }
    }

    // Every refusal copies nothing: the destination keeps its 7s.
    const double square = Real(nullptr, "ds_grid_create", {3, 3});
    const double transposed = Real(nullptr, "ds_grid_create", {2, 3});
    const double goneCells = Real(nullptr, "ds_grid_create", {3, 2});
    const double goneGrid = Real(nullptr, "mp_grid_create", {0, 0, 3, 2, 10, 10});
    for (double destination : {cells, square, transposed}) {
        Call(nullptr, "ds_grid_clear", {destination, 7});
    }
    Call(nullptr, "ds_grid_destroy", {goneCells});
    Call(nullptr, "mp_grid_destroy", {goneGrid});
    const std::string invalid = "Invalid source or destination grid";
    const std::string sizes = "Error, grid sizes do not match (mp_grid_to_ds_grid) ";
    struct RefusedCopy {
        const char* what;
        double grid, cells;
        std::string error;
    };
    const RefusedCopy refusals[] = {
        {"unknown planner grid", 9, cells, invalid},
        {"destroyed planner grid", goneGrid, cells, invalid},
        {"negative planner grid", -1, cells, invalid},
        {"unknown ds_grid", grid, 9, invalid},
        {"destroyed ds_grid", grid, goneCells, invalid},
        {"negative ds_grid", grid, -1, invalid},
        {"taller ds_grid", grid, square, sizes},
        {"transposed ds_grid", grid, transposed, sizes},
    };
    for (const RefusedCopy& refused : refusals) {
        EXPECT_EQ(ErrorOf([&] { Call(nullptr, "mp_grid_to_ds_grid", {refused.grid, refused.cells}); }),
                  refused.error)
            << refused.what;
        const CDS_Grid* destination = g_DSGrids.Get(static_cast<int32_t>(refused.cells));
        if (destination == nullptr) continue;
        for (int64_t i = 0; i < destination->CellCount(); ++i) {
            EXPECT_EQ(destination->m_cells[i].real, 7.0) << refused.what << " cell " << i;
        }
    }
}
