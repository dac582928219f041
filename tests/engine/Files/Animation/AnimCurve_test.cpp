// Animation curves: sampling by type, evaluation, resampling on change and the ACRV chunk.
#include <gtest/gtest.h>

#include <memory>

#include "Files/Animation/AnimCurve_Main.h"
#include "engine/Files/IO/IO_TestSupport.h"

namespace {

std::unique_ptr<CAnimCurveChannel> MakeCurveChannel(int32_t type, int32_t iterations,
                                                    std::vector<std::pair<float, float>> points) {
    auto channel = std::make_unique<CAnimCurveChannel>();
    channel->m_type = type;
    channel->m_iterations = iterations;
    for (auto [x, y] : points) {
        auto point = std::make_unique<CCurvePoint>();
        point->m_position = x;
        point->m_value = y;
        channel->m_points.push_back(std::move(point));
    }
    return channel;
}

struct CurveTable : ::testing::Test {
    void TearDown() override {
        AnimCurve_FreeAll();
        GameData_Free();
    }
};

}  // namespace

TEST(AnimCurve, LinearEvaluationClampsAndHandlesFewSamples) {
    auto channel = MakeCurveChannel(ANIMCURVE_TYPE_LINEAR, 16, {{0, 0}, {1, 10}});
    struct EvalCase {
        float position;
        float expected;
    };
    for (const EvalCase& test : {EvalCase{0.25f, 2.5f}, {-3, 0}, {7, 10}, {1, 10}}) {
        EXPECT_FLOAT_EQ(channel->Evaluate(test.position), test.expected) << test.position;
    }
    auto sameX = MakeCurveChannel(ANIMCURVE_TYPE_LINEAR, 16, {{0, 1}, {0.5f, 3}, {0.5f, 8}});
    EXPECT_FLOAT_EQ(sameX->Evaluate(0.5f), 3.0f);
    // Fewer than two samples are never read past: none gives 0, one its value.
    EXPECT_EQ(MakeCurveChannel(ANIMCURVE_TYPE_LINEAR, 16, {})->Evaluate(0.5f), 0.0f);
    EXPECT_EQ(MakeCurveChannel(ANIMCURVE_TYPE_LINEAR, 16, {{0.3f, 4}})->Evaluate(0.9f), 4.0f);
    EXPECT_EQ(MakeCurveChannel(ANIMCURVE_TYPE_BEZIER, 16, {{0.3f, 4}})->Evaluate(0.9f), 0.0f);
}

TEST(AnimCurve, SmoothAndBezierSampling) {
    auto bezier = MakeCurveChannel(ANIMCURVE_TYPE_BEZIER, 16, {{0, 0}, {1, 1}});
    bezier->BuildSamples();
    ASSERT_EQ(bezier->m_samples.size(), 33u);
    EXPECT_EQ(bezier->m_samples.front().x, 0.0f);
    EXPECT_EQ(bezier->m_samples.front().y, 0.0f);
    EXPECT_EQ(bezier->m_samples.back().x, 1.0f);

    auto smooth = MakeCurveChannel(ANIMCURVE_TYPE_SMOOTH, 4, {{0, 0}, {0.4f, 5}, {1, 2}});
    smooth->BuildSamples();
    ASSERT_EQ(smooth->m_samples.size(), 9u);
    const float inner[] = {0, 0.4f, 1};
    for (int segment = 0; segment < 2; ++segment) {
        float previous = inner[segment];
        for (int j = 0; j < 4; ++j) {
            const CurveSample& sample = smooth->m_samples[static_cast<size_t>(segment * 4 + j)];
            EXPECT_GE(sample.x, previous);
            EXPECT_LE(sample.x, inner[segment + 1]);
            previous = sample.x;
        }
    }
    EXPECT_EQ(smooth->m_samples.back().y, 2.0f);

    // The smooth curve passes through its points (values spanning less than 1 included).
    auto small = MakeCurveChannel(ANIMCURVE_TYPE_SMOOTH, 8, {{0, 0.1f}, {0.5f, 0.5f}, {1, 0.2f}});
    EXPECT_NEAR(small->Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(small->Evaluate(0.0f), 0.1f, 1e-5f);

    // Iterations of 0 or below give only the closing sample.
    auto none = MakeCurveChannel(ANIMCURVE_TYPE_BEZIER, -3, {{0, 0}, {1, 1}});
    none->BuildSamples();
    EXPECT_EQ(none->m_samples.size(), 1u);
}

TEST(AnimCurve, ChangedPointRebuildsTheSamplesOnce) {
    auto channel = MakeCurveChannel(ANIMCURVE_TYPE_LINEAR, 16, {{0, 0}, {1, 10}});
    EXPECT_FLOAT_EQ(channel->Evaluate(0.5f), 5.0f);
    EXPECT_FALSE(channel->NeedsResample());
    channel->m_points[1]->m_value = 20;
    channel->m_points[1]->MarkChanged();
    EXPECT_FLOAT_EQ(channel->Evaluate(0.5f), 10.0f);
    EXPECT_FALSE(channel->NeedsResample());
}

TEST_F(CurveTable, TableSlotsAndChunk) {
    CAnimCurve* first = AnimCurve_Create();
    CAnimCurve* second = AnimCurve_Create();
    EXPECT_EQ(first->m_index, 0);
    EXPECT_EQ(second->m_index, 1);
    EXPECT_EQ(AnimCurve_TableSize(), 2);
    AnimCurve_Free(first);
    EXPECT_FALSE(AnimCurve_Exists(0));
    EXPECT_EQ(AnimCurve_Create()->m_index, 0);
    EXPECT_EQ(AnimCurve_Get(-1), nullptr);
    AnimCurve_FreeAll();

    AnimCurve_RegisterLoader();
    datafile::GameDataDescription game;
    datafile::CurveDesc ease;
    ease.name = "acEase";
    ease.channels = {{"x", 0, 16, {{0, 0}, {1, 4}}}, {"y", 2, 8, {{0, 1}, {1, 2}}}};
    game.animCurves = {ease, datafile::CurveDesc{}};
    ASSERT_TRUE(LoadGame(game).loaded) << GameData_FailureText();
    EXPECT_EQ(AnimCurve_FindIndex("acEase"), 0);
    EXPECT_EQ(AnimCurve_GetName(1), nullptr);
    CAnimCurve* loaded = AnimCurve_Get(0);
    ASSERT_EQ(loaded->m_channels.size(), 2u);
    EXPECT_TRUE(loaded->m_loaded);
    EXPECT_EQ(loaded->m_channels[1]->m_type, 2);
    EXPECT_FLOAT_EQ(loaded->m_channels[0]->Evaluate(0.5f), 2.0f);

    // A point count that runs past the file is a damaged chunk naming the curve.
    auto bytes = datafile::DataFile_Build(game);
    const auto chunk = datafile::DataFile_FindChunk(bytes, "ACRV");
    ASSERT_TRUE(chunk);
    const uint32_t record = datafile::DataFile_ReadU32(bytes, chunk->offset + 8);
    datafile::DataFile_WriteU32(bytes, record + 12 + 12, 0x10000000u);
    AnimCurve_FreeAll();
    EXPECT_FALSE(LoadGame(bytes).loaded);
    EXPECT_NE(GameData_FailureText().find("acEase"), std::string::npos) << GameData_FailureText();
    EXPECT_EQ(AnimCurve_Find("acEase"), nullptr);
}
