// Graphics start-up and the operations the frame loop calls around a frame.
//
//   start-up ("Init Graphics"):  GR_Init
//   each drawn frame:            GR_StartFrame, drawing, GR_EndScene (Graphics_SceneM.h),
//                                GR_D3D_PresentFrame (Graphics_DisplayM.h)
//   a display change due:        GR_ResetDisplay
//   clearing:                    GR_D3D_Clear (Graphics_BatchM.h)
//   game end:                    GR_D3D_Shutdown (Graphics_DisplayM.h)
#pragma once

#include <cstdint>

struct OsWindow;

// Starts the device and swap chain for the window at width x height (limited to its client
// size), every render state at its start value, the first clear, the 2D view of the window and
// the white texture untextured shapes are drawn with. False when the desktop's colour depth is
// neither 16 nor 32 bits. Without any working device it still answers true: the engine runs on
// and every graphics operation does nothing.
bool GR_Init(OsWindow* window, int32_t width, int32_t height, uint32_t flags);
// After a display change: frees the surfaces, rebuilds the swap chain and sends every state
// again.
bool GR_ResetDisplay();
// Sends every state to the device again (after resets).
void GR_RestoreStates();
// Opens the frame's scene; false without a device.
bool GR_StartFrame();
// Applies a pending windowed size.
void GR_ApplyWindowSize();
