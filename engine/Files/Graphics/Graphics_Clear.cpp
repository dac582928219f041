#include "Files/Graphics/Graphics_Clear.h"

#include "Files/Graphics_API/Graphics_BatchM.h"

void GR_Draw_Clear(uint32_t colour) {
    GR_Batch_Flush();
    GR_D3D_Clear(colour, 1.0f, 0, kClearColour | kClearDepth);
}
