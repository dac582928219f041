// The start splash: five frames of "splash.png" (or the engine's own logo when the game's
// header asks for it), scaled to the window with its aspect ratio kept.
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Files/Graphics/Graphics_Main.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Graphics_API/Graphics_SceneM.h"
#include "Files/IO/IO_FileHelpers.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_Header.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Support/Support_Thread.h"
#include "Win32/Win32_Messages.h"
#include "Win32/Win32_Startup.h"
#include "layers/os/Os_File.h"

namespace {

constexpr const char* kSplashFile = "splash.png";
constexpr int kSplashFrames = 5;
constexpr uint32_t kSplashFramePauseMs = 500;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

struct SplashImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;  // rows from the top, bytes R, G, B, A
};

// Only the very first splash frame of the process is shown without a pause.
bool g_firstFrameShown = false;

bool ReadPng(const char* path, SplashImage& image) {
    std::string bytes;
    if (!Os_ReadWholeFile(path, bytes)) return false;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0) return false;
    png.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int32_t>(png.width);
    image.height = static_cast<int32_t>(png.height);
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
        png_image_free(&png);
        return false;
    }
    return image.width > 0 && image.height > 0;
}

// The engine's logo: its name in block letters, light on dark.
SplashImage BuildLogo() {
    // 5 x 7 cell glyphs of the letters of "TESSEL", one row per entry, bit 4 the leftmost cell.
    static const uint8_t kT[7] = {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04};
    static const uint8_t kE[7] = {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F};
    static const uint8_t kS[7] = {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E};
    static const uint8_t kL[7] = {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F};
    const uint8_t* const word[] = {kT, kE, kS, kS, kE, kL};
    constexpr int kLetters = 6;
    constexpr int kCellPixels = 8;
    constexpr int kColumns = kLetters * 6 + 1;  // one cell of space around and between letters
    constexpr int kRows = 9;
    constexpr uint32_t kBackground = 0xFF302418u;  // 0xAABBGGRR

    SplashImage logo;
    logo.width = kColumns * kCellPixels;
    logo.height = kRows * kCellPixels;
    logo.pixels.resize(static_cast<size_t>(logo.width) * logo.height * 4);
    auto* pixels = reinterpret_cast<uint32_t*>(logo.pixels.data());
    for (int y = 0; y < logo.height; ++y) {
        for (int x = 0; x < logo.width; ++x) {
            const int column = x / kCellPixels - 1;
            const int row = y / kCellPixels - 1;
            const int letter = column / 6;
            const int cell = column % 6;
            const bool lit = column >= 0 && row >= 0 && row < 7 && letter < kLetters && cell < 5 &&
                             (word[letter][row] & (0x10 >> cell)) != 0;
            pixels[static_cast<size_t>(y) * logo.width + x] = lit ? kWhite : kBackground;
        }
    }
    return logo;
}

// The quad that fills the window with the image, keeping its aspect ratio: equal bars at the
// sides of a relatively wider window, above and below a relatively taller one.
void FitToWindow(const SplashImage& image, float windowWidth, float windowHeight, float& x1, float& y1, float& x2,
                 float& y2) {
    const float imageAspect = static_cast<float>(image.width) / static_cast<float>(image.height);
    const float windowAspect = windowWidth / windowHeight;
    x1 = 0;
    y1 = 0;
    x2 = windowWidth;
    y2 = windowHeight;
    if (windowAspect > imageAspect) {
        const float bar = (1.0f - imageAspect / windowAspect) * 0.5f * windowWidth;
        x1 = bar;
        x2 = windowWidth - bar;
    } else if (windowAspect < imageAspect) {
        const float bar = (1.0f - windowAspect / imageAspect) * 0.5f * windowHeight;
        y1 = bar;
        y2 = windowHeight - bar;
    }
}

void ShowFrame(const SplashImage& image, int32_t texture) {
    const DisplayState& display = GR_D3D_Display();
    const float width = static_cast<float>(display.screenWidth);
    const float height = static_cast<float>(display.screenHeight);
    GR_StartFrame();
    GR_D3D_Clear(kOpaqueBlack, 1.0f, 0, kClearColour | kClearDepth);
    if (width > 0 && height > 0) {
        GR_SetViewProjection(0, 0, width, height, 0);
        float x1, y1, x2, y2;
        FitToWindow(image, width, height, x1, y1, x2, y2);
        const TextureEntry* entry = GR_Texture_GetEntry(texture);
        const float right = static_cast<float>(image.width) * entry->texelWidth;
        const float bottom = static_cast<float>(image.height) * entry->texelHeight;
        GR_Batch_WriteQuad(entry->texture, x1, y1, x2, y1, x2, y2, x1, y2, 0, 0, right, bottom, kWhite, kWhite,
                           kWhite, kWhite);
    }
    GR_Batch_Flush();
    if (g_firstFrameShown) Thread_Sleep(kSplashFramePauseMs);
    g_firstFrameShown = true;
    GR_EndScene();
    GR_D3D_PresentFrame();
    Win32_ProcessMessages();
    GR_Batch_Flush();
}

}  // namespace

void Runner_ShowSplash() {
    if (Options_Get().headless) return;
    SplashImage image;
    if ((g_GameData.header.optionFlags & kHeaderStartLogo) != 0) {
        image = BuildLogo();
    } else if (!File_Exists(kSplashFile) || !ReadPng(kSplashFile, image)) {
        return;
    }
    const int32_t texture = GR_Texture_CreateFromPixels(image.width, image.height, image.pixels.data(),
                                                        static_cast<uint32_t>(image.pixels.size()));
    if (texture < 0) return;
    const bool interpolated = RenderState_Extras().interpolate[0] != 0;
    GR_SetInterpolationAll(true);
    for (int frame = 0; frame < kSplashFrames; ++frame) ShowFrame(image, texture);
    GR_SetInterpolationAll(interpolated);
    GR_Texture_Free(texture);
}
