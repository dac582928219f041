// The image animation the frame step gives every active instance.
#include "Files/Function/Function_GameSpeed.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Object/Object_EventLists.h"
#include "Files/Object/Object_Events.h"
#include "Files/Run/Run_Step.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Platform/CInstance.h"

namespace {

// The sprite's frames per game frame: its playback speed as given, or per second divided by the
// game speed (none while the game has no speed).
float SpriteFramesPerGameFrame(const CSprite* sprite) {
    if (sprite->m_playbackSpeedType == SPRITE_SPEED_FRAMES_PER_GAME_FRAME) {
        return sprite->m_playbackSpeed;
    }
    const double gameSpeed = GameSpeed_Get(GAME_SPEED_FPS);
    if (gameSpeed == 0) return 0.0f;
    return static_cast<float>(sprite->m_playbackSpeed / gameSpeed);
}

// One wrap at most: an index past either end moves by one image count and the animation has
// ended.
bool WrapImageIndex(CInstance* instance) {
    const float count = static_cast<float>(instance->GetImageNumber());
    if (instance->m_imageIndex >= count) {
        instance->m_imageIndex -= count;
        return true;
    }
    if (instance->m_imageIndex < 0.0f) {
        instance->m_imageIndex += count;
        return true;
    }
    return false;
}

}  // namespace

void Instance_UpdateImage(CInstance* instance) {
    CSprite* sprite = Sprite_Get(instance->m_spriteIndex);
    if (g_GameData.header.version2 && sprite != nullptr) {
        const RunStepHooks& hooks = Run_StepHooks();
        if (sprite->m_sequence != nullptr && hooks.sequenceImage != nullptr &&
            hooks.sequenceImage(instance, sprite)) {
            return;
        }
        instance->m_imageIndex += SpriteFramesPerGameFrame(sprite) * instance->m_imageSpeed;
    } else {
        instance->m_imageIndex += instance->m_imageSpeed;
    }
    // Most games have no Animation End handler while every instance animates each frame: the
    // dispatch is left out unless some object has the handler.
    if (WrapImageIndex(instance) &&
        Object_EventListCount(EVENT_OTHER, EVENT_OTHER_ANIMATION_END) != 0) {
        Perform_Event(instance, instance, EVENT_OTHER, EVENT_OTHER_ANIMATION_END);
    }
}
