// The room area's engine-wide state.
#include "Files/Room/Room_Main.h"

CRoom* g_RunRoom = nullptr;
CInstance* g_LayerScriptSelf = nullptr;
CInstance* g_CameraScriptSelf = nullptr;
