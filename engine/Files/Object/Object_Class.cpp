// The object record: its name, its ancestry and the instance lists that every instance joins
// when it takes the object and leaves when it changes object or is removed.
#include "Files/Object/Object_Class.h"

#include <cstring>

#include "Files/Object/Object_Lookup.h"
#include "Files/TimeLine/TimeLine_Event.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kChildMapSlots = 4;
constexpr int32_t kEventMapSlots = 8;

bool g_ObjectMarked = false;

}  // namespace

uint64_t object_detail::g_HandlersVersion = 0;

bool Object_MarkedFlag() {
    return g_ObjectMarked;
}
void Object_SetMarkedFlag(bool marked) {
    g_ObjectMarked = marked;
}

void ObjectInstanceList::Append(CInstance* instance) {
    auto* node = static_cast<ObjectInstanceNode*>(QK_ALLOC(sizeof(ObjectInstanceNode)));
    node->next = nullptr;
    node->previous = last;
    node->instance = instance;
    if (last) {
        last->next = node;
    } else {
        first = node;
    }
    last = node;
    ++count;
}

namespace {

int32_t g_openWalks = 0;
std::vector<ObjectInstanceNode*> g_keptNodes;

// An unlinked node: freed at once, or emptied and kept while a walk may stand on it.
void ReleaseNode(ObjectInstanceNode* node) {
    if (g_openWalks == 0) {
        QK_FREE(node);
        return;
    }
    node->instance = nullptr;
    g_keptNodes.push_back(node);
}

}  // namespace

ObjectListWalk::ObjectListWalk() { ++g_openWalks; }

ObjectListWalk::~ObjectListWalk() {
    if (--g_openWalks != 0) return;
    for (ObjectInstanceNode* node : g_keptNodes) QK_FREE(node);
    g_keptNodes.clear();
}

bool ObjectInstanceList::Remove(CInstance* instance) {
    for (ObjectInstanceNode* node = first; node; node = node->next) {
        if (node->instance != instance) continue;
        (node->previous ? node->previous->next : first) = node->next;
        (node->next ? node->next->previous : last) = node->previous;
        ReleaseNode(node);
        --count;
        return true;
    }
    return false;
}

void ObjectInstanceList::Clear() {
    ObjectInstanceNode* node = first;
    while (node) {
        ObjectInstanceNode* next = node->next;
        ReleaseNode(node);
        node = next;
    }
    first = last = nullptr;
    count = 0;
}

CObjectTS::CObjectTS(int32_t index, const char* name)
    : m_children(new ObjectChildMap(kChildMapSlots)),
      m_events(new ObjectEventMap(kEventMapSlots)),
      m_index(index) {
    SetName(name);
}

CObjectTS::~CObjectTS() {
    Object_HandlersChanged();
    m_instances.Clear();
    m_allInstances.Clear();
    delete m_children;
    delete m_events;
    for (CEvent* event : m_ownEvents) delete event;
    QK_FREE(m_physicsShapePoints);
    QK_FREE(m_name);
}

void CObjectTS::Reset() {
    SetName(nullptr);
    m_parent = nullptr;
    m_children->Init(kChildMapSlots);
    m_events->Init(kEventMapSlots);
    Object_HandlersChanged();
    for (CEvent* event : m_ownEvents) delete event;
    m_ownEvents.clear();
    QK_FREE(m_physicsShapePoints);
    m_physicsShapePoints = nullptr;
    m_physicsShapePointCount = 0;
    m_usesPhysics = false;
    m_physicsSensor = false;
    m_flags = OBJECT_DEFAULT_FLAGS;
    m_spriteIndex = -1;
    m_depth = 0;
    m_parentIndex = -1;
    m_maskIndex = -1;
}

CEvent* CObjectTS::GetEvent(int32_t type, int32_t number) const {
    CEvent* event = nullptr;
    m_events->Find(ObjectEvent_Key(type, number), &event);
    return event;
}

CEvent* CObjectTS::GetOwnEvent(int32_t type, int32_t number) const {
    CEvent* event = GetEvent(type, number);
    return event != nullptr && event->m_objectIndex == m_index ? event : nullptr;
}

void CObjectTS::AddOwnEvent(int32_t type, int32_t number, CEvent* event) {
    event->m_objectIndex = m_index;
    m_ownEvents.push_back(event);
    m_events->Insert(ObjectEvent_Key(type, number), event);
    Object_HandlersChanged();
}

void CObjectTS::SetName(const char* name) {
    QK_FREE(m_name);
    m_name = nullptr;
    if (!name) return;
    size_t length = std::strlen(name);
    m_name = static_cast<char*>(QK_ALLOC(length + 1));
    std::memcpy(m_name, name, length + 1);
}

// Ancestors are followed through parent indices; an index without a record ends the chain.
// The walk is bounded by the size of the object index space so that a damaged chain cannot
// loop forever.
template <typename Visit>
static void ForEachAncestor(const CObjectTS* record, Visit visit) {
    int32_t steps = 100000;
    for (int32_t index = record->m_parentIndex; index >= 0 && steps-- > 0;) {
        CObjectTS* ancestor = Object_FindByIndex(index);
        if (!ancestor || ancestor == record) return;
        if (visit(ancestor)) return;
        index = ancestor->m_parentIndex;
    }
}

void CObjectTS::AddInstance(CInstance* instance) {
    m_instances.Append(instance);
    m_allInstances.Append(instance);
    ForEachAncestor(this, [instance](CObjectTS* ancestor) {
        ancestor->m_allInstances.Append(instance);
        return false;
    });
}

void CObjectTS::RemoveInstance(CInstance* instance) {
    m_instances.Remove(instance);
    m_allInstances.Remove(instance);
    ForEachAncestor(this, [instance](CObjectTS* ancestor) {
        ancestor->m_allInstances.Remove(instance);
        return false;
    });
}

bool CObjectTS::HasAncestor(int32_t index) const {
    bool found = false;
    ForEachAncestor(this, [&found, index](CObjectTS* ancestor) {
        found = ancestor->m_index == index;
        return found;
    });
    return found;
}
