// Paths: the computed point list, edits and transforms, the table, drawing and the PATH chunk.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Files/IO/IO_Chunks.h"
#include "Files/Path/Path_Main.h"
#include "engine/Files/Code/Code_TestSupport.h"
#include "engine/Files/IO/IO_TestSupport.h"

namespace {

struct PathTable : ::testing::Test {
    void TearDown() override {
        Path_FreeAll();
        GameData_Free();
    }
};

void PathAddSquare(CPath& path) {
    path.AddPoint(0, 0, 100);
    path.AddPoint(100, 0, 100);
    path.AddPoint(100, 100, 100);
    path.AddPoint(0, 100, 100);
}

}  // namespace

TEST(Path, ComputedPointsFollowKindClosedAndPrecision) {
    CPath square;
    square.SetKind(0);
    PathAddSquare(square);
    EXPECT_EQ(square.ComputedCount(), 5);
    EXPECT_EQ(square.GetLength(), 400.0f);
    EXPECT_EQ(square.GetPosition(0.5f).x, 100.0f);
    EXPECT_EQ(square.GetPosition(0.5f).y, 100.0f);
    EXPECT_EQ(square.GetPosition(1.5f).x, 0.0f);  // clamped to the end, the start again

    struct SmoothCase {
        const char* what;
        bool closed;
        int32_t precision;
        int32_t points;
        int32_t expectedComputed;
    };
    const SmoothCase cases[] = {
        {"two points, open", false, 4, 2, 2},
        {"precision 0, open", false, 0, 4, 2},
        {"precision 0, closed: nothing to close on", true, 0, 4, 0},
    };
    for (const SmoothCase& test : cases) {
        CPath path;
        path.SetKind(1);
        path.SetClosed(test.closed);
        path.SetPrecision(test.precision);
        const float xs[] = {0, 100, 100, 0};
        const float ys[] = {0, 0, 100, 100};
        for (int32_t i = 0; i < test.points; ++i) path.AddPoint(xs[i], ys[i], 100);
        EXPECT_EQ(path.ComputedCount(), test.expectedComputed) << test.what;
    }
    CPath smooth;
    smooth.SetKind(1);
    PathAddSquare(smooth);
    EXPECT_GT(smooth.ComputedCount(), 8);  // closed and subdivided
    EXPECT_LT(smooth.GetLength(), 400.0f);  // the corners are cut

    CPath settings;
    settings.SetPrecision(12);
    settings.SetKind(5);
    EXPECT_EQ(settings.GetPrecision(), 8);
    EXPECT_EQ(settings.GetKind(), 0);
    EXPECT_EQ(settings.GetPoint(-1).speed, 1.0f);
    EXPECT_EQ(settings.GetPosition(0.3f).speed, 100.0f);
}

TEST(Path, EditsAndTransformsAboutTheCentre) {
    CPath path;
    path.SetKind(0);
    path.SetClosed(false);
    path.AddPoint(0, 0, 100);
    path.AddPoint(10, 0, 50);
    path.InsertPoint(1, 5, 5, 70);
    path.InsertPoint(9, 1, 1, 1);  // out of range
    ASSERT_EQ(path.GetNumber(), 3);
    EXPECT_EQ(path.GetPoint(1).y, 5.0f);
    path.DeletePoint(1);
    path.ChangePoint(1, 20, 0, 50);
    EXPECT_EQ(path.GetLength(), 20.0f);
    path.Reverse();
    EXPECT_EQ(path.GetPoint(0).x, 20.0f);
    path.Mirror();  // about x = 10
    EXPECT_EQ(path.GetPoint(0).x, 0.0f);
    path.Rotate(90);  // about (10, 0): (0, 0) turns to (10, 10)
    EXPECT_NEAR(path.GetPoint(0).x, 10.0f, 1e-4);
    EXPECT_NEAR(path.GetPoint(0).y, 10.0f, 1e-4);
    path.Rescale(1, 2);
    EXPECT_NEAR(path.GetPoint(0).y, 20.0f, 1e-4);
    EXPECT_NEAR(path.GetLength(), 40.0f, 1e-3);

    CPath copy;
    copy.Assign(path);
    copy.Append(path);
    EXPECT_EQ(copy.GetNumber(), 4);
    EXPECT_FALSE(copy.IsClosed());
}

TEST(Path, DrawnStripsReachTheirEnd) {
    struct DrawCase {
        float length;
        bool closed;
        size_t vertices;
    };
    for (const DrawCase& test : {DrawCase{2, false, 0}, DrawCase{12, false, 3},
                                 DrawCase{12, true, 4}}) {
        CPath path;
        path.SetKind(0);
        path.SetClosed(test.closed);
        path.AddPoint(0, 0, 100);
        path.AddPoint(test.closed ? test.length / 2 : test.length, 0, 100);
        const std::vector<PathPosition> vertices = path.DrawVertices(5, 7, false);
        ASSERT_EQ(vertices.size(), test.vertices) << test.length;
        if (vertices.empty()) continue;
        EXPECT_EQ(vertices.front().x, 5.0f);
        EXPECT_EQ(vertices.front().y, 7.0f);
        // An open path ends at its last point, a closed one back at its start.
        EXPECT_EQ(vertices.back().x, test.closed ? 5.0f : 5.0f + test.length);
    }
}

TEST_F(PathTable, GrowsDuplicatesAssignsAndDeletes) {
    for (int32_t i = 0; i < 10; ++i) Path_Add();
    EXPECT_EQ(Path_Capacity(), 11);
    Path_Add();  // 11 of 11
    Path_Add();
    EXPECT_EQ(Path_Capacity(), 16);  // 11 * 3 / 2
    EXPECT_STREQ(Path_GetName(11), "__newpath11");
    PathAddSquare(*Path_Get(3));
    const int32_t copy = Path_Duplicate(3);
    EXPECT_EQ(copy, 12 + 0);
    EXPECT_EQ(Path_Capacity(), 13);
    EXPECT_EQ(Path_Get(copy)->GetNumber(), 4);
    EXPECT_EQ(Path_Find("__newpath12"), copy);
    EXPECT_EQ(ErrorOf([] { Path_Assign(3, 3); }), "ERROR: Can not assign a path to itself!");
    EXPECT_TRUE(Path_Delete(5));
    EXPECT_FALSE(Path_Delete(5));
    EXPECT_STREQ(Path_GetName(5), "<undefined>");
    EXPECT_EQ(Path_Duplicate(5), -1);
    EXPECT_TRUE(Path_Assign(5, 3));
    EXPECT_EQ(Path_Get(5)->GetLength(), 400.0f);
    EXPECT_EQ(Path_CountExisting(), 13);
}

TEST_F(PathTable, ChunkLoadsAndRefusesDamage) {
    Path_RegisterLoader();
    datafile::GameDataDescription game;
    datafile::PathDesc square;
    square.name = "pSquare";
    square.closed = 1;
    square.precision = 40;  // kept as given
    square.points = {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}, {0, 100, 100}};
    datafile::PathDesc empty;
    empty.empty = true;
    game.paths = {square, empty};
    LoadResult result = LoadGame(game);
    ASSERT_TRUE(result.loaded) << GameData_FailureText();
    EXPECT_EQ(Path_Count(), 2);
    EXPECT_FALSE(Path_Exists(1));
    EXPECT_EQ(Path_Find("pSquare"), 0);
    EXPECT_EQ(Path_Get(0)->GetPrecision(), 40);
    EXPECT_EQ(Path_Get(0)->GetLength(), 400.0f);

    datafile::PathDesc smooth = square;
    smooth.kind = 1;  // subdivides no deeper than 8 whatever the precision says
    game.paths = {smooth};
    ASSERT_TRUE(LoadGame(game).loaded);

    datafile::PathDesc broken = square;
    broken.points[2].y = std::numeric_limits<float>::infinity();
    game.paths = {broken};
    result = LoadGame(game);
    EXPECT_FALSE(result.loaded);
    EXPECT_NE(GameData_FailureText().find("not a finite number"), std::string::npos);
    EXPECT_EQ(Path_Count(), 0);

    const uint32_t recordWords[] = {0x7FFFFFF0u, 0x40000000u};
    for (int32_t damage = 0; damage < 2; ++damage) {
        game.paths = {square};
        auto bytes = datafile::DataFile_Build(game);
        const auto chunk = datafile::DataFile_FindChunk(bytes, "PATH");
        ASSERT_TRUE(chunk);
        const uint32_t record = datafile::DataFile_ReadU32(bytes, chunk->offset + 4);
        // The record offset itself, or the point count.
        datafile::DataFile_WriteU32(bytes, damage == 0 ? chunk->offset + 4 : record + 16,
                                    recordWords[damage]);
        EXPECT_FALSE(LoadGame(bytes).loaded) << damage;
        EXPECT_NE(GameData_FailureText().find("chunk PATH"), std::string::npos) << damage;
    }
}
