// The room's layers, deepest first, with their elements, and the layers' begin and end scripts.
//
// Sequence elements are drawn by their own area. A layer with a shader draws through it; a
// shader id that names no shader draws unshaded.
#include "Files/Animation/Sequence_Draw.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_GC.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Tilemap.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Object/Object_Events.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Room/Room_Camera.h"
#include "Files/Room/Room_LayerLists.h"
#include "Files/Room/Room_Main.h"
#include "Files/Script/Script_Main.h"
#include "Files/ScriptObjects/JS_Function.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Platform/CInstance.h"

namespace {

// A sprite element at its place plus the layer's offset.
void DrawSpriteElement(CLayer* layer, CLayerElement* element) {
    const auto* sprite = static_cast<const CLayerSpriteElement*>(element);
    CSprite* drawn = Sprite_Get(sprite->m_sprite);
    if (drawn == nullptr) return;
    drawn->Draw(sprite->m_imageIndex, sprite->m_x + layer->m_x, sprite->m_y + layer->m_y, sprite->m_xscale,
                sprite->m_yscale, sprite->m_angle, uint32_t(sprite->m_blend) & 0xFFFFFF, sprite->m_alpha);
}

void DrawElement(const DrawRect& rect, CLayer* layer, CLayerElement* element) {
    switch (element->m_type) {
        case LAYER_ELEMENT_BACKGROUND:
            Draw_BackgroundElement(rect, layer, element);
            break;
        case LAYER_ELEMENT_INSTANCE:
            Draw_InstanceElement(rect, layer, element);
            break;
        case LAYER_ELEMENT_SEQUENCE:
            Draw_SequenceElement(rect, layer, element);
            break;
        case LAYER_ELEMENT_PARTICLES:
            ParticleSystem_DrawIfAutomatic(static_cast<CLayerParticleElement*>(element)->m_system);
            break;
        case LAYER_ELEMENT_OLD_TILES:
            Draw_TileListElement(rect, layer, element);
            break;
        case LAYER_ELEMENT_SPRITE:
            DrawSpriteElement(layer, element);
            break;
        case LAYER_ELEMENT_TILEMAP:
            Draw_TilemapElement(rect, layer, element, 0, 0, 0);
            break;
        case LAYER_ELEMENT_TILE:
            Draw_TileElement(rect, layer, element);
            break;
        default:
            break;
    }
}

// A strip over the whole of clip space in one colour, with the matrices and render state of
// before afterwards.
void FillTarget(uint32_t colour) {
    float world[16], view[16], projection[16], identity[16];
    GR_GetMatrix(kMatrixWorld, world);
    GR_GetMatrix(kMatrixView, view);
    GR_GetMatrix(kMatrixProjection, projection);
    Matrix_SetIdentity(identity);
    GR_SetMatrices(identity, identity, identity);
    RenderState::PushState();
    RenderState::SetRenderState(RS_CULLMODE, 0);

    // A game shader samples a texture: give it the blank one.
    DeviceTexture* blank =
        Shader_GetRequested() != nullptr ? GR_Texture_GetHandle(GR_Texture_WhiteId()) : nullptr;
    if (blank != nullptr) {
        auto* v = static_cast<VertexTextured*>(
            GR_Batch_AllocVertices(kPrimTriangleStrip, blank, kVertexTextured, 4));
        v[0] = VertexTextured{0, 1, colour, -1, -1, 1};
        v[1] = VertexTextured{0, 0, colour, -1, 1, 1};
        v[2] = VertexTextured{1, 1, colour, 1, -1, 1};
        v[3] = VertexTextured{1, 0, colour, 1, 1, 1};
    } else {
        auto* v = static_cast<VertexColour*>(
            GR_Batch_AllocVertices(kPrimTriangleStrip, nullptr, kVertexColour, 4));
        v[0] = VertexColour{-1, -1, 1, colour};
        v[1] = VertexColour{-1, 1, 1, colour};
        v[2] = VertexColour{1, -1, 1, colour};
        v[3] = VertexColour{1, 1, 1, colour};
    }
    GR_Batch_Flush();

    GR_SetMatrices(world, view, projection);
    RenderState::PopState();
}

// A layer script runs as the layer's own instance: on the layer, for the length of the call.
void RunScriptAsLayerInstance(int32_t script, CLayer* layer) {
    CInstance* self = Layer_GetScriptInstance();
    ScopedRValue result;
    self->m_instanceFlags |= INSTANCE_FLAG_ON_LAYER;
    self->m_layer = layer->m_id;
    Script_Perform(script, self, self, 0, &result.value, nullptr);
    self->m_layer = -1;
    self->m_instanceFlags &= ~INSTANCE_FLAG_ON_LAYER;
}

// One layer's elements between its scripts. A deactivated instance's element is stepped over;
// the elements after it are still drawn.
void DrawLayer(const DrawRect& rect, CLayer* layer) {
    Draw_SetLayerDepth(layer);
    Draw_SetLayerShader(layer);
    Layer_RunScript(layer, &layer->m_beginScript, EVENT_DRAW, DRAW_EVENT_DRAW);
    for (CLayerElement* element = layer->m_elements.first; element != nullptr;) {
        CLayerElement* next = element->m_next;
        const CInstance* instance = InstanceElement_Instance(element);
        if (instance == nullptr || !Instance_IsDeactivated(instance)) DrawElement(rect, layer, element);
        element = next;
    }
    Layer_RunScript(layer, &layer->m_endScript, EVENT_DRAW, DRAW_EVENT_DRAW);
    Draw_ResetLayerShader(layer);
}

}  // namespace

void Draw_SetLayerShader(const CLayer* layer) {
    if (layer->m_shader != -1 && Shader_Get(layer->m_shader) != nullptr) Shader_SetDirect(layer->m_shader);
}

void Draw_ResetLayerShader(const CLayer* layer) {
    if (layer->m_shader != -1 && Shader_Get(layer->m_shader) != nullptr) Shader_ResetDirect();
}

void Draw_SetLayerDepth(const CLayer* layer) {
    GR_SetDrawDepth(float(Layer_IsDrawDepthForced() ? Layer_ForcedDrawDepth() : layer->m_depth));
}

void Draw_Layers(CRoom* room, const DrawRect& rect) {
    for (CLayer* layer = room->m_layers.last; layer != nullptr;) {
        CLayer* next = layer->m_previous;
        if (layer->m_visible) DrawLayer(rect, layer);
        layer = next;
    }
    GR_Batch_Flush();
}

void Draw_InstanceElement(const DrawRect&, CLayer*, CLayerElement* element) {
    CInstance* instance = static_cast<CLayerInstanceElement*>(element)->m_instance;
    if (instance == nullptr || !Instance_IsDrawable(instance)) return;
    // An instance a sequence created is drawn by its sequence.
    if (instance->m_instanceFlags & INSTANCE_FLAG_SEQUENCE_CREATED) return;
    Draw_Instance(instance);
}

// A background with a sprite tiles it over the rectangle from the layer's position, origin
// (0, 0), stretched over the room when asked; one without fills the whole target with its
// colour.
void Draw_BackgroundElement(const DrawRect& rect, CLayer* layer, CLayerElement* element) {
    const CLayerBackground* background =
        static_cast<CLayerBackgroundElement*>(element)->m_background;
    if (background == nullptr || !background->visible) return;
    if (CSprite* sprite = Sprite_Get(background->sprite)) {
        float xscale = background->xscale, yscale = background->yscale;
        if (background->stretch && g_RunRoom != nullptr && sprite->m_width > 0 && sprite->m_height > 0) {
            xscale = float(g_RunRoom->m_width) / float(sprite->m_width);
            yscale = float(g_RunRoom->m_height) / float(sprite->m_height);
        }
        const int32_t xOrigin = sprite->m_xOrigin, yOrigin = sprite->m_yOrigin;
        sprite->m_xOrigin = sprite->m_yOrigin = 0;
        sprite->DrawTiled(int32_t(background->imageIndex), layer->m_x, layer->m_y, xscale, yscale,
                          background->htiled, background->vtiled, float(rect.left), float(rect.top),
                          float(rect.right - rect.left), float(rect.bottom - rect.top),
                          uint32_t(background->blend) & 0xFFFFFF, background->alpha);
        sprite->m_xOrigin = xOrigin;
        sprite->m_yOrigin = yOrigin;
        return;
    }
    FillTarget(Colour_AddAlpha(uint32_t(background->blend) & 0xFFFFFF,
                               Colour_AlphaToByte(background->alpha)));
}

void Layer_RunScript(CLayer* layer, const RValue* script, int32_t eventType, int32_t eventNumber) {
    const bool method = RValue_KindOf(script) == KIND_OBJECT;
    const int32_t index = method ? -1 : QKGetInt32(script, 0);
    if (!method && index == -1) return;

    DrawState& state = Draw_GetState();
    const int32_t savedLayer = state.currentLayer;
    CurrentEventScope restoreEvent;
    CurrentEvent current = Event_GetCurrent();
    current.type = eventType;
    current.number = eventNumber;
    Event_SetCurrent(current);
    state.currentLayer = layer->m_id;

    if (method) {
        ScopedRValue result;
        JS_CallIfFunction(Layer_GetScriptInstance(), &result.value, script, 0, nullptr);
    } else if (g_GameData.header.optionFlags & kHeaderNewerRuntime) {
        ScopedRValue result;
        CInstance* global = Object_AsSelf(GC_GlobalObject());
        Script_Perform(index, global, global, 0, &result.value, nullptr);
    } else {
        RunScriptAsLayerInstance(index, layer);
    }
    state.currentLayer = savedLayer;
}
