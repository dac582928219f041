// Fixtures shared by the instance tests: sprites and object records built in memory, and the
// clean-up that leaves no engine table holding them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_PendingLists.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Platform/CInstance.h"

// A sprite of w x h pixels whose box is the whole frame.
inline CSprite* MakeSprite(int32_t width, int32_t height, int32_t xOrigin, int32_t yOrigin,
                           int32_t frames = 1) {
    CSprite* sprite = Sprite_Get(Sprite_AddEmpty());
    sprite->m_width = width;
    sprite->m_height = height;
    sprite->m_xOrigin = xOrigin;
    sprite->m_yOrigin = yOrigin;
    sprite->m_frameCount = frames;
    sprite->m_bboxLeft = 0;
    sprite->m_bboxTop = 0;
    sprite->m_bboxRight = width - 1;
    sprite->m_bboxBottom = height - 1;
    sprite->m_precise = false;
    return sprite;
}

// Packs masks given as rows of '#' (solid) and '.' into the record's bit layout and hands them to
// the sprite, which decodes them on first use. The bytes must outlive the sprite.
inline void GiveMasks(CSprite* sprite, std::vector<uint8_t>& bytes,
                      const std::vector<std::vector<const char*>>& masks) {
    const int32_t rowBytes = (sprite->m_width + 7) / 8;
    bytes.assign(static_cast<size_t>(rowBytes) * sprite->m_height * masks.size(), 0);
    size_t base = 0;
    for (const auto& rows : masks) {
        for (int32_t y = 0; y < sprite->m_height; ++y) {
            for (int32_t x = 0; x < sprite->m_width; ++x) {
                if (rows[y][x] == '#') bytes[base + y * rowBytes + x / 8] |= 0x80 >> (x % 8);
            }
        }
        base += static_cast<size_t>(rowBytes) * sprite->m_height;
    }
    sprite->m_maskData = bytes.data();
    sprite->m_fileMaskCount = static_cast<int32_t>(masks.size());
    sprite->m_precise = true;
}

inline CObjectTS* MakeObject(int32_t index, const char* name, int32_t sprite = -1,
                             uint32_t flags = OBJECT_DEFAULT_FLAGS) {
    Object_CreateTable();
    auto* object = new CObjectTS(index, name);
    object->m_spriteIndex = sprite;
    object->m_flags = flags;
    Object_AddToTable(object);
    return object;
}

// Every test starts with empty tables and ends by releasing what it made.
class InstanceTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (CInstance* instance : m_instances) delete instance;
        m_instances.clear();
        if (g_RunRoom == &m_room) g_RunRoom = nullptr;
        Object_FreeTable();
        Sprite_Free();
        PendingLists_FreeAll();
    }

    // A heap instance deleted at the end of the test.
    CInstance* Make(float x, float y, int32_t objectIndex = -1, bool joinLists = false) {
        auto* instance = new CInstance(x, y, 100000 + static_cast<int32_t>(m_instances.size()),
                                       objectIndex, joinLists);
        m_instances.push_back(instance);
        return instance;
    }

    void UseRoom() { g_RunRoom = &m_room; }

    CRoom m_room;
    std::vector<CInstance*> m_instances;
};

// The instances of a room list in link order.
inline std::vector<CInstance*> ListOrder(const InstanceList& list) {
    std::vector<CInstance*> order;
    for (CInstance* instance = list.first; instance != nullptr; instance = instance->m_next) {
        order.push_back(instance);
    }
    return order;
}
