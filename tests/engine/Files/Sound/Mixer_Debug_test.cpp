// The mixer's audio debug view: sources never played are left out, each other source gets a row
// in its state's colour, with the offset in its column.
#include <gtest/gtest.h>

#include <vector>

#include "Files/Debug/Debug_Overlay.h"
#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Audio_Main.h"
#include "engine/Files/Sound/Mixer_TestSupport.h"
#include "support/Graphics_TestSupport.h"

namespace {

class MixerDebugViewTest : public MixerTest {
protected:
    void SetUp() override {
        MixerTest::SetUp();
        graphics_test::UseOffscreenVideo();
        GR_D3D_Display().driverTypes = {gpu::DriverType::Null};
        ASSERT_TRUE(GR_Init(nullptr, 64, 48, 0));
    }
    void TearDown() override {
        GR_Batch_Flush();
        graphics_test::StopGraphics();
        MixerTest::TearDown();
    }
};

TEST_F(MixerDebugViewTest, RowsSkipUnplayedSourcesAndTakeTheStateColour) {
    const struct {
        void (*action)(ALuint);
        uint32_t vertexColour;  // 0xAABBGGRR
    } cases[] = {
        {alSourceStop, 0xFFFF0000u},   // stopped: 0xFF0000FF
        {alSourcePause, 0xFFFFFF00u},  // paused: 0xFF00FFFF
    };
    for (const auto& c : cases) {
        UseDevice(AL_FORMAT_STEREO_FLOAT32, 48000);
        Source();  // never played: no row
        const ALuint shown = Source();
        alSourcePlay(shown);
        c.action(shown);
        GR_Batch_Flush();
        ALu_DrawDebugOverlay();
        // The view's texts share one batch; the last of them is the row's offset, "%08x".
        const BatchPending pending = GR_Batch_Pending();
        ASSERT_EQ(pending.key, kVertexTextured);
        ASSERT_GE(pending.count, 48u);
        const auto* v = static_cast<const VertexTextured*>(pending.vertices) + (pending.count - 48);
        const float line = float(DebugOverlay_LineHeight());
        EXPECT_FLOAT_EQ(v[0].y, 100.0f + 2 * line);
        const int32_t w3 = DebugOverlay_TextWidth("MMM", 3), w5 = DebugOverlay_TextWidth("MMMMM", 5);
        const int32_t w8 = DebugOverlay_TextWidth("MMMMMMMM", 8);
        EXPECT_FLOAT_EQ(v[0].x, float(10 + 4 * w3 + w5 + 2 * w8));
        EXPECT_EQ(v[0].colour, c.vertexColour);
    }
}

// Without a chosen group the sync view is one outlined line; a group index that names no
// group draws the same instead of reading past the table.
TEST_F(MixerDebugViewTest, SyncViewWithoutAGroupShowsTheCountOnly) {
    for (const int32_t group : {-1, 7}) {
        Audio_Ogg().SetDebugSyncGroup(group);
        GR_Batch_Flush();
        Audio_DrawSyncDebugOverlay();
        const BatchPending pending = GR_Batch_Pending();
        ASSERT_EQ(pending.key, kVertexTextured);
        // "Audio Sync Count 0": 15 drawn characters, five times (outline and text).
        EXPECT_EQ(pending.count, 15u * 6 * 5) << group;
    }
    Audio_Ogg().SetDebugSyncGroup(-1);
}

}  // namespace
