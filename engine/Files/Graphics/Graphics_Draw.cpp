// The room renderer's entry point and its per-frame state.
#include "Files/Graphics/Graphics_Draw.h"

#include "Files/Graphics/Graphics_Clear.h"
#include "Platform/CInstance.h"
#include "Win32/Win32_Window.h"

DrawState& Draw_GetState() {
    static DrawState state;
    return state;
}

void Graphics_Draw(CRoom* room) {
    if (room != nullptr) Draw_Room(room);
}

bool Instance_IsDrawable(const CInstance* instance) {
    const uint32_t flags = instance->m_instanceFlags;
    return (flags & (INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED | INSTANCE_FLAG_VISIBLE)) ==
           INSTANCE_FLAG_VISIBLE;
}

void Draw_ClearWithWindowColour() { GR_Draw_Clear(Window_GetColour() | 0xFF000000u); }
