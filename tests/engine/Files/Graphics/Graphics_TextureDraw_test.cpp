// The texture table and its quad routines on the null device: the vertices each routine queues
// (positions, texture coordinates, colours and their order), the fix-ups stored in entries and
// the table's slots and encoded sources.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_TextureDraw.h"
#include "Files/Graphics_API/Image_Codecs.h"
#include "support/Graphics_TestSupport.h"

namespace {

using graphics_test::NullGraphicsTest;

class TextureDrawTest : public NullGraphicsTest {
protected:
    void SetUp() override {
        NullGraphicsTest::SetUp();
        std::vector<uint32_t> pixels(16 * 16, 0xFFFFFFFFu);
        m_id = GR_Texture_CreateFromPixels(16, 16, reinterpret_cast<const uint8_t*>(pixels.data()), 16 * 16 * 4);
        ASSERT_GE(m_id, 0);
        // An 8 x 6 frame trimmed to 4 x 3 at (2, 1), stored at (4, 8) on the 16 x 16 page.
        m_entry = TexturePageEntry{4, 8, 4, 3, 2, 1, 4, 3, 8, 6, int16_t(m_id)};
        GR_Batch_Flush();
        GR_SetCornerIdEnabled(false);
    }

    void TearDown() override {
        GR_SetCornerIdEnabled(false);
        NullGraphicsTest::TearDown();
    }

    // The vertices queued since the last flush, then flushed.
    static std::vector<VertexTextured> Taken(int32_t* type = nullptr) {
        const BatchPending pending = GR_Batch_Pending();
        std::vector<VertexTextured> vertices;
        if (pending.type >= 0 && pending.key == kVertexTextured) {
            const auto* first = static_cast<const VertexTextured*>(pending.vertices);
            vertices.assign(first, first + pending.count);
        }
        if (type != nullptr) *type = pending.type;
        GR_Batch_Flush();
        return vertices;
    }

    int32_t m_id = -1;
    TexturePageEntry m_entry{};
};

void ExpectCorner(const VertexTextured& v, float x, float y, float u, float vv, const char* where) {
    EXPECT_NEAR(v.x, x, 1e-4) << where;
    EXPECT_NEAR(v.y, y, 1e-4) << where;
    EXPECT_NEAR(v.u, u, 1e-6) << where;
    EXPECT_NEAR(v.v, vv, 1e-6) << where;
}

TEST_F(TextureDrawTest, APageEntryQuadSitsAtItsTrimOffsetsAndSamplesItsSourceRectangle) {
    ASSERT_TRUE(GR_Texture_DrawTPE(&m_entry, 1, 1, 100, 50, 2, 3, 0, 0xFFFFFF, 1));
    const std::vector<VertexTextured> v = Taken();
    ASSERT_EQ(v.size(), 6u);
    // left = -(1 - 2) * 2 = 2, top = -(1 - 1) * 3 = 0; crop 4 x 3 scaled by 2 x 3.
    ExpectCorner(v[0], 102, 50, 4 / 16.0f, 8 / 16.0f, "top-left");
    ExpectCorner(v[1], 110, 50, 8 / 16.0f, 8 / 16.0f, "top-right");
    ExpectCorner(v[2], 110, 59, 8 / 16.0f, 11 / 16.0f, "bottom-right");
    ExpectCorner(v[4], 102, 59, 4 / 16.0f, 11 / 16.0f, "bottom-left");
    EXPECT_EQ(v[3].x, v[2].x);
    EXPECT_EQ(v[5].y, v[0].y);
}

TEST_F(TextureDrawTest, ZeroSizesAreFixedInTheEntries) {
    m_entry.cropWidth = 0;
    ASSERT_TRUE(GR_Texture_DrawTPE(&m_entry, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1));
    EXPECT_EQ(m_entry.cropWidth, 1);
    const std::vector<VertexTextured> v = Taken();
    EXPECT_NEAR(v[1].x - v[0].x, 1.0f, 1e-6);

    TextureEntry* entry = GR_Texture_GetEntry(m_id);
    entry->width = 0;
    ASSERT_TRUE(GR_Texture_Draw(m_id, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1));
    EXPECT_EQ(entry->width, 8);
    EXPECT_EQ(entry->height, 8);
    const std::vector<VertexTextured> whole = Taken();
    ExpectCorner(whole[2], 8, 8, 1, 1, "bottom-right runs to 1");
}

TEST_F(TextureDrawTest, InvalidTexturesAndNullEntriesDrawNothing) {
    TexturePageEntry stale = m_entry;
    stale.textureId = 999;
    EXPECT_FALSE(GR_Texture_DrawTPE(nullptr, 0, 0, 0, 0, 1, 1, 0, 0, 1));
    EXPECT_FALSE(GR_Texture_DrawTPE(&stale, 0, 0, 0, 0, 1, 1, 0, 0, 1));
    EXPECT_FALSE(GR_Texture_Draw(-1, 0, 0, 0, 0, 1, 1, 0, 0, 1));
    EXPECT_FALSE(GR_Texture_DrawSimple(999, 0, 0));
    EXPECT_TRUE(Taken().empty());
}

// 0.0005 rad is below the plain routines' threshold and above the general ones'.
TEST_F(TextureDrawTest, SmallAnglesTurnOnlyTheGeneralQuads) {
    GR_Texture_DrawPart(m_id, 0, 0, 10, 10, 0, 0, 1, 1, 0.0005f, 0xFFFFFF, 1);
    EXPECT_EQ(Taken()[2].x, 10.0f);
    GR_Texture_DrawGeneral(m_id, 0, 0, 10, 10, 0, 0, 1, 1, 0.0005f, ~0u, ~0u, ~0u, ~0u, 1);
    const std::vector<VertexTextured> general = Taken();
    EXPECT_NE(general[2].x, 10.0f);
    EXPECT_NEAR(general[2].x, 10 * std::cos(0.0005f) + 10 * std::sin(0.0005f), 1e-4);
}

TEST_F(TextureDrawTest, AlphaIsTruncatedForPlainQuadsAndRoundedForGeneralAndTiledOnes) {
    GR_Texture_DrawTPE(&m_entry, 0, 0, 0, 0, 1, 1, 0, 0x112233, 0.999f);
    EXPECT_EQ(Taken()[0].colour, 0xFE112233u);
    GR_Texture_DrawGeneralTPE(&m_entry, 0, 0, 8, 6, 0, 0, 1, 1, 0, 0x112233, 0x112233, 0x112233, 0x112233, 0.999f);
    EXPECT_EQ(Taken()[0].colour, 0xFF112233u);
    GR_Texture_DrawTiled(m_id, 0, 0, 0, 0, 1, 1, false, false, 0, 0, 64, 48, 0x112233, 0.999f);
    EXPECT_EQ(Taken()[0].colour, 0xFF112233u);
    GR_Texture_DrawTPE(&m_entry, 0, 0, 0, 0, 1, 1, 0, 0x112233, 2.0f);
    EXPECT_EQ(Taken()[0].colour, 0xFF112233u);
    GR_Texture_DrawTPE(&m_entry, 0, 0, 0, 0, 1, 1, 0, 0x112233, -1.0f);
    EXPECT_EQ(Taken()[0].colour, 0x00112233u);
}

TEST_F(TextureDrawTest, APartInsideTheTrimmedMarginDrawsNothingButSucceeds) {
    EXPECT_TRUE(GR_Texture_DrawPartTPE(&m_entry, 0, 0, 2, 6, 0, 0, 1, 1, 0, 0xFFFFFF, 1));
    EXPECT_TRUE(Taken().empty());
}

TEST_F(TextureDrawTest, APartLeftOfTheTrimMovesAlongTheTurnedAxisAndKeepsItsOwnVertexOrder) {
    // Part (0, 1)-(6, 4) of the frame: 2 pixels lie left of the trim, the rest is 4 wide.
    const float angle = 1.5707964f;
    ASSERT_TRUE(GR_Texture_DrawPartTPE(&m_entry, 0, 1, 6, 3, 10, 20, 2, 1, angle, 0xFFFFFF, 1));
    const std::vector<VertexTextured> v = Taken();
    ASSERT_EQ(v.size(), 6u);
    // The position moves by 2 x scale 2 along the turned x axis: (cos, -sin) = (0, -1).
    EXPECT_NEAR(v[0].x, 10, 1e-4);
    EXPECT_NEAR(v[0].y, 16, 1e-4);
    // Top-left, top-right, bottom-left, top-right, bottom-right, bottom-left.
    EXPECT_EQ(v[1].x, v[3].x);
    EXPECT_EQ(v[1].y, v[3].y);
    EXPECT_EQ(v[2].x, v[5].x);
    EXPECT_EQ(v[2].y, v[5].y);
    EXPECT_NEAR(v[1].y, 16 - 8, 1e-4);  // width 4 x scale 2 along the turned x axis
    EXPECT_NEAR(v[2].x, 13, 1e-4);      // height 3 along the turned y axis: (sin, cos) = (1, 0)
    EXPECT_NEAR(v[0].u, 4 / 16.0f, 1e-6);
    EXPECT_NEAR(v[4].u, 8 / 16.0f, 1e-6);
}

// Whatever each routine's vertex order, a corner's id follows its place in the quad.
TEST_F(TextureDrawTest, CornerIdsFollowTheCornersInEveryVertexOrder) {
    GR_SetCornerIdEnabled(true);
    struct Case {
        const char* name;
        void (*draw)(TexturePageEntry*);
    };
    const Case cases[] = {
        {"DrawTPE", [](TexturePageEntry* e) { GR_Texture_DrawTPE(e, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1); }},
        {"DrawPartTPE", [](TexturePageEntry* e) { GR_Texture_DrawPartTPE(e, 2, 1, 4, 3, 0, 0, 1, 1, 0, 0xFFFFFF, 1); }},
        {"DrawGeneralTPE",
         [](TexturePageEntry* e) { GR_Texture_DrawGeneralTPE(e, 2, 1, 4, 3, 0, 0, 1, 1, 0, ~0u, ~0u, ~0u, ~0u, 1); }},
        {"DrawTiledTPE",
         [](TexturePageEntry* e) { GR_Texture_DrawTiledTPE(e, 0, 0, 0, 0, 1, 1, true, false, 0, 0, 0, 0, 0xFFFFFF, 1); }},
    };
    for (const Case& c : cases) {
        c.draw(&m_entry);
        const std::vector<VertexTextured> v = Taken();
        ASSERT_GE(v.size(), 6u) << c.name;
        float minX = v[0].x, minY = v[0].y;
        for (size_t i = 0; i < 6; ++i) {
            minX = std::min(minX, v[i].x);
            minY = std::min(minY, v[i].y);
        }
        for (size_t i = 0; i < 6; ++i) {
            const bool right = v[i].x > minX, bottom = v[i].y > minY;
            const uint32_t expected = (!right && !bottom) ? 0u : (right && !bottom) ? 1u : (right && bottom) ? 0x10000u : 0x10001u;
            EXPECT_EQ(v[i].colour & 0x10001u, expected) << c.name << " vertex " << i;
        }
    }
}

TEST_F(TextureDrawTest, TilesOfAPageEntryCoverTheVisibleRectangleInTheirOwnVertexOrder) {
    GR_SetViewProjection(0, 0, 20, 10, 0);  // visible -0.999 .. 20.999
    ASSERT_TRUE(GR_Texture_DrawTiledTPE(&m_entry, 0, 0, 3, 0, 1, 1, true, false, 0, 0, 0, 0, 0xFFFFFF, 1));
    const std::vector<VertexTextured> v = Taken();
    // Step 8: the first column starts at fmod(3 + 0.999, 8) - 0.999 - 8 = -5; columns
    // (21.998 + 7) / 8 + 2 = 5.
    ASSERT_EQ(v.size(), 5u * 6u);
    EXPECT_NEAR(v[1].x, -5 + 2, 1e-4);  // plus the trim offset
    EXPECT_NEAR(v[6 + 1].x, 3 + 2, 1e-4);
    // Bottom-left, top-left, top-right, top-right, bottom-right, bottom-left.
    EXPECT_GT(v[0].y, v[1].y);
    EXPECT_EQ(v[1].x, v[0].x);
    EXPECT_GT(v[2].x, v[1].x);
    EXPECT_EQ(v[4].x, v[2].x);
    EXPECT_EQ(v[5].y, v[0].y);
}

TEST_F(TextureDrawTest, TiledDrawsRefuseScalesTooSmallToStep) {
    EXPECT_FALSE(GR_Texture_DrawTiledTPE(&m_entry, 0, 0, 0, 0, -1, 1, true, true, 0, 0, 0, 0, 0xFFFFFF, 1));
    EXPECT_FALSE(GR_Texture_DrawTiled(m_id, 0, 0, 0, 0, 0.05f, 1, true, true, 0, 0, 64, 48, 0xFFFFFF, 1));
    EXPECT_TRUE(Taken().empty());
}

TEST_F(TextureDrawTest, TiledTexturesAreFansSteppedByWholePixels) {
    Log().Clear();
    ASSERT_TRUE(GR_Texture_DrawTiled(m_id, 0, 0, 5.4f, 0, 1, 1, true, false, 0, 0, 40, 48, 0xFFFFFF, 1));
    EXPECT_EQ(GR_Batch_Pending().type, kPrimTriangleFan);
    const std::vector<VertexTextured> last = Taken();
    // Columns from round(5.4) mod 16 - 16 = -11 while the start lies left of 40: -11, 5, 21, 37,
    // each a fan of its own.
    EXPECT_EQ(Count("Draw"), 4u);
    ASSERT_EQ(last.size(), 4u);
    EXPECT_EQ(last[0].x, 37.0f);
    EXPECT_EQ(last[1].x, 53.0f);
}

// ------------------------------------------------------------------------------------------------
// The table.

TEST_F(TextureDrawTest, FreedSlotsAreHandedOutAgainLowestFirst) {
    const uint32_t pixel = 0xFFFFFFFFu;
    const int32_t a = GR_Texture_CreateFromPixels(1, 1, reinterpret_cast<const uint8_t*>(&pixel), 4);
    const int32_t b = GR_Texture_CreateFromPixels(1, 1, reinterpret_cast<const uint8_t*>(&pixel), 4);
    GR_Texture_Free(b);
    GR_Texture_Free(a);
    EXPECT_EQ(GR_Texture_CreateFromPixels(1, 1, reinterpret_cast<const uint8_t*>(&pixel), 4), a);
    EXPECT_FALSE(GR_Texture_Exists(b));
    GR_Texture_Free(-5);  // ignored
}

TEST_F(TextureDrawTest, ARoundedUpTextureHasExtentsBelowOne) {
    std::vector<uint32_t> pixels(3 * 5, 0xFFFFFFFFu);
    const int32_t id = GR_Texture_CreateFromPixels(3, 5, reinterpret_cast<const uint8_t*>(pixels.data()), 3 * 5 * 4);
    EXPECT_FLOAT_EQ(GR_Texture_GetUExtent(id), 3 / 4.0f);
    EXPECT_FLOAT_EQ(GR_Texture_GetVExtent(id), 5 / 8.0f);
    EXPECT_FLOAT_EQ(GR_Texture_GetUExtent(12345), 1.0f);
}

TEST_F(TextureDrawTest, PagesFromEncodedImagesTakeTheirSizeFromTheHeader) {
    std::vector<uint8_t> raw = {'R', 'A', 'W', ' ', 5, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0};
    raw.resize(16 + 5 * 3 * 2, 0x11);
    const int32_t rawId = GR_Texture_CreatePage(raw.data(), uint32_t(raw.size()), true);
    ASSERT_GE(rawId, 0);
    EXPECT_EQ(GR_Texture_GetEntry(rawId)->width, 5);
    EXPECT_EQ(GR_Texture_GetHandle(rawId)->format, kTextureFormatRGB565);

    std::vector<uint32_t> pixels(7 * 2, 0xFF0000FFu);
    uint8_t* png = nullptr;
    uint32_t pngSize = 0;
    ASSERT_TRUE(PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(pixels.data()), 7, 2, &png, &pngSize));
    const int32_t pngId = GR_Texture_CreatePage(png, pngSize, false);
    ASSERT_GE(pngId, 0);
    EXPECT_EQ(GR_Texture_GetEntry(pngId)->width, 7);
    EXPECT_EQ(GR_Texture_GetEntry(pngId)->height, 2);
    EXPECT_FLOAT_EQ(GR_Texture_GetUExtent(pngId), 1.0f);
    // A false full-size argument keeps the page from being halved.
    EXPECT_NE(GR_Texture_GetHandle(pngId)->flags & kTextureFullSize, 0u);
    EXPECT_EQ(GR_Texture_GetHandle(GR_Texture_CreatePage(png, pngSize, true))->flags & kTextureFullSize, 0u);
    // Bytes from outside the game-data file are copied: the caller keeps its own.
    EXPECT_NE(GR_Texture_GetHandle(pngId)->source, png);
    EXPECT_EQ(std::memcmp(GR_Texture_GetHandle(pngId)->source, png, pngSize), 0);
    QK_FREE(png);
}

// A page decoded at first use is halved by the texture scale unless it keeps full size; its
// entry still measures the image's own size.
TEST_F(TextureDrawTest, PagesAreHalvedByTheTextureScaleWhenTheirDeviceTextureIsMade) {
    std::vector<uint32_t> pixels(8 * 4, 0xFF0000FFu);
    uint8_t* png = nullptr;
    uint32_t pngSize = 0;
    ASSERT_TRUE(PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(pixels.data()), 8, 4, &png, &pngSize));
    Image_SetTextureGlobalScale(2);
    const int32_t halved = GR_Texture_CreatePage(png, pngSize, true);
    const int32_t kept = GR_Texture_CreatePage(png, pngSize, false);
    QK_FREE(png);
    GR_D3D_PrefetchTexture(GR_Texture_GetHandle(halved));
    GR_D3D_PrefetchTexture(GR_Texture_GetHandle(kept));
    Image_SetTextureGlobalScale(1);
    ASSERT_NE(GR_Texture_GetHandle(halved)->device, nullptr);
    EXPECT_EQ(GR_Texture_GetHandle(halved)->device->desc.width, 4u);
    EXPECT_EQ(GR_Texture_GetHandle(kept)->device->desc.width, 8u);
    EXPECT_EQ(GR_Texture_GetEntry(halved)->width, 8);
    EXPECT_FLOAT_EQ(GR_Texture_GetUExtent(halved), 1.0f);
}

TEST_F(TextureDrawTest, DamagedOrUnknownImagesAndSurfaceFormatsWithoutDeviceFormatGiveNoTexture) {
    std::vector<uint8_t> shortRaw = {'R', 'A', 'W', ' ', 64, 0, 0, 0, 64, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3};
    std::vector<uint8_t> hugeRaw = {'R', 'A', 'W', ' ', 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    hugeRaw.resize(64);
    const uint8_t notAnImage[12] = {'G', 'I', 'F', '8', '9', 'a'};
    const uint8_t badPng[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'X'};
    EXPECT_EQ(GR_Texture_CreatePage(shortRaw.data(), uint32_t(shortRaw.size()), true), -1);
    EXPECT_EQ(GR_Texture_CreatePage(hugeRaw.data(), uint32_t(hugeRaw.size()), true), -1);
    EXPECT_EQ(GR_Texture_CreatePage(notAnImage, sizeof notAnImage, true), -1);
    EXPECT_EQ(GR_Texture_CreatePage(badPng, sizeof badPng, true), -1);
    // A header that reads but image data that do not: the texture is made, never decoded twice.
    std::vector<uint8_t> brokenBody = [] {
        std::vector<uint32_t> pixels(64 * 64);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint32_t(i * 2654435761u);
        uint8_t* png = nullptr;
        uint32_t size = 0;
        PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(pixels.data()), 64, 64, &png, &size);
        std::vector<uint8_t> bytes(png, png + size);
        QK_FREE(png);
        for (size_t i = 60; i < bytes.size() - 20; ++i) bytes[i] ^= 0x5A;
        return bytes;
    }();
    const int32_t broken = GR_Texture_CreatePage(brokenBody.data(), uint32_t(brokenBody.size()), true);
    ASSERT_GE(broken, 0);
    testing::internal::CaptureStdout();
    GR_D3D_PrefetchTexture(GR_Texture_GetHandle(broken));
    GR_D3D_PrefetchTexture(GR_Texture_GetHandle(broken));
    const std::string messages = testing::internal::GetCapturedStdout();
    EXPECT_EQ(GR_Texture_GetHandle(broken)->device, nullptr);
    ASSERT_NE(messages.find("a PNG error occured"), std::string::npos) << messages;
    EXPECT_EQ(messages.find("a PNG error occured"), messages.rfind("a PNG error occured")) << messages;
    EXPECT_EQ(GR_Texture_CreateEmpty(16, 16, true, false, 1), -1);
    EXPECT_EQ(GR_Texture_CreateEmpty(16, 16, true, false, 2), -1);
    EXPECT_GE(GR_Texture_CreateEmpty(16, 16, true, false, 0), 0);
}

}  // namespace
