// Collected views of sequence objects and their ownership of objects made by game code.
#include "Files/Animation/Sequence_ScriptView.h"

#include "Files/Animation/Sequence_ScriptProperties.h"
#include "Files/Code/Code_GC.h"

CSequenceView::CSequenceView(CSequenceBaseClass* target) : QKObjectBase(0, KIND_UNSET), m_target(target) {
    m_kind = target->m_kind;
    target->m_view = this;
    GC_RegisterObject(this);
    SequenceProperties_Apply(this);
}

CSequenceView::~CSequenceView() {
    if (m_target != nullptr && m_target->m_view == this) m_target->m_view = nullptr;
}

// Runs on the main thread in both ways of release (the sweep calls it before handing the view
// to the collector's thread): freeing an unattached object detaches the views of what it holds,
// which changes the collector's roots.
void CSequenceView::PreFree() {
    QKObjectBase::PreFree();
    if (m_target != nullptr && m_target->m_view == this) m_target->m_view = nullptr;
    m_orphan.reset();
    m_target = nullptr;
}

void CSequenceView::Free(bool keepMap) {
    PreFree();
    FreeVariables(keepMap, nullptr);
    delete this;
}

void CSequenceView::ThreadFree(bool keepMap, GCThreadFreeContext* context) {
    FreeVariables(keepMap, context);
    delete this;
}

CSequenceView* SequenceView_Of(CSequenceBaseClass* target) {
    if (target->m_view != nullptr) return target->m_view;
    auto* view = new CSequenceView(target);
    GC_AddRootObject(view);
    return view;
}

CSequenceView* SequenceView_Adopt(std::unique_ptr<CSequenceBaseClass> orphan) {
    auto* view = new CSequenceView(orphan.get());
    view->m_orphan = std::move(orphan);
    return view;
}

std::unique_ptr<CSequenceBaseClass> SequenceView_Release(CSequenceBaseClass* target) {
    CSequenceView* view = target->m_view;
    if (view == nullptr || view->m_orphan.get() != target) return nullptr;
    // From now on the engine holds the object: the view lives as long as it does.
    GC_AddRootObject(view);
    return std::move(view->m_orphan);
}

void SequenceView_Detach(CSequenceView* view) {
    view->m_target = nullptr;
    GC_RemoveRootObject(view);
}

CSequenceBaseClass* SequenceView_FromValue(const RValue* value, int32_t kind) {
    if (RValue_KindOf(value) != KIND_OBJECT || value->object == nullptr) return nullptr;
    if (value->object->m_kind != kind) return nullptr;
    return static_cast<CSequenceView*>(value->object)->m_target;
}

void SequenceView_Return(RValue* result, CSequenceBaseClass* target) {
    RValue_Free(result);
    if (target == nullptr) {
        RValue_SetReal(result, -1.0);
        return;
    }
    result->kind = KIND_OBJECT;
    result->object = SequenceView_Of(target);
    result->flags = 0;
}
