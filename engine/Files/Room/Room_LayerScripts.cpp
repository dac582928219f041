// Layer begin and end scripts and the proxy that keeps method scripts alive.
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_GC.h"
#include "Files/Room/Room_Camera.h"
#include "Files/Room/Room_Layers.h"

// A collected object that marks its layer's script values while the layer holds it.
class Layer_GCProxy : public QKObjectBase {
public:
    explicit Layer_GCProxy(CLayer* layer) : QKObjectBase(0, KIND_UNSET), m_layer(layer) {
        m_kind = OBJECT_KIND_CONTAINER;
        GC_RegisterObject(this);
        GC_AddRootObject(this);
    }

    bool Mark(uint32_t* bitmap, int32_t bitmapBits) override {
        const bool marked = QKObjectBase::Mark(bitmap, bitmapBits);
        if (marked && m_layer != nullptr) {
            GC_MarkRValue(&m_layer->m_beginScript);
            GC_MarkRValue(&m_layer->m_endScript);
        }
        return marked;
    }

    void Free(bool keepMap) override {
        FreeVariables(keepMap, nullptr);
        delete this;
    }

    void ThreadFree(bool keepMap, GCThreadFreeContext* context) override {
        FreeVariables(keepMap, context);
        delete this;
    }

    CLayer* m_layer;
};

namespace {

void SetScript(CLayer* layer, RValue* slot, const RValue* value, const char* builtinName) {
    if (layer == nullptr || !ScriptRef_Check(value, builtinName)) return;
    if (RValue_KindOf(value) == KIND_OBJECT && layer->m_scriptProxy == nullptr) {
        layer->m_scriptProxy = new Layer_GCProxy(layer);
    }
    ScriptRef_Store(layer->m_scriptProxy, slot, value);
}

bool HasScript(const RValue* value) {
    if (RValue_KindOf(value) == KIND_OBJECT) return ScriptRef_IsMethod(value);
    return QKGetInt32(value, 0) >= 0;
}

}  // namespace

void Layer_SetBeginScript(CLayer* layer, const RValue* value) {
    if (layer != nullptr) SetScript(layer, &layer->m_beginScript, value, "layer_script_begin");
}

void Layer_SetEndScript(CLayer* layer, const RValue* value) {
    if (layer != nullptr) SetScript(layer, &layer->m_endScript, value, "layer_script_end");
}

bool Layer_HasBeginScript(const CLayer* layer) { return layer != nullptr && HasScript(&layer->m_beginScript); }
bool Layer_HasEndScript(const CLayer* layer) { return layer != nullptr && HasScript(&layer->m_endScript); }

void Layer_ReleaseScriptProxy(CLayer* layer) {
    if (layer->m_scriptProxy == nullptr) return;
    layer->m_scriptProxy->m_layer = nullptr;
    GC_RemoveRootObject(layer->m_scriptProxy);
    layer->m_scriptProxy = nullptr;
}
