// Graphics started for tests: on the recording null device (call logs, no pixels), or on the GL
// device of a window on SDL's offscreen video driver (real pixels, no display needed).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Graphics/Graphics_Main.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_VertexFormat.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Graphics_API/Graphics_SceneM.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Files/Support/Support_Thread.h"
#include "Platform/MemoryManager.h"
#include "Win32/Win32_Window.h"
#include "layers/gpu/Gpu.h"
#include "support/Graphics_Drivers.h"

namespace graphics_test {

inline void UseOffscreenVideo() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

inline void StopGraphics() {
    gpu::Fault_ClearAll();
    GR_Surface_FreeAll();
    GR_D3D_Shutdown();
    GR_Texture_FreeAll();
    VertexFormat_DeleteAll();
}

// Graphics on the null device, with no window: every device call lands in the log.
class NullGraphicsTest : public ::testing::Test {
protected:
    static constexpr int32_t kWidth = 64;
    static constexpr int32_t kHeight = 48;

    void SetUp() override {
        UseOffscreenVideo();
        GR_D3D_Display().driverTypes = {gpu::DriverType::Null};
        ASSERT_TRUE(GR_Init(nullptr, kWidth, kHeight, 0));
        ASSERT_TRUE(GR_D3D_Device);
        m_log = gpu::NullDevice_GetLog(GR_D3D_Device);
        ASSERT_TRUE(m_log);
        m_log->Clear();
    }

    void TearDown() override { StopGraphics(); }

    // The log of the device in use (a rebuild makes a new device with a new log).
    gpu::ICallLog& Log() {
        m_log = gpu::NullDevice_GetLog(GR_D3D_Device);
        return *m_log;
    }

    size_t Count(const char* name) { return Log().Names({name}).size(); }

    std::vector<std::string> Texts(const char* name) {
        std::vector<std::string> texts;
        for (const gpu::CallRecord& call : Log().Calls()) {
            if (call.name == name) texts.push_back(call.text);
        }
        return texts;
    }

    std::shared_ptr<gpu::ICallLog> m_log;
};

// Graphics on the GL device of an offscreen window of width x height, in a frame drawing into
// the screen texture.
enum class GLStart { Ready, NoContext, Failed };
inline GLStart StartOffscreenGL(int32_t width, int32_t height) {
    UseOffscreenVideo();
    Window_State() = WindowState{};
    Window_State().caption = "graphics test";
    Thread_SetMainMarker(1);
    if (!Window_Create(width, height)) return GLStart::Failed;
    Test_KeepGraphicsDriversLoaded();
    GR_D3D_Display().driverTypes = {gpu::DriverType::Software};
    if (!GR_Init(Window_State().handle, width, height, 0)) return GLStart::Failed;
    if (!GR_D3D_Device) return GLStart::NoContext;
    return GR_StartFrame() ? GLStart::Ready : GLStart::Failed;
}

// In a fixture's SetUp: fails or skips the test unless graphics started.
#define START_OFFSCREEN_GL_OR_RETURN(width, height)                         \
    switch (graphics_test::StartOffscreenGL((width), (height))) {           \
        case graphics_test::GLStart::Ready:                                 \
            break;                                                          \
        case graphics_test::GLStart::NoContext:                             \
            GTEST_SKIP() << "no OpenGL 4.5 core context can be made here";  \
        case graphics_test::GLStart::Failed:                                \
            FAIL() << "the offscreen window or its graphics did not start"; \
    }

inline void StopOffscreenGL() {
    StopGraphics();
    if (Window_State().handle != nullptr) Window_Destroy(Window_State().handle);
    Thread_SetMainMarker(0);
}

// The screen texture as 0xAABBGGRR words, rows from the top; empty when it cannot be read.
inline std::vector<uint32_t> ReadScreen(int32_t width, int32_t height) {
    uint32_t* pixels = GR_ReadScreenPixels(0, 0, width, height);
    std::vector<uint32_t> copy;
    if (pixels != nullptr) copy.assign(pixels, pixels + width * height);
    QK_FREE(pixels);
    return copy;
}

// Two triangles of 16-byte vertices covering the rectangle, in the current view's coordinates.
inline void DrawColourRect(float x1, float y1, float x2, float y2, uint32_t colour) {
    auto* v = static_cast<VertexColour*>(GR_Batch_AllocVertices(kPrimTriangleList, nullptr, kVertexColour, 6));
    v[0] = VertexColour{x1, y1, 0, colour};
    v[1] = VertexColour{x2, y1, 0, colour};
    v[2] = VertexColour{x2, y2, 0, colour};
    v[3] = v[2];
    v[4] = VertexColour{x1, y2, 0, colour};
    v[5] = v[0];
}

class GLGraphicsTest : public ::testing::Test {
protected:
    static constexpr int32_t kWidth = 32;
    static constexpr int32_t kHeight = 24;

    void SetUp() override { START_OFFSCREEN_GL_OR_RETURN(kWidth, kHeight); }

    void TearDown() override { StopOffscreenGL(); }

    std::vector<uint32_t> Screen() { return ReadScreen(kWidth, kHeight); }

    uint32_t Pixel(int32_t x, int32_t y) {
        const std::vector<uint32_t> screen = Screen();
        return screen.empty() ? 0xDEADBEEFu : screen[size_t(y) * kWidth + x];
    }

    static void DrawRect(float x1, float y1, float x2, float y2, uint32_t colour) {
        DrawColourRect(x1, y1, x2, y2, colour);
    }
};

// Channels within a small tolerance (blending and unorm rounding).
inline bool NearColour(uint32_t actual, uint32_t expected, int tolerance = 2) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (a - e > tolerance || e - a > tolerance) return false;
    }
    return true;
}

inline std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", value);
    return text;
}

// Every pixel of the screen texture is near the colour; the first one that is not is named.
inline ::testing::AssertionResult ScreenIs(int32_t width, int32_t height, uint32_t expected) {
    const std::vector<uint32_t> screen = ReadScreen(width, height);
    if (screen.empty()) return ::testing::AssertionFailure() << "the screen could not be read";
    for (size_t i = 0; i < screen.size(); ++i) {
        if (!NearColour(screen[i], expected)) {
            return ::testing::AssertionFailure() << "pixel (" << i % width << ", " << i / width << ") is "
                                                 << Hex(screen[i]) << ", not " << Hex(expected);
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace graphics_test
