// Collected views of sequence objects and their ownership of objects made by game code.
#include "Files/Animation/Sequence_ScriptView.h"

#include <mutex>
#include <vector>

#include "Files/Animation/Sequence_ScriptProperties.h"
#include "Files/Code/Code_GC.h"

namespace {

// Objects whose views the collector's thread released: freeing them detaches further views and
// changes the root list, which only the main thread may do.
std::mutex g_sequenceViewOrphanMutex;
std::vector<std::unique_ptr<CSequenceBaseClass>> g_sequenceViewPendingOrphans;

void SequenceView_FreePendingOrphans() {
    std::vector<std::unique_ptr<CSequenceBaseClass>> pending;
    {
        std::lock_guard<std::mutex> lock(g_sequenceViewOrphanMutex);
        pending.swap(g_sequenceViewPendingOrphans);
    }
    pending.clear();
}

}  // namespace

CSequenceView::CSequenceView(CSequenceBaseClass* target) : QKObjectBase(0, KIND_UNSET), m_target(target) {
    m_kind = target->m_kind;
    target->m_view = this;
    GC_RegisterObject(this);
    SequenceProperties_Apply(this);
}

CSequenceView::~CSequenceView() {
    if (m_target != nullptr && m_target->m_view == this) m_target->m_view = nullptr;
}

void CSequenceView::Free(bool keepMap) {
    FreeVariables(keepMap, nullptr);
    if (m_orphan) m_orphan->m_view = nullptr;
    m_orphan.reset();
    m_target = nullptr;
    delete this;
}

void CSequenceView::ThreadFree(bool keepMap, GCThreadFreeContext* context) {
    FreeVariables(keepMap, context);
    if (m_orphan) {
        m_orphan->m_view = nullptr;
        std::lock_guard<std::mutex> lock(g_sequenceViewOrphanMutex);
        g_sequenceViewPendingOrphans.push_back(std::move(m_orphan));
    }
    m_target = nullptr;
    delete this;
}

CSequenceView* SequenceView_Of(CSequenceBaseClass* target) {
    SequenceView_FreePendingOrphans();
    if (target->m_view != nullptr) return target->m_view;
    auto* view = new CSequenceView(target);
    GC_AddRootObject(view);
    return view;
}

CSequenceView* SequenceView_Adopt(std::unique_ptr<CSequenceBaseClass> orphan) {
    SequenceView_FreePendingOrphans();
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
