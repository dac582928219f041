// The property iterator and the property list.
#include "Files/ScriptObjects/JS_Enumerate.h"

#include <cstdio>
#include <cstring>

#include "Files/Code/Code_String.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Property.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/MemoryManager.h"
#include "Platform/QKObjectBase.h"

namespace {

bool IsInternalName(const char* name) {
    return name[0] == '[' && name[1] == '[' && name[2] != '\0';
}

}  // namespace

PropertyIterator::PropertyIterator(QKObjectBase* object) : PropertyIterator(object, 1) {}

// A walk starts with the named properties when the object has a variable map, else with its
// elements. (The object's slot count does not decide it: structs have none when the game
// declares few instance variables, and they must still enumerate.)
PropertyIterator::PropertyIterator(QKObjectBase* object, int32_t mask)
    : m_object(object), m_state(object->m_vars != nullptr ? 0 : 1), m_position(0), m_mask(mask) {}

PropertyIterator::~PropertyIterator() { delete m_child; }

bool PropertyIterator::Step(const char** name, char (&digits)[16], RValue* value) {
    RValue_SetUnset(value);
    if (m_state == 0) {
        int32_t id = 0;
        QKVariableMap* map = m_object->m_vars;
        QKVariableMap::Element* entry = map != nullptr ? map->EntryAt(m_position, &id) : nullptr;
        ++m_position;
        if (map == nullptr || m_position >= map->m_count) {
            m_state = 1;
            m_position = 0;
        }
        if (entry == nullptr) {
            *name = "";
            return true;
        }
        *name = Variable_GetName(id);
        *value = *entry->value;
        return true;
    }
    if (m_state == 1) {
        const RValue* storeValue = JS_FindVariableCell(m_object, JS_SLOT_ELEMENTS);
        QKObjectBase* store = storeValue != nullptr ? JS_ObjectOf(storeValue) : nullptr;
        if (store == nullptr || m_position >= store->m_slotCount) {
            m_state = 2;
            *name = "";
            return true;
        }
        std::snprintf(digits, sizeof digits, "%d", m_position);
        *name = digits;
        if (const RValue* element = JS_FindVariableCell(store, m_position)) *value = *element;
        if (++m_position >= store->m_slotCount) m_state = 2;
        return true;
    }
    return false;
}

bool PropertyIterator::Yields(const char* name, const RValue* value) {
    if (RValue_KindOf(value) == KIND_UNSET) return false;
    if (!m_includeInternal && IsInternalName(name)) return false;
    if ((m_mask & 1) != 0 && (value->flags & static_cast<uint32_t>(m_mask)) == 0) return false;
    if (m_origin == nullptr) return true;
    // A prototype's property counts only when no nearer object shadows it.
    RValue fromOrigin;
    RValue fromHere;
    JS_GetProperty(m_origin, &fromOrigin, name);
    JS_GetProperty(m_object, &fromHere, name);
    return RValue_KindOf(&fromOrigin) == RValue_KindOf(&fromHere) && fromOrigin.i64 == fromHere.i64;
}

bool PropertyIterator::Next(RValue* outName) {
    const char* name = nullptr;
    char digits[16];
    RValue value;
    while (Step(&name, digits, &value)) {
        if (!Yields(name, &value)) continue;
        RValue_SetString(outName, name);
        return true;
    }
    if (!m_walkPrototypes || m_prototypesDone || m_object->m_prototype == nullptr) return false;
    if (m_child == nullptr) {
        m_child = new PropertyIterator(m_object->m_prototype, m_mask);
        m_child->m_walkPrototypes = true;
        m_child->m_includeInternal = m_includeInternal;
        m_child->m_origin = m_origin != nullptr ? m_origin : m_object;
    }
    if (m_child->Next(outName)) return true;
    delete m_child;
    m_child = nullptr;
    m_prototypesDone = true;
    return false;
}

// ---- PropertyList ----------------------------------------------------------------------------

namespace {

void CopyCountedInto(RValue* to, const RValue* from) {
    to->kind = from->kind;
    to->flags = from->flags;
    RValue_CopyRef(to, from);
}

}  // namespace

void PropertyList::Add(const RValue* name, const RValue* descriptor) {
    auto* node = static_cast<PropertyListNode*>(QK_ALLOC(sizeof(PropertyListNode)));
    node->next = nullptr;
    node->previous = tail;
    CopyCountedInto(&node->name, name);
    CopyCountedInto(&node->descriptor, descriptor);
    if (tail != nullptr) {
        tail->next = node;
    } else {
        head = node;
    }
    tail = node;
    ++count;
}

void PropertyList::Clear(int32_t mode) {
    PropertyListNode* node = head;
    while (mode != 0 && node != nullptr) {
        PropertyListNode* next = node->next;
        if (mode == 1 || mode == 3) {
            RValue_Free(&node->name);
            RValue_Free(&node->descriptor);
        }
        QK_FREE(node);
        node = next;
    }
    head = tail = nullptr;
    count = 0;
}
