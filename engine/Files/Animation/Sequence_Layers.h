// Per-frame layer animation: layers scroll by their speed, background and sprite elements
// advance their frames, and sprites built from a sequence move their head and queue the
// sequence's broadcast messages.
#pragma once

#include <cstdint>

class CInstance;
class CRoom;
class CSprite;
struct CLayerSpriteElement;

// One frame of the room's layers at the game's frame rate (version-2 games only).
void Room_UpdateLayers(CRoom* room);
// The same at a given frame rate.
void Room_UpdateLayersAt(CRoom* room, double frameRate);
// An instance showing a sprite built from a sequence of sprite frames: its head moves by the
// sprite's speed and its image speed, and its image follows the frames; false (the plain image
// animation applies) for any other sprite.
bool Sequence_InstanceImage(CInstance* instance, CSprite* sprite);
// The frames of a sprite: 0 when it does not exist, 1 for a skeleton sprite.
int32_t Sprite_GetFrameCount(int32_t spriteIndex);
// Sets a sprite element's frame; on a sprite built from a sequence of sprite frames the head
// moves into the keyframe of that frame.
void Layer_SetSpriteFrame(CLayerSpriteElement* element, float frame);
