#include "Files/Function/Function_Graphics.h"

#include "Files/Function/Function_Args.h"
#include "Files/Function/Function_Colour.h"
#include "Files/Function/Function_Display.h"
#include "Files/Function/Function_DrawShapes.h"
#include "Files/Function/Function_DrawSprite.h"
#include "Files/Function/Function_GraphicsInfo.h"
#include "Files/Function/Function_Skeleton.h"
#include "Files/Function/Function_Surface.h"
#include "Files/Function/Function_Text.h"
#include "Files/Function/Function_Window.h"

void Graphics_RegisterBuiltins() {
    Function_AddRows(DrawSprite_BuiltinRows());
    Function_AddRows(Text_DrawingBuiltinRows());
    Function_AddRows(DrawShape_BuiltinRows());
    Function_AddRows(DrawState_BuiltinRows());
    Surface_RegisterBuiltins();
    Function_AddRows(Display_BuiltinRows());
    Function_AddRows(Window_BuiltinRows());
    Function_AddRows(Screen_BuiltinRows());
    Function_AddRows(GraphicsInfo_BuiltinRows());
    Function_AddRows(Colour_BuiltinRows());
    Function_AddRows(Skeleton_BuiltinRows());
}
