// Sprite drawing on the null device: the frame each operation picks, culling against the visible
// rectangle, the refusals, and nine-slice layouts (stretched, squeezed, mirrored, tiled).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Room/Room_Camera.h"
#include "Platform/CInstance.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Sprite/Sprite_NineSlice.h"
#include "engine/Files/Code/Code_TestSupport.h"
#include "engine/Files/Sprite/Sprite_TestSupport.h"
#include "support/Graphics_TestSupport.h"

namespace {

class SpriteDrawTest : public graphics_test::NullGraphicsTest {
protected:
    void SetUp() override {
        NullGraphicsTest::SetUp();
        Draw_GetState().visibleRect = {0, 0, 640, 480};
        GR_Batch_Flush();
    }
    void TearDown() override {
        GR_Batch_Flush();
        Sprite_Free();
        NullGraphicsTest::TearDown();
    }

    // The vertices queued since the last flush and their texture, then flushed.
    static std::vector<VertexTextured> Taken(DeviceTexture** texture = nullptr) {
        const BatchPending pending = GR_Batch_Pending();
        std::vector<VertexTextured> vertices;
        if (pending.type >= 0 && pending.key == kVertexTextured) {
            const auto* first = static_cast<const VertexTextured*>(pending.vertices);
            vertices.assign(first, first + pending.count);
        }
        if (texture != nullptr) *texture = pending.type >= 0 ? pending.texture : nullptr;
        GR_Batch_Flush();
        return vertices;
    }

    // The frame whose texture the last draw used, or -1.
    static int32_t DrawnFrame(const CSprite* sprite) {
        DeviceTexture* texture = nullptr;
        if (Taken(&texture).empty()) return -1;
        for (int32_t frame = 0; frame < sprite->m_textureCount; ++frame) {
            if (GR_Texture_GetHandle(sprite->m_textureIds[frame]) == texture) return frame;
        }
        return -2;
    }
};

// A four-frame sprite, 20 x 20, origin at its centre.
CSprite* SpriteDrawFourFrames() {
    const std::vector<std::string> frame(20, std::string(20, '#'));
    CSprite* sprite = SpriteTestMake({frame, frame, frame, frame});
    sprite->m_xOrigin = sprite->m_yOrigin = 10;
    sprite->ComputeCullRadius();
    return sprite;
}

// Twice the signed area of a triangle: the sign tells which way it faces.
float SpriteDrawWinding(const VertexTextured* v) {
    return (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
}

}  // namespace

TEST_F(SpriteDrawTest, FramesWrapByFloorOrTruncation) {
    CSprite* sprite = SpriteDrawFourFrames();
    ASSERT_EQ(sprite->m_textureCount, 4);
    const struct {
        double subimage;
        int32_t frame;
    } cases[] = {{-0.5, 3}, {9.7, 1}, {2.0, 2}, {-4.0, 0}};
    for (const auto& test : cases) {
        sprite->Draw(test.subimage, 100, 100, 1, 1, 0, 0xFFFFFF, 1);
        EXPECT_EQ(DrawnFrame(sprite), test.frame) << test.subimage;
    }
    CInstance instance(100, 100, 100001, -1, false);
    instance.m_imageIndex = -0.5f;
    sprite->DrawInstance(&instance);
    EXPECT_EQ(DrawnFrame(sprite), 0);
    sprite->DrawStretched(-1, 100, 100, 40, 40, 0xFFFFFF, 1);
    EXPECT_EQ(DrawnFrame(sprite), 3);
    sprite->DrawStretched(0, 100, 100, 0, 40, 0xFFFFFF, 1);
    EXPECT_EQ(DrawnFrame(sprite), -1);
}

TEST_F(SpriteDrawTest, SpritesWhollyOutsideTheVisibleRectangleAreSkipped) {
    CSprite* sprite = SpriteDrawFourFrames();
    EXPECT_EQ(sprite->m_cullRadius, 15);  // ceil(sqrt(200))
    const struct {
        float x;
        float scale;
        bool drawn;
    } cases[] = {{-16, 1, false}, {-15, 1, true}, {-29, 2, true}, {-31, 2, false}, {655, 1, true}, {656, 1, false}};
    for (const auto& test : cases) {
        sprite->Draw(0, test.x, 100, test.scale, test.scale, 0, 0xFFFFFF, 1);
        EXPECT_EQ(!Taken().empty(), test.drawn) << test.x << " x" << test.scale;
    }
    GR_Set3DMode(true);
    sprite->Draw(0, -1000, 100, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_FALSE(Taken().empty());
    GR_Set3DMode(false);

    // A version-2 game looking through a perspective camera draws what it would cull.
    CCamera* camera = Camera_Manager().NewCamera();
    float perspective[16];
    Matrix_BuildPerspective(perspective, 640, 480, 1, 1000);
    camera->SetProjMat(perspective);
    Camera_Manager().SetActiveCamera(camera->GetId());
    sprite->Draw(0, -1000, 100, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_TRUE(Taken().empty());  // an older game culls it still
    g_GameData.header.version2 = true;
    sprite->Draw(0, -1000, 100, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_FALSE(Taken().empty());
    g_GameData.header.version2 = false;
    Camera_Manager().Clear();
}

TEST_F(SpriteDrawTest, PlacementScaleAndTheStretchedCorner) {
    CSprite* sprite = SpriteDrawFourFrames();
    sprite->Draw(0, 100, 100, 2, 1, 0, 0x0000FF, 0.5f);
    std::vector<VertexTextured> v = Taken();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].x, 80);  // origin 10 scaled by 2
    EXPECT_FLOAT_EQ(v[0].y, 90);
    EXPECT_FLOAT_EQ(v[2].x, 120);
    EXPECT_EQ(v[0].colour, 0x7F0000FFu);
    sprite->DrawStretched(0, 100, 100, 40, 10, 0xFFFFFF, 1);
    v = Taken();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].x, 100);  // the frame's corner, whatever the origin
    EXPECT_FLOAT_EQ(v[2].x, 140);
    EXPECT_FLOAT_EQ(v[2].y, 110);
}

TEST_F(SpriteDrawTest, NineSliceRefusalsAndStretchedColumns) {
    const std::vector<std::string> frame(32, std::string(32, '#'));
    CSprite* sprite = SpriteTestMake({frame});
    auto* nineSlice = new CNineSliceData();
    nineSlice->m_left = nineSlice->m_top = nineSlice->m_right = nineSlice->m_bottom = 8;
    nineSlice->m_enabled = true;
    sprite->SetNineSlice(nineSlice);
    EXPECT_EQ(ErrorOf([&] { sprite->DrawPart(0, 0, 0, 8, 8, 0, 0, 1, 1, 0xFFFFFF, 1); }),
              "This function can't be used to draw sprites that have nine-slice drawing enabled");
    EXPECT_TRUE(Taken().empty());

    const struct {
        float width;
        std::vector<float> columns;  // x of the grid lines
        float rightU0;               // source x where the right column starts
        float rightU1;
    } cases[] = {
        {64, {0, 8, 56, 64}, 24, 32},
        {12, {0, 8, 8, 12}, 24, 28},   // the first 4 source pixels of the right border
        {6, {0, 6, 6, 6}, 22, 22},
    };
    const float texel = 1.0f / 32.0f;
    for (const auto& test : cases) {
        sprite->DrawStretched(0, 0, 0, test.width, 32, 0xFFFFFF, 1);
        const std::vector<VertexTextured> v = Taken();
        ASSERT_EQ(v.size(), 54u) << test.width;
        // Top row, quads left to right: (TL, TR, BL) first, so vertices 0 and 1 span a column.
        for (int32_t column = 0; column < 3; ++column) {
            EXPECT_FLOAT_EQ(v[column * 6].x, test.columns[column]) << test.width << " column " << column;
            EXPECT_FLOAT_EQ(v[column * 6 + 1].x, test.columns[column + 1]) << test.width << " column " << column;
        }
        EXPECT_NEAR(v[12].u, test.rightU0 * texel, 1e-6) << test.width;
        EXPECT_NEAR(v[13].u, test.rightU1 * texel, 1e-6) << test.width;
    }

    // Mirrored: every triangle still faces the same way.
    sprite->DrawStretched(0, 100, 0, 64, 32, 0xFFFFFF, 1);
    const std::vector<VertexTextured> plain = Taken();
    sprite->m_xOrigin = 0;
    sprite->Draw(0, 100, 0, -2, 1, 0, 0xFFFFFF, 1);
    const std::vector<VertexTextured> mirrored = Taken();
    ASSERT_EQ(mirrored.size(), 54u);
    for (size_t t = 0; t < 54; t += 3) {
        EXPECT_GT(SpriteDrawWinding(&plain[t]) * SpriteDrawWinding(&mirrored[t]), 0.0f) << t;
        EXPECT_LE(mirrored[t].x, 100.0f);
    }

    // Borders wider than the frame: clamped, no division by zero, the far border at the edge.
    nineSlice->m_left = nineSlice->m_right = 20;
    sprite->DrawStretched(0, 0, 0, 64, 32, 0xFFFFFF, 1);
    const std::vector<VertexTextured> clamped = Taken();
    ASSERT_EQ(clamped.size(), 54u);
    for (const VertexTextured& vertex : clamped) {
        EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.u));
        EXPECT_GE(vertex.x, 0.0f);
        EXPECT_LE(vertex.x, 64.0f);
    }
    EXPECT_FLOAT_EQ(clamped[13].x, 64.0f);  // right column's right edge
}

TEST_F(SpriteDrawTest, TiledModesBuildACachedMesh) {
    const std::vector<std::string> frame(12, std::string(12, '#'));
    CSprite* first = SpriteTestMake({frame});
    CSprite* second = SpriteTestMake({frame});
    auto* nineSlice = new CNineSliceData();
    nineSlice->m_left = nineSlice->m_top = nineSlice->m_right = nineSlice->m_bottom = 4;
    nineSlice->m_enabled = true;
    const struct {
        int32_t centre;
        int32_t edges;
        int32_t triangles;  // for a 20 x 12 target: centre 12 x 4 from a 4 x 4 source
    } cases[] = {
        {NINESLICE_REPEAT, NINESLICE_STRETCH, 2 * (8 + 3)},  // 4 corners + 4 edges + 3 centre tiles
        {NINESLICE_BLANK, NINESLICE_STRETCH, 2 * (8 + 1)},
        {NINESLICE_HIDE, NINESLICE_STRETCH, 2 * 8},
        {NINESLICE_HIDE, NINESLICE_HIDE, 2 * 4},
        {NINESLICE_MIRROR, NINESLICE_STRETCH, 2 * (8 + 3)},
    };
    first->SetNineSlice(nineSlice);
    for (const auto& test : cases) {
        for (int32_t edge = 0; edge < 4; ++edge) nineSlice->m_tileModes[edge] = test.edges;
        nineSlice->m_tileModes[NINESLICE_CENTRE] = test.centre;
        nineSlice->m_dirty = true;
        first->DrawStretched(0, 0, 0, 20, 12, 0xFFFFFF, 1);
        EXPECT_EQ(Taken().size(), static_cast<size_t>(test.triangles * 3)) << test.centre << "/" << test.edges;
        EXPECT_FALSE(nineSlice->m_dirty);
    }
    // Mirror: the centre's tiles start at vertex 24 (three parts above, the left edge before);
    // the second shows its source (x 4..8 of a 16-texel-wide texture) reversed.
    const float* uvs = nineSlice->m_meshUVs;
    EXPECT_FLOAT_EQ(uvs[2 * 24], 4.0f / 16);
    EXPECT_FLOAT_EQ(uvs[2 * 25], 8.0f / 16);
    EXPECT_FLOAT_EQ(uvs[2 * 30], 8.0f / 16);
    EXPECT_FLOAT_EQ(uvs[2 * 31], 4.0f / 16);

    // The mesh follows the sprite it is drawn for.
    second->SetNineSlice(nineSlice);
    first->DrawStretched(0, 0, 0, 20, 12, 0xFFFFFF, 1);
    EXPECT_EQ(nineSlice->m_cachedSprite, first->m_index);
    second->DrawStretched(0, 0, 0, 20, 12, 0xFFFFFF, 1);
    EXPECT_EQ(nineSlice->m_cachedSprite, second->m_index);
    Taken();
}

TEST_F(SpriteDrawTest, CopiesOfPageFramesShareOrReadBackTheirEntries) {
    // A 4 x 4 page: red pixels (bytes R, G, B, A); the frame is 6 x 6, trimmed to the page's
    // 2 x 2 top-left at offset (3, 1).
    std::vector<uint32_t> page(16, 0xFF0000FFu);
    const int32_t id = GR_Texture_CreateFromPixels(4, 4, reinterpret_cast<const uint8_t*>(page.data()), 64);
    ASSERT_GE(id, 0);
    TexturePageEntry entry{0, 0, 2, 2, 3, 1, 2, 2, 6, 6, int16_t(id)};
    CSprite* source = Sprite_Get(Sprite_AddEmpty());
    source->m_width = source->m_height = 6;
    source->m_frameCount = 1;
    source->m_entries = static_cast<TexturePageEntry**>(QK_ALLOC(sizeof(TexturePageEntry*)));
    source->m_entries[0] = &entry;
    ASSERT_TRUE(source->UsesSharedEntries());

    const int32_t assigned = Sprite_AddEmpty();
    ASSERT_TRUE(Sprite_Assign(assigned, source->m_index));
    EXPECT_TRUE(Sprite_Get(assigned)->UsesSharedEntries());
    EXPECT_EQ(Sprite_Get(assigned)->GetTexture(0).entry, &entry);

    const int32_t copy = Sprite_Duplicate(source->m_index);
    const CSprite* duplicate = Sprite_Get(copy);
    ASSERT_TRUE(duplicate->m_ownsEntries);
    ASSERT_EQ(duplicate->m_bitmapCount, 1);
    const uint32_t* pixels = duplicate->GetFrameBitmap(0);
    EXPECT_EQ(pixels[1 * 6 + 3], 0xFFFF0000u);  // red as 0xAARRGGBB at the trim offset
    EXPECT_EQ(pixels[1 * 6 + 2], 0u);
    EXPECT_EQ(pixels[3 * 6 + 3], 0u);
    EXPECT_EQ(duplicate->m_entries[0]->frameWidth, 6);
    EXPECT_GE(duplicate->m_entries[0]->textureId, 0);
    EXPECT_NE(duplicate->m_entries[0]->textureId, id);

    // A page rectangle wider than the crop: the scale truncates to 0 and is taken as 1.
    entry.width = 4;
    const CSprite* wide = Sprite_Get(Sprite_Duplicate(source->m_index));
    ASSERT_EQ(wide->m_bitmapCount, 1);
    EXPECT_EQ(wide->GetFrameBitmap(0)[1 * 6 + 5], 0xFFFF0000u);
    EXPECT_EQ(wide->m_entries[0]->cropWidth, 6);
}
