// A room's state in a saved game: its settings, background and view slots, legacy tiles, layers
// with their background, tilemap, sprite and tile elements, and its active and deactivated
// instances. Instance, legacy tile block, particle and sequence elements are not saved: the
// instances come back through the instance lists, the others are rebuilt by their owners.
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_GC.h"
#include "Files/Room/Room_Camera.h"
#include "Files/Room/Room_LayerLists.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Room/Room_Main.h"
#include "Files/Room/Room_SaveStream.h"
#include "Platform/CInstance.h"
#include "Platform/MemoryManager.h"

namespace {

// The smallest saved forms, to check counts against the bytes left.
constexpr int64_t kRoomSaveTileBytes = 14 * 4;
constexpr int64_t kRoomSaveLayerBytes = 16 * 4;
constexpr int64_t kRoomSaveElementBytes = 4 * 4;
constexpr int64_t kRoomSaveInstanceBytes = 4 * 4;

// A view area value as the saved s32: truncated, with NaN as 0 and the ends of the range for
// values beyond it.
int32_t RoomSave_TruncateView(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (value < -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// A script value as saved: -1 for a method, else the number as an integer.
int32_t RoomSave_ScriptNumber(const RValue& script) {
    if (RValue_KindOf(&script) == KIND_OBJECT) return -1;
    return QKGetInt32(&script, 0);
}

void RoomSave_WriteLayer(SaveStreamWriter& out, const CLayer* layer) {
    out.S32(layer->m_id);
    out.String(layer->m_name);
    out.S32(layer->m_depth);
    out.F32(layer->m_x);
    out.F32(layer->m_y);
    out.F32(layer->m_hspeed);
    out.F32(layer->m_vspeed);
    out.Bool(layer->m_visible);
    out.Bool(layer->m_automatic);
    out.S32(RoomSave_ScriptNumber(layer->m_beginScript));
    out.S32(RoomSave_ScriptNumber(layer->m_endScript));
    out.S32(layer->m_shader);
    for (int32_t type : {LAYER_ELEMENT_BACKGROUND, LAYER_ELEMENT_TILEMAP, LAYER_ELEMENT_SPRITE, LAYER_ELEMENT_TILE}) {
        int32_t count = 0;
        for (const CLayerElement* e = layer->m_elements.first; e != nullptr; e = e->m_next) {
            if (e->m_type == type && (type != LAYER_ELEMENT_BACKGROUND ||
                                      static_cast<const CLayerBackgroundElement*>(e)->m_background != nullptr)) {
                ++count;
            }
        }
        out.S32(count);
        for (const CLayerElement* e = layer->m_elements.first; e != nullptr; e = e->m_next) {
            if (e->m_type != type) continue;
            if (type == LAYER_ELEMENT_BACKGROUND) {
                const CLayerBackground* b = static_cast<const CLayerBackgroundElement*>(e)->m_background;
                if (b == nullptr) continue;
                out.Bool(b->visible);
                out.Bool(b->foreground);
                out.S32(b->sprite);
                out.Bool(b->htiled);
                out.Bool(b->vtiled);
                out.F32(b->xscale);
                out.F32(b->yscale);
                out.Bool(b->stretch);
                out.S32(b->blend);
                out.F32(b->alpha);
                out.F32(b->imageIndex);
                out.F32(b->imageSpeed);
                out.S32(b->speedType);
            } else if (type == LAYER_ELEMENT_TILEMAP) {
                const auto* t = static_cast<const CLayerTilemapElement*>(e);
                out.S32(t->m_tileset);
                out.String(t->m_name);
                out.F32(t->m_x);
                out.F32(t->m_y);
                const bool hasCells = t->m_cells != nullptr;
                out.S32(hasCells ? t->m_width : 0);
                out.S32(hasCells ? t->m_height : 0);
                out.F32(t->m_frame);
                const int64_t cells = hasCells ? int64_t{t->m_width} * t->m_height : 0;
                for (int64_t i = 0; i < cells; ++i) out.U32(t->m_cells[i]);
                out.U32(t->m_mask);
            } else if (type == LAYER_ELEMENT_SPRITE) {
                const auto* s = static_cast<const CLayerSpriteElement*>(e);
                out.S32(s->m_sprite);
                out.F32(s->m_imageSpeed);
                out.S32(s->m_speedType);
                out.F32(s->m_xscale);
                out.F32(s->m_yscale);
                out.F32(s->m_angle);
                out.U32(static_cast<uint32_t>(s->m_blend));
                out.F32(s->m_alpha);
                out.F32(s->m_x);
                out.F32(s->m_y);
            } else {
                const auto* t = static_cast<const CLayerTileElement*>(e);
                out.Bool(t->m_visible);
                out.S32(t->m_background);
                out.F32(t->m_x);
                out.F32(t->m_y);
                out.S32(t->m_width);
                out.S32(t->m_height);
                out.F32(t->m_xscale);
                out.F32(t->m_yscale);
                out.F32(t->m_angle);
                out.U32(static_cast<uint32_t>(t->m_blend));
                out.F32(t->m_alpha);
                out.S32(t->m_sourceX);
                out.S32(t->m_sourceY);
            }
        }
    }
}

// Element records read from the stream into elements of the layer.
void RoomLoad_Link(CRoom* room, CLayer* layer, CLayerElement* element) {
    element->m_id = Layer_NextElementId();
    Layer_LinkElement(room, layer, element, false);
}

// The saved name of a tilemap: owned by the room's text store, since elements do not own
// their names.
const char* RoomLoad_KeepName(const std::string& name);

bool RoomLoad_Layer(CRoom* room, SaveStreamReader& in) {
    CLayer* layer = Layer_NewLayerRecord();
    layer->m_id = in.S32();
    const std::string name = in.String();
    layer->m_depth = in.S32();
    layer->m_x = in.F32();
    layer->m_y = in.F32();
    layer->m_hspeed = in.F32();
    layer->m_vspeed = in.F32();
    layer->m_visible = in.Bool();
    layer->m_automatic = in.Bool();
    RValue begin{}, end{};
    RValue_SetReal(&begin, in.S32());
    RValue_SetReal(&end, in.S32());
    layer->m_shader = in.S32();
    if (!in.ok() || Layer_GetById(room, layer->m_id) != nullptr) {
        Layer_Release(layer);
        in.Fail();
        return false;
    }
    if (name != "\x04") Layer_SetName(layer, name.c_str());
    Layer_SetBeginScript(layer, &begin);
    Layer_SetEndScript(layer, &end);
    Layer_InsertSorted(room, layer);

    const int32_t backgrounds = in.Count(kRoomSaveElementBytes);
    for (int32_t i = 0; i < backgrounds && in.ok(); ++i) {
        auto* element = static_cast<CLayerBackgroundElement*>(Layer_NewElement(LAYER_ELEMENT_BACKGROUND));
        auto* b = new CLayerBackground();
        b->visible = in.Bool();
        b->foreground = in.Bool();
        b->sprite = in.S32();
        b->htiled = in.Bool();
        b->vtiled = in.Bool();
        b->xscale = in.F32();
        b->yscale = in.F32();
        b->stretch = in.Bool();
        b->blend = in.S32();
        b->alpha = in.F32();
        b->imageIndex = in.F32();
        b->imageSpeed = in.F32();
        b->speedType = in.S32();
        element->m_background = b;
        RoomLoad_Link(room, layer, element);
    }
    const int32_t tilemaps = in.Count(kRoomSaveElementBytes);
    for (int32_t i = 0; i < tilemaps && in.ok(); ++i) {
        auto* t = static_cast<CLayerTilemapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
        RoomLoad_Link(room, layer, t);
        t->m_tileset = in.S32();
        const std::string tilemapName = in.String();
        t->m_name = tilemapName == "\x04" ? nullptr : RoomLoad_KeepName(tilemapName);
        t->m_x = in.F32();
        t->m_y = in.F32();
        const int32_t width = in.S32();
        const int32_t height = in.S32();
        t->m_frame = in.F32();
        // The cells must fit an int32 count and the bytes left.
        const int64_t cells = int64_t{width} * height;
        if (!in.ok() || width < 0 || height < 0 || cells > INT32_MAX || cells * 4 > in.BytesLeft()) {
            in.Fail();
            break;
        }
        t->m_width = width;
        t->m_height = height;
        t->m_cells = cells > 0 ? static_cast<uint32_t*>(QK_ALLOC_ZERO(static_cast<size_t>(cells) * 4)) : nullptr;
        t->m_cellsOwned = t->m_cells != nullptr;
        in.U32Words(t->m_cells, cells);
        t->m_mask = in.U32();
    }
    const int32_t sprites = in.Count(kRoomSaveElementBytes);
    for (int32_t i = 0; i < sprites && in.ok(); ++i) {
        auto* s = static_cast<CLayerSpriteElement*>(Layer_NewElement(LAYER_ELEMENT_SPRITE));
        s->m_sprite = in.S32();
        s->m_imageSpeed = in.F32();
        s->m_speedType = in.S32();
        s->m_xscale = in.F32();
        s->m_yscale = in.F32();
        s->m_angle = in.F32();
        s->m_blend = static_cast<int32_t>(in.U32());
        s->m_alpha = in.F32();
        s->m_x = in.F32();
        s->m_y = in.F32();
        RoomLoad_Link(room, layer, s);
    }
    const int32_t tiles = in.Count(kRoomSaveElementBytes);
    for (int32_t i = 0; i < tiles && in.ok(); ++i) {
        auto* t = static_cast<CLayerTileElement*>(Layer_NewElement(LAYER_ELEMENT_TILE));
        t->m_visible = in.Bool();
        t->m_background = in.S32();
        t->m_x = in.F32();
        t->m_y = in.F32();
        t->m_width = in.S32();
        t->m_height = in.S32();
        t->m_xscale = in.F32();
        t->m_yscale = in.F32();
        t->m_angle = in.F32();
        t->m_blend = static_cast<int32_t>(in.U32());
        t->m_alpha = in.F32();
        t->m_sourceX = in.S32();
        t->m_sourceY = in.S32();
        RoomLoad_Link(room, layer, t);
    }
    return in.ok();
}

// Instances read into the room's lists; each is a collector root like every room instance.
bool RoomLoad_Instances(CRoom* room, SaveStreamReader& in, bool deactivated) {
    const int32_t count = in.Count(kRoomSaveInstanceBytes);
    for (int32_t i = 0; i < count && in.ok(); ++i) {
        auto* instance = new CInstance(0);
        GC_AddRootObject(instance);
        if (!instance->Deserialise(in.Buffer(), false)) {
            in.Fail();
            GC_RemoveRootObject(instance);
            return false;
        }
        if (deactivated) {
            instance->m_instanceFlags |= INSTANCE_FLAG_IN_DEACTIVATED_LIST;
            InstanceList_Append(&room->m_deactivated, instance);
        } else {
            instance->m_instanceFlags &= ~INSTANCE_FLAG_IN_DEACTIVATED_LIST;
            InstanceList_InsertSorted(&room->m_active, instance);
        }
    }
    return in.ok();
}

}  // namespace

void CRoom::SaveState(IBuffer* buffer) {
    if (m_physicsWorldEnabled) {
        Code_Error("ERROR: game_save unavailable for rooms using physics");
        return;
    }
    SaveStreamWriter out(buffer);
    out.String(m_caption);
    out.S32(m_width);
    out.S32(m_height);
    out.S32(m_speed);
    out.Bool(m_persistent);
    out.U32(m_colour);
    out.Bool(m_showColour);
    out.String(m_creationText);
    for (const RoomBackground* slot : m_backgrounds) {
        const RoomBackground b = slot != nullptr ? *slot : RoomBackground{};
        out.Bool(b.visible);
        out.Bool(b.foreground);
        out.S32(b.background);
        out.F32(b.x);
        out.F32(b.y);
        out.Bool(b.htiled);
        out.Bool(b.vtiled);
        out.F32(b.hspeed);
        out.F32(b.vspeed);
        out.F32(b.xscale);
        out.F32(b.yscale);
        out.S32(b.blend);
        out.F32(b.alpha);
    }
    out.Bool(m_enableViews);
    for (const RoomView* slot : m_views) {
        const RoomView v = slot != nullptr ? *slot : RoomView{};
        out.Bool(v.visible);
        for (float value : {v.viewX, v.viewY, v.viewWidth, v.viewHeight}) out.S32(RoomSave_TruncateView(value));
        for (int32_t value : {v.portX, v.portY, v.portWidth, v.portHeight}) out.S32(value);
        out.F32(v.angle);
        for (int32_t value : {v.hborder, v.vborder, v.hspeed, v.vspeed, v.object, v.surface, v.camera}) out.S32(value);
    }
    out.S32(m_tileCount);
    for (int32_t i = 0; i < m_tileCount; ++i) {
        const RoomTile& t = m_tiles[i];
        out.F32(t.x);
        out.F32(t.y);
        out.S32(t.background);
        out.S32(t.sourceLeft);
        out.S32(t.sourceTop);
        out.S32(t.width);
        out.S32(t.height);
        out.F32(t.depth);
        out.S32(t.id);
        out.F32(t.xscale);
        out.F32(t.yscale);
        out.S32(t.blend);
        out.F32(t.alpha);
        out.Bool(t.visible);
    }
    out.S32(m_layers.count);
    for (const CLayer* layer = m_layers.first; layer != nullptr; layer = layer->m_next) RoomSave_WriteLayer(out, layer);
    for (const InstanceList* list : {&m_active, &m_deactivated}) {
        out.S32(list->count);
        for (CInstance* instance = list->first; instance != nullptr; instance = instance->m_next) {
            instance->Serialise(buffer);
        }
    }
}

bool CRoom::LoadState(SaveStreamReader& in) {
    const std::string caption = in.String();
    QK_FREE(m_caption);
    m_caption = caption == "\x04" ? nullptr : QKStrDup(caption.c_str());
    m_width = in.S32();
    m_height = in.S32();
    m_speed = in.S32();
    m_persistent = in.Bool();
    m_colour = in.U32();
    m_showColour = in.Bool();
    const std::string creation = in.String();
    QK_FREE(m_creationText);
    m_creationText = creation == "\x04" ? nullptr : QKStrDup(creation.c_str());
    for (RoomBackground*& slot : m_backgrounds) {
        if (slot == nullptr) slot = new RoomBackground();
        RoomBackground& b = *slot;
        b.visible = in.Bool();
        b.foreground = in.Bool();
        b.background = in.S32();
        b.x = in.F32();
        b.y = in.F32();
        b.htiled = in.Bool();
        b.vtiled = in.Bool();
        b.hspeed = in.F32();
        b.vspeed = in.F32();
        b.xscale = in.F32();
        b.yscale = in.F32();
        b.blend = in.S32();
        b.alpha = in.F32();
    }
    m_enableViews = in.Bool();
    for (RoomView*& slot : m_views) {
        if (slot == nullptr) slot = new RoomView();
        RoomView& v = *slot;
        v.visible = in.Bool();
        for (float* value : {&v.viewX, &v.viewY, &v.viewWidth, &v.viewHeight}) *value = static_cast<float>(in.S32());
        for (int32_t* value : {&v.portX, &v.portY, &v.portWidth, &v.portHeight}) *value = in.S32();
        v.angle = in.F32();
        for (int32_t* value : {&v.hborder, &v.vborder, &v.hspeed, &v.vspeed, &v.object, &v.surface, &v.camera}) *value = in.S32();
    }
    // Tiles keep their saved ids: each one added takes a new id, which is given back at once.
    const int32_t tiles = in.Count(kRoomSaveTileBytes);
    for (int32_t i = 0; i < tiles && in.ok(); ++i) {
        RoomTile t{};
        t.x = in.F32();
        t.y = in.F32();
        t.background = in.S32();
        t.sourceLeft = in.S32();
        t.sourceTop = in.S32();
        t.width = in.S32();
        t.height = in.S32();
        t.depth = in.F32();
        const int32_t id = in.S32();
        t.xscale = in.F32();
        t.yscale = in.F32();
        t.blend = in.S32();
        t.alpha = in.F32();
        t.visible = in.Bool();
        const int32_t index = AddTile(t);
        m_tiles[index].id = id;
        Room_SetLastTileId(Room_LastTileId() - 1);
    }
    const int32_t layers = in.Count(kRoomSaveLayerBytes);
    for (int32_t i = 0; i < layers && in.ok(); ++i) RoomLoad_Layer(this, in);
    if (in.ok()) RoomLoad_Instances(this, in, false);
    if (in.ok()) RoomLoad_Instances(this, in, true);
    return in.ok();
}

namespace {

const char* RoomLoad_KeepName(const std::string& name) {
    // Element names are not owned by their elements; loaded ones live for the run, as game
    // data texts do.
    static std::vector<std::unique_ptr<char[]>> kept;
    auto copy = std::make_unique<char[]>(name.size() + 1);
    std::memcpy(copy.get(), name.c_str(), name.size() + 1);
    kept.push_back(std::move(copy));
    return kept.back().get();
}

}  // namespace
