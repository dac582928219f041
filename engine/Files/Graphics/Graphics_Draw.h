// The room renderer: once per frame the frame step draws the current room.
//
//   Draw_Room:  pre-draw events (8, 76) over the whole screen
//               each visible view (or the whole room when views are off): Draw_View
//                 clear, draw-begin events (8, 72), the layers deepest first with their
//                 elements (or the legacy depth walk of rooms without layers), draw-end
//                 events (8, 73)
//               post-draw events (8, 77)
//               GUI-begin, GUI and GUI-end events (8, 74 / 64 / 75)
//
// Draw events run on drawable instances only: neither destroyed nor deactivated, and visible.
// In rooms with layers they run layer by layer, deepest layer first, over each layer's run of
// instance elements; in rooms without layers over the instance list, deepest first.
#pragma once

#include <cstdint>

class CInstance;
class CLayer;
class CRoom;
struct CLayerElement;
struct RValue;

// Draw event numbers (event type 8).
constexpr int32_t DRAW_EVENT_DRAW = 0;
constexpr int32_t DRAW_EVENT_GUI = 64;
constexpr int32_t DRAW_EVENT_BEGIN = 72;
constexpr int32_t DRAW_EVENT_END = 73;
constexpr int32_t DRAW_EVENT_GUI_BEGIN = 74;
constexpr int32_t DRAW_EVENT_GUI_END = 75;
constexpr int32_t DRAW_EVENT_PRE = 76;
constexpr int32_t DRAW_EVENT_POST = 77;

// The region a pass shows, in room coordinates (screen coordinates for the full-screen
// passes); element drawers and sprite culling read it.
struct DrawRect {
    int32_t left, top, right, bottom;
};
// A whole-pixel edge in the int32 range; an edge at no finite place is 0.
int32_t Draw_PixelEdge(float value);

// The per-frame drawing state, one set for the process.
struct DrawState {
    DrawRect visibleRect = {0, 0, 0, 0};
    float portScaleX = 1.0f;  // view ports scaled onto the drawing surface
    float portScaleY = 1.0f;
    bool drawingGUI = false;
    bool noCulling = false;  // sprites draw without being culled against the visible rectangle
    float cursorImageIndex = 0.0f;  // the frame of the cursor sprite
    int32_t currentLayer = -1;                // the layer whose script runs
    CInstance* instanceBeingDrawn = nullptr;  // set around an instance's draw event
    int64_t gpuWaitMicroseconds = 0;          // spent in clears, for the frame-rate overlay
};
DrawState& Draw_GetState();

// The frame step's entry point.
void Graphics_Draw(CRoom* room);

void Draw_Room(CRoom* room);
// The room seen through the current view (or the whole room).
void Draw_View(CRoom* room, const DrawRect& rect);
// Every visible layer, deepest first; ends with a batch flush.
void Draw_Layers(CRoom* room, const DrawRect& rect);
// Runs one draw event on every drawable instance whose object handles it, in layer order.
void Draw_PerformEvent(CRoom* room, const DrawRect& rect, int32_t type, int32_t number);
// The same walk for the pre-draw event; with clearRequest the target is cleared with the
// window colour just before the first handler runs. True when that clear happened.
bool Draw_PerformPreDraw(CRoom* room, const DrawRect& rect, int32_t type, int32_t number,
                         bool clearRequest);

// Element drawers.
void Draw_InstanceElement(const DrawRect& rect, CLayer* layer, CLayerElement* element);
void Draw_BackgroundElement(const DrawRect& rect, CLayer* layer, CLayerElement* element);
// An instance with its draw event, when its object has one.
void Draw_Instance(CInstance* instance);

// Rooms without layers: instances, legacy tiles and particle systems by depth, instances and
// particle systems, or instances alone.
void Draw_InstancesTilesParticles(CRoom* room, const DrawRect& rect);
void Draw_InstancesParticles(CRoom* room, const DrawRect& rect);
void Draw_Instances(CRoom* room, const DrawRect& rect);

// Runs a layer's begin or end script (a method, a script index, or -1 for none) as the event
// (eventType, eventNumber) of the layer.
void Layer_RunScript(CLayer* layer, const RValue* script, int32_t eventType, int32_t eventNumber);

// A layer's shader around its drawing and its draw-event walks; nothing for a layer without a
// shader (-1) or with an id that names none.
void Draw_SetLayerShader(const CLayer* layer);
void Draw_ResetLayerShader(const CLayer* layer);

// The draw depth of a layer's contents: the forced depth while forcing is on.
void Draw_SetLayerDepth(const CLayer* layer);
// Clears the target with the window colour, opaque.
void Draw_ClearWithWindowColour();

// Neither destroyed nor deactivated, and visible.
bool Instance_IsDrawable(const CInstance* instance);
