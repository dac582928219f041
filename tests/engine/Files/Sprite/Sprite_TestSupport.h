// Sprites built in memory for tests: frames given as rows of characters.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Value.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Platform/MemoryManager.h"
#include "engine/Files/Code/Code_TestSupport.h"

// '#' is an opaque pixel (0xFF000000 | colour), '+' a half-transparent one (alpha 0x80), any
// other character a clear one.
inline uint32_t* SpriteTestFrame(const std::vector<std::string>& rows, uint32_t colour = 0xFFFFFF) {
    const size_t width = rows.empty() ? 0 : rows[0].size();
    auto* pixels = static_cast<uint32_t*>(QK_ALLOC_ZERO(sizeof(uint32_t) * (width * rows.size() + 1)));
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < width; ++x) {
            const char c = rows[y][x];
            pixels[y * width + x] = c == '#' ? 0xFF000000u | colour : c == '+' ? 0x80000000u | colour : 0;
        }
    }
    return pixels;
}

// A run-time sprite in a new slot whose in-memory frames are the given pictures, refreshed the
// way editing refreshes a sprite.
inline CSprite* SpriteTestMake(const std::vector<std::vector<std::string>>& frames) {
    CSprite* sprite = Sprite_Get(Sprite_AddEmpty());
    sprite->m_width = static_cast<int32_t>(frames[0][0].size());
    sprite->m_height = static_cast<int32_t>(frames[0].size());
    sprite->m_bitmapCount = static_cast<int32_t>(frames.size());
    sprite->m_bitmaps = static_cast<uint32_t**>(QK_ALLOC(sizeof(uint32_t*) * frames.size()));
    for (size_t i = 0; i < frames.size(); ++i) sprite->m_bitmaps[i] = SpriteTestFrame(frames[i]);
    sprite->m_frameCount = sprite->m_bitmapCount;
    sprite->CreateTextures();
    sprite->CreateTexturePageEntries();
    sprite->ComputeBoundingBox();
    sprite->BuildPreciseMasks();
    return sprite;
}

// A mask as rows of '#' (1) and '.' (0).
inline std::vector<std::string> SpriteTestMaskRows(const CSprite* sprite, int32_t mask) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < sprite->m_height; ++y) {
        std::string row;
        for (int32_t x = 0; x < sprite->m_width; ++x) {
            row += sprite->m_masks[mask].pixels[y * sprite->m_width + x] ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// A fixture that calls builtins and frees the sprite table afterwards; the last result stays in
// `result`.
struct SpriteBuiltinTest : ::testing::Test, BuiltinCaller {
    void TearDown() override { Sprite_Free(); }
};
