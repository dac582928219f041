// The debug overlay: its text layout and vertex use on the null device, the panel's click areas
// and the hidden click gestures, and the frame-time bar and panel read back as pixels from an
// offscreen GL frame.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Files/Debug/Debug_Commands.h"
#include "Files/Debug/Debug_Overlay.h"
#include "Files/Debug/Debug_Packet.h"
#include "Files/Debug/Debug_OverlayPanel.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_SceneM.h"
#include "Files/IO/IO_Input.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Support/Support_FakeClock.h"
#include "support/Graphics_TestSupport.h"

namespace {

uint32_t& OverlayTestFlags() { return Options_Get().overlayFlags; }

std::vector<VertexTextured> OverlayTestTexturedPending() {
    const BatchPending pending = GR_Batch_Pending();
    std::vector<VertexTextured> vertices;
    if (pending.type >= 0 && pending.key == kVertexTextured) {
        const auto* first = static_cast<const VertexTextured*>(pending.vertices);
        vertices.assign(first, first + pending.count);
    }
    return vertices;
}

class DebugOverlayNullTest : public graphics_test::NullGraphicsTest {
protected:
    static constexpr int32_t kWindowWidth = 200;
    static constexpr int32_t kWindowHeight = 100;

    void SetUp() override {
        NullGraphicsTest::SetUp();
        Window_State().requestedClientWidth = kWindowWidth;
        Window_State().requestedClientHeight = kWindowHeight;
        OverlayTestFlags() = 0;
        DebugOverlay_ResetClicks();
        GR_Batch_Flush();
    }
    void TearDown() override {
        OverlayTestFlags() = 0;
        IO_FrameStateForWrite().mouseReleased[0][0] = 0;
        Window_State() = WindowState{};
        NullGraphicsTest::TearDown();
    }

    // A left-button release at (x, y) in window pixels, seen by the overlay's end of frame.
    static void Click(float x, float y) {
        IOInputState& input = IO_FrameStateForWrite();
        input.mouseX[0] = int32_t(x);
        input.mouseY[0] = int32_t(y);
        input.mouseReleased[0][0] = 1;
        DebugOverlay_EndFrame();
        input.mouseReleased[0][0] = 0;
        GR_Batch_Flush();
    }
    static void ClickCell(const DebugOverlayCell& cell) {
        Click((cell.column + 0.5f) * kWindowWidth / 10, (cell.row + 0.5f) * kWindowHeight / 10);
    }
};

TEST_F(DebugOverlayNullTest, TextSkipsSpacesAndHighCodesAndStopsAtTabColumns) {
    const int32_t a = DebugOverlay_Glyph('A').width;
    ASSERT_GT(a, 0);
    ASSERT_LT(a, 64);
    // Every byte has a glyph: codes without an image advance like a space.
    EXPECT_EQ(DebugOverlay_Glyph(200).width, DebugOverlay_Glyph(' ').width);
    EXPECT_EQ(DebugOverlay_Glyph(1).width, DebugOverlay_Glyph(' ').width);

    const float width = DebugOverlay_DrawText(3.0f, 5.0f, 1.0f, 1.0f, 0xFFFFFFFFu, "A\tB \xC8", 100);
    const std::vector<VertexTextured> v = OverlayTestTexturedPending();
    ASSERT_EQ(v.size(), 12u);  // the space and code 200 give their vertices back
    EXPECT_FLOAT_EQ(v[0].x, 3.0f);
    EXPECT_FLOAT_EQ(v[0].y, 5.0f);
    EXPECT_FLOAT_EQ(v[0].z, 0.7f);
    EXPECT_FLOAT_EQ(v[6].x, 64.0f);  // the tab moved to the next 64-pixel column
    EXPECT_FLOAT_EQ(width, 64.0f + DebugOverlay_Glyph('B').width + 2 * DebugOverlay_Glyph(' ').width - 3.0f);
    const DebugOverlayGlyph& g = DebugOverlay_Glyph('A');
    EXPECT_FLOAT_EQ(v[0].u, g.column / 256.0f);
    EXPECT_FLOAT_EQ(v[4].v, (g.row + g.height) / 128.0f);
    // Colours arrive as 0xAARRGGBB and are stored with red in the low byte.
    GR_Batch_Flush();
    DebugOverlay_DrawText(0, 0, 2.0f, 1.0f, 0x80112233u, "AB", 1);
    const std::vector<VertexTextured> one = OverlayTestTexturedPending();
    ASSERT_EQ(one.size(), 6u);  // the count limits the characters
    EXPECT_EQ(one[0].colour, 0x80332211u);
    EXPECT_FLOAT_EQ(one[1].x, 2.0f * a);
    EXPECT_EQ(DebugOverlay_TextWidth("AAAA", 2), 2 * a);
}

TEST_F(DebugOverlayNullTest, OutlinedTextDrawsFiveTimesAndAddsTwo) {
    EXPECT_EQ(DebugOverlay_DrawTextOutlined(0, 0, 0xFF000000u, 0xFFFFFFFFu, nullptr), 0.0f);
    const float width = DebugOverlay_DrawTextOutlined(10, 20, 0xFF000000u, 0xFFFFFFFFu, "%d", 7);
    const std::vector<VertexTextured> v = OverlayTestTexturedPending();
    ASSERT_EQ(v.size(), 30u);
    const float expectedX[5] = {9, 11, 9, 11, 10}, expectedY[5] = {19, 19, 21, 21, 20};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(v[i * 6].x, expectedX[i]) << i;
        EXPECT_FLOAT_EQ(v[i * 6].y, expectedY[i]) << i;
        EXPECT_EQ(v[i * 6].colour, i < 4 ? 0xFF000000u : 0xFFFFFFFFu) << i;
    }
    EXPECT_FLOAT_EQ(width, DebugOverlay_Glyph('7').width + 2.0f);
}

TEST_F(DebugOverlayNullTest, PanelAreasCloseAndToggle) {
    const struct {
        uint32_t before;
        float x, y;
        uint32_t after;
    } cases[] = {
        {1 | 8 | 2, kWindowWidth - 50, 88, 2},           // CLOSE clears the panel and its switches
        {1 | 8, kWindowWidth - 80, 88, 1 | 8},           // the CLOSE area's left edge is outside
        {1 | 8, 11, 11, 1 | 8 | 2},                      // FPS switch on
        {1 | 8 | 2, 73, 25, 1 | 8},                      // and off, at its far corner
        {1 | 8, 40, 40, 1 | 8 | 16},                     // AUDIO switch
        {1 | 8 | 16, 40, 46, 1 | 8 | 16},                // below the AUDIO area
        {1, 40, 40, 1},                                  // no switches shown: nothing toggles
    };
    for (const auto& c : cases) {
        OverlayTestFlags() = c.before;
        Click(c.x, c.y);
        EXPECT_EQ(OverlayTestFlags(), c.after) << c.x << "," << c.y;
    }
}

TEST_F(DebugOverlayNullTest, GesturesShowThePanelThenItsSwitches) {
    const DebugOverlayCell* panel = DebugOverlay_PanelSequence();
    // A wrong cell part-way starts the count again; a pointer outside the grid leaves it.
    ClickCell(panel[0]);
    ClickCell(panel[1]);
    EXPECT_EQ(DebugOverlay_ClickCount(), 2);
    Click(-30, -30);
    EXPECT_EQ(DebugOverlay_ClickCount(), 2);
    Click(kWindowWidth / 2, kWindowHeight / 2);  // the centre is not the third cell
    EXPECT_EQ(DebugOverlay_ClickCount(), 0);
    for (int32_t i = 0; i < kDebugOverlayPanelSequenceLength; ++i) {
        EXPECT_EQ(OverlayTestFlags() & kOverlayInfoPanel, 0u) << i;
        ClickCell(panel[i]);
    }
    EXPECT_EQ(OverlayTestFlags(), kOverlayInfoPanel);

    // Clicks inside a cell's tolerance count.
    const DebugOverlayCell* switches = DebugOverlay_SwitchSequence();
    for (int32_t i = 0; i < kDebugOverlaySwitchSequenceLength; ++i) {
        DebugOverlayCell near = switches[i];
        near.column += near.column < 9 ? near.tolerance : -near.tolerance;
        ClickCell(near);
    }
    EXPECT_EQ(OverlayTestFlags(), kOverlayInfoPanel | kOverlayPanelSwitches);
}

TEST_F(DebugOverlayNullTest, MarkersBeyondTheLimitAreNotRecorded) {
    CFakeClock clock;
    Timing_InstallSource(&clock);
    DebugOverlay_BeginFrame();
    for (int32_t i = 0; i < kDebugOverlayMaxMarkers + 50; ++i) DebugOverlay_BeginMarker(0xFFFF0000u, "m");
    EXPECT_EQ(DebugOverlay_MarkerCount(), kDebugOverlayMaxMarkers);
    clock.Advance(5);
    DebugOverlay_EndMarker();  // an unrecorded marker's end closes the innermost recorded one
    EXPECT_EQ(DebugOverlay_Markers()[kDebugOverlayMaxMarkers - 1].end, clock.Microseconds());
    DebugOverlay_EndFrame();
    Timing_InstallSource(nullptr);
}

// A real frame on the offscreen GL device, read back.
class DebugOverlayPixelTest : public ::testing::Test {
protected:
    static constexpr int32_t kWidth = 160;
    static constexpr int32_t kHeight = 120;

    void SetUp() override {
        START_OFFSCREEN_GL_OR_RETURN(kWidth, kHeight);
        Window_State().requestedClientWidth = kWidth;
        Window_State().requestedClientHeight = kHeight;
        GR_EndScene();  // the frame the start-up opened, before the clock is ours
        Timing_InstallSource(&m_clock);
    }
    void TearDown() override {
        Timing_InstallSource(nullptr);
        OverlayTestFlags() = 0;
        graphics_test::StopOffscreenGL();
    }

    // One frame of the given length cleared to the colour (0xAABBGGRR), overlay flags as given.
    std::vector<uint32_t> Frame(uint32_t flags, int64_t microseconds, uint32_t clear) {
        OverlayTestFlags() = flags;
        GR_BeginScene();
        GR_D3D_Clear(clear, 1.0f, 0, kClearColour);
        m_clock.Advance(microseconds);
        GR_EndScene();
        return graphics_test::ReadScreen(kWidth, kHeight);
    }
    static uint32_t At(const std::vector<uint32_t>& p, int32_t x, int32_t y) { return p[size_t(y) * kWidth + x]; }
    // Pixels of the rectangle [x0, x1) x [y0, y1) whose red is above 200.
    static int32_t Bright(const std::vector<uint32_t>& p, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        int32_t n = 0;
        for (int32_t y = y0; y < y1; ++y) {
            for (int32_t x = x0; x < x1; ++x) n += (At(p, x, y) & 0xFFu) > 200 ? 1 : 0;
        }
        return n;
    }

    CFakeClock m_clock;
};

TEST_F(DebugOverlayPixelTest, SixtyFramesASecondFillAQuarterOfTheBar) {
    const std::vector<uint32_t> p = Frame(kOverlayFrameTimeBar, 16667, 0xFF000000u);
    ASSERT_EQ(p.size(), size_t(kWidth * kHeight));
    EXPECT_NEAR(DebugOverlay_FramesPerSecond(), 60.0f, 0.01f);
    const int32_t q = kWidth / 4;
    EXPECT_EQ(At(p, q / 2, 18), 0xFF800000u);  // "Total" in its colour
    EXPECT_EQ(At(p, q - 2, 18), 0xFF800000u);
    EXPECT_EQ(At(p, q + 3, 18), 0xFF000000u);  // past a quarter nothing
    EXPECT_EQ(At(p, q, 18), 0xFFFFFFFFu);      // the tick lines
    EXPECT_EQ(At(p, 2 * q, 9), 0xFFFFFFFFu);
    EXPECT_EQ(At(p, 2 * q, 21), 0xFF000000u);
    EXPECT_GT(Bright(p, 0, 0, 40, 10), 0);  // the frames-per-second figure
    EXPECT_EQ(Bright(p, 0, 24, kWidth, kHeight), 0);

    // Flag 2 clear: no bar, no line.
    const std::vector<uint32_t> off = Frame(0, 16667, 0xFF000000u);
    EXPECT_EQ(Bright(off, 0, 0, kWidth, kHeight), 0);
    EXPECT_EQ(At(off, q / 2, 18), 0xFF000000u);
}

TEST_F(DebugOverlayPixelTest, PanelDarkensTheTopAndShowsItsSwitches) {
    const std::vector<uint32_t> p = Frame(kOverlayInfoPanel | kOverlayPanelSwitches, 16667, 0xFFFFFFFFu);
    ASSERT_EQ(p.size(), size_t(kWidth * kHeight));
    const uint32_t dimmed = At(p, kWidth / 2, 97) & 0xFFu;  // 0xC0 black over white
    EXPECT_NEAR(int32_t(dimmed), 0x3F, 3);
    EXPECT_EQ(At(p, kWidth / 2, 105), 0xFFFFFFFFu);
    EXPECT_GT(Bright(p, kWidth - 80, 80, kWidth, 96), 0);  // "CLOSE"
    // "FPS : OFF" reaches past where "FPS : ON" ends; with flag 2 it does not.
    const int32_t onEnd = 10 + DebugOverlay_TextWidth("FPS : ON", 8);
    const int32_t offEnd = 10 + DebugOverlay_TextWidth("FPS : OFF", 9);
    EXPECT_GT(Bright(p, onEnd + 1, 10, offEnd, 24), 0);
    const std::vector<uint32_t> on =
        Frame(kOverlayInfoPanel | kOverlayPanelSwitches | kOverlayFrameTimeBar, 16667, 0xFFFFFFFFu);
    EXPECT_EQ(Bright(on, onEnd + 1, 10, offEnd, 24), 0);
}

// The debugger asks for a texture's pixels; unknown textures and surfaces answer -1.
TEST_F(DebugOverlayPixelTest, DebuggerReadsTexturePixelsBack) {
    const uint32_t source[4] = {0xFF0000FFu, 0xFF00FF00u, 0x80FF0000u, 0xFFFFFFFFu};
    const int32_t texture = GR_Texture_CreateFromPixels(2, 2, reinterpret_cast<const uint8_t*>(source), 16);
    ASSERT_GE(texture, 0);
    std::vector<uint32_t> words = {kDebugPacketTag, kDebugPacketHeaderWord, 0, 18, 3, uint32_t(texture), 1,
                                   12345, 1, 999, 0};
    words[2] = uint32_t(words.size() * 4);
    std::vector<uint8_t> reply;
    ASSERT_TRUE(ProcessDebugPacket(reinterpret_cast<const uint8_t*>(words.data()), words.size() * 4, &reply));
    DebugPacketReader reader(reply.data(), reply.size());
    EXPECT_EQ(reader.ReadU32(), kDebugPacketTag);
    EXPECT_EQ(reader.ReadU32(), reply.size());
    EXPECT_EQ(reader.ReadU32(), 18u);
    EXPECT_EQ(reader.ReadU32(), 3u);
    EXPECT_EQ(reader.ReadS32(), texture);
    EXPECT_EQ(reader.ReadS32(), -1);
    EXPECT_EQ(reader.ReadU32(), 2u);
    EXPECT_EQ(reader.ReadU32(), 2u);
    EXPECT_EQ(reader.ReadU32(), 16u);
    const uint8_t* pixels = nullptr;
    ASSERT_TRUE(reader.ReadBlock(16, &pixels));
    EXPECT_EQ(std::memcmp(pixels, source, 16), 0);
    EXPECT_EQ(reader.ReadS32(), -1);  // no texture 12345
    EXPECT_EQ(reader.ReadS32(), -1);  // no surface 999
    EXPECT_EQ(reader.Remaining(), 0u);
    GR_Texture_Free(texture);

    // A count larger than the packet holds stops at the packet's end.
    words = {kDebugPacketTag, kDebugPacketHeaderWord, 0, 18, 1000000, 12345, 1};
    words[2] = uint32_t(words.size() * 4);
    ASSERT_TRUE(ProcessDebugPacket(reinterpret_cast<const uint8_t*>(words.data()), words.size() * 4, &reply));
    DebugPacketReader shortReader(reply.data(), reply.size());
    shortReader.ReadU32();
    shortReader.ReadU32();
    shortReader.ReadU32();
    EXPECT_EQ(shortReader.ReadU32(), 1u);
}

}  // namespace
