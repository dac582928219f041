// The room renderer's entry point and its per-frame state.
#include "Files/Graphics/Graphics_Draw.h"

#include <algorithm>
#include <cmath>

#include "Files/Graphics/Graphics_Clear.h"
#include "Platform/CInstance.h"
#include "Win32/Win32_Window.h"

DrawState& Draw_GetState() {
    static DrawState state;
    return state;
}

int32_t Draw_PixelEdge(float value) {
    if (!std::isfinite(value)) return 0;
    // The largest float below 2^31.
    return int32_t(std::clamp(value, -2147483520.0f, 2147483520.0f));
}

void Graphics_Draw(CRoom* room) {
    if (room != nullptr) Draw_Room(room);
}

bool Instance_IsDrawable(const CInstance* instance) {
    const uint32_t flags = instance->m_instanceFlags;
    return (flags & (INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED |
                     INSTANCE_FLAG_VISIBLE)) == INSTANCE_FLAG_VISIBLE;
}

void Draw_ClearWithWindowColour() {
    GR_Draw_Clear(Window_GetColour() | 0xFF000000u);
}
