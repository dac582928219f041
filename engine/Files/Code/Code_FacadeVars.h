// Variables in game code, read and written the way the runtime requires:
//
//   self[v::hp] -= 1;               a variable of self (or other): the object's own cell
//   global[g::unit_map]             a global: the global object's variable
//   unit[v::hp]                     through a value: a struct, an instance id, an object index
//   target(oUnit)[v::hp] = 0;       or a special target (all, noone)
//   self[v::grid][x][y] = u;        array elements, to any depth
//   self[v::alarm][0] = 30;         builtin variables, with their array index
//
// Writes into a collected object push it as the collector's current context, so the write
// barrier sees every stored reference; numbers skip that work. Builtin variables (ids below
// 100000) go through their getters and setters; variables of other targets through the target
// accessors, which raise the runtime's messages for missing instances.
//
// Slots are declared once per name next to the code that uses them:
//   TSL_VAR(hp);          game variable `hp`, used as v::hp
//   TSL_GLOBAL(unit_map); global `unit_map`, used as g::unit_map
//   TSL_GLOBAL_NAMED(array_join_buf, "__array_join__buf");  a name reserved in C++
#pragma once

#include <cstdint>
#include <utility>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_FacadeFrame.h"
#include "Files/Code/Code_FacadeRegistry.h"
#include "Files/Code/Code_FacadeValue.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_VariableAccess.h"
#include "Files/Code/Code_VariableTargets.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Variable/Variable_BuiltinRegistry.h"
#include "Files/Variable/Variable_Names.h"

#define TSL_VAR(name) \
    namespace v {     \
    inline ::tsl::VarSlot name{#name, false}; \
    }
#define TSL_GLOBAL(name) \
    namespace g {        \
    inline ::tsl::VarSlot name{#name, true}; \
    }
// A variable or global whose name is reserved in C++ (such as `__array_join__buf`): the slot is
// v::ident or g::ident, the variable's name is text.
#define TSL_VAR_NAMED(ident, text) \
    namespace v {                  \
    inline ::tsl::VarSlot ident{text, false}; \
    }
#define TSL_GLOBAL_NAMED(ident, text) \
    namespace g {                     \
    inline ::tsl::VarSlot ident{text, true}; \
    }

namespace tsl {

namespace detail {

// Pushes a collected container (if any) as the collector's current context for one store.
class ContextGuard {
public:
    explicit ContextGuard(QKObjectBase* container) : m_pushed(container != nullptr) {
        if (m_pushed) GCContext_Push(container);
    }
    ~ContextGuard() {
        if (m_pushed) GCContext_PopOne();
    }
    ContextGuard(const ContextGuard&) = delete;
    ContextGuard& operator=(const ContextGuard&) = delete;

private:
    bool m_pushed;
};

enum class Op { Add, Sub, Mul, Div, Mod, Or, Increment, Decrement };

// cell op= right for two numbers; false (nothing done) for anything else. Numbers store no
// references, so the collector's context is not needed for them.
inline bool ApplyToNumbers(RValue* cell, const RValue* right, Op op) {
    if (cell->kind != KIND_NUMBER || (right != nullptr && right->kind != KIND_NUMBER)) return false;
    switch (op) {
        case Op::Add: cell->real += right->real; return true;
        case Op::Sub: cell->real -= right->real; return true;
        case Op::Mul: cell->real *= right->real; return true;
        case Op::Div: cell->real /= right->real; return true;
        case Op::Increment: cell->real += 1.0; return true;
        case Op::Decrement: cell->real -= 1.0; return true;
        default: return false;
    }
}

// cell op= right in place, with the runtime's rules.
inline void Apply(RValue* cell, const RValue* right, Op op) {
    if (ApplyToNumbers(cell, right, op)) return;
    switch (op) {
        case Op::Add: RValue_AddAssign(cell, right); break;
        case Op::Sub: RValue_SubAssign(cell, right); break;
        case Op::Mul: RValue_MulAssign(cell, right); break;
        case Op::Div: RValue_DivAssign(cell, right); break;
        case Op::Mod: RValue_ModAssign(cell, right); break;
        case Op::Or: RValue_OrAssign(cell, right); break;
        case Op::Increment: {
            Value old;
            RValue_PostIncrement(old.Raw(), cell);
            break;
        }
        case Op::Decrement: {
            const Value one(1.0);
            RValue_SubAssign(cell, one.Raw());
            break;
        }
    }
}

inline bool HoldsProperty(const RValue* cell) {
    return RValue_KindOf(cell) == KIND_OBJECT && cell->object != nullptr &&
           cell->object->m_kind == OBJECT_KIND_PROPERTY;
}

inline bool IsBuiltinId(int32_t id) { return id < VARIABLE_ID_GAME_BASE; }

// The object's own cell of a variable, found inline (most accesses hit it), or null.
inline RValue* OwnCell(QKObjectBase* object, int32_t id) {
    QKVariableMap* map = object->m_vars;
    if (map == nullptr) return nullptr;
    const int32_t slot = map->FindIndex(id);
    return slot >= 0 ? map->m_elements[slot].value : nullptr;
}
// QKObjectBase::GetVarRef and GetVarRefForWrite with their common case inline.
inline RValue* ReadCellOf(QKObjectBase* object, int32_t id) {
    RValue* cell = OwnCell(object, id);
    return cell != nullptr ? cell : object->GetVarRef(id);
}
inline RValue* WriteCellOf(QKObjectBase* object, int32_t id) {
    RValue* cell = OwnCell(object, id);
    return cell != nullptr ? cell : object->GetVarRefForWrite(id);
}

// The assignment of compiled code into a cell of container.
inline void AssignInto(QKObjectBase* container, RValue* cell, const RValue* value) {
    if (!RValue_IsCountedKind(value->kind) && !RValue_IsCountedKind(cell->kind)) {
        *cell = *value;
        return;
    }
    ContextGuard context(container);
    RValue_Assign(cell, value);
}

// A number stored into a cell that holds no counted value: the plain assignment, done field by
// field so that a value whose fields were just written is not read back as one 16-byte load.
inline bool StoreNumber(RValue* cell, const RValue* value) {
    if (cell == nullptr || value->kind != KIND_NUMBER || RValue_IsCountedKind(cell->kind)) return false;
    cell->real = value->real;
    cell->flags = value->flags;
    cell->kind = KIND_NUMBER;
    return true;
}

// The own cell of a game variable when it holds a number, else null.
inline const RValue* NumberCell(QKObjectBase* object, int32_t id) {
    const RValue* cell = OwnCell(object, id);
    return cell != nullptr && cell->kind == KIND_NUMBER ? cell : nullptr;
}

// A variable of one object (self, other, or a struct or instance already in hand). A game
// variable whose own cell holds a number is read, written and updated inline; everything else
// (builtin variables, missing variables, counted values, native properties) goes through the
// out-of-line paths, which follow the runtime's rules.
struct ObjectPlace {
    QKObjectBase* object;
    int32_t id;

    Value Read() const {
        if (!IsBuiltinId(id)) {
            if (const RValue* cell = NumberCell(object, id)) return Value(*cell);
        }
        return ReadSlow();
    }
    void Write(const RValue* value) const {
        if (!IsBuiltinId(id) && StoreNumber(OwnCell(object, id), value)) return;
        WriteSlow(value);
    }
    void Update(const RValue* right, Op op) const {
        if (!IsBuiltinId(id)) {
            RValue* cell = OwnCell(object, id);
            if (cell != nullptr && ApplyToNumbers(cell, right, op)) return;
        }
        UpdateSlow(right, op);
    }

    Value ReadSlow() const;
    void WriteSlow(const RValue* value) const;
    void UpdateSlow(const RValue* right, Op op) const;
};

// Element index of a variable of one object; a builtin variable takes the index itself.
struct ObjectElementPlace {
    QKObjectBase* object;
    int32_t id;
    int32_t index;

    Value Read() const {
        if (!IsBuiltinId(id)) return Value(*RValue_ArrayElementRead(ReadCellOf(object, id), index));
        RValue out;
        RValue_SetUnset(&out);
        Object_GetVariable(object, id, index, &out, false, false);
        return Value::Adopt(out);
    }
    void Write(const RValue* value) const {
        if (IsBuiltinId(id)) {
            Object_SetVariable(object, id, index, value);
            return;
        }
        ContextGuard context(object);
        RValue_Assign(Array_WriteElement(WriteCellOf(object, id), index), value);
    }
    void Update(const RValue* right, Op op) const {
        if (IsBuiltinId(id)) {
            Value current = Read();
            Apply(current.Raw(), right, op);
            Write(current.Raw());
            return;
        }
        ContextGuard context(object);
        Apply(Array_WriteElement(WriteCellOf(object, id), index), right, op);
    }
    QKObjectBase* Container() const { return object; }
    RValue* ReadCell() const { return RValue_ArrayElementRead(ReadCellOf(object, id), index); }
    RValue* WriteCell() const { return Array_WriteElement(WriteCellOf(object, id), index); }
};

// A variable of the global object; a builtin global variable goes through its getter and setter.
struct GlobalPlace {
    int32_t id;

    static CInstance* BuiltinSelf() { return Frame::Current() ? Frame::Current()->self.Get() : nullptr; }
    // The global's cell when it holds a plain value (set, not a native property).
    RValue* PlainCell() const {
        QKObjectBase* global = GC_GlobalObject();
        if (global == nullptr || IsBuiltinId(id)) return nullptr;
        RValue* cell = global->FindVar(id);
        return cell != nullptr && RValue_KindOf(cell) != KIND_UNSET && !HoldsProperty(cell) ? cell : nullptr;
    }

    Value Read() const {
        if (const RValue* cell = PlainCell()) return Value(*cell);
        RValue out;
        RValue_SetUnset(&out);
        if (IsBuiltinId(id)) {
            BuiltinVar_Get(BuiltinSelf(), id, ARRAY_NO_INDEX, &out);
        } else {
            Global_GetVariable(id, ARRAY_NO_INDEX, &out, false, false);
        }
        return Value::Adopt(out);
    }
    void Write(const RValue* value) const {
        if (RValue* cell = PlainCell()) {
            const uint32_t flags = cell->flags;
            AssignInto(GC_GlobalObject(), cell, value);
            cell->flags = flags;
        } else if (IsBuiltinId(id)) {
            if (BuiltinVar_CanSet(id)) {
                BuiltinVar_Set(BuiltinSelf(), id, ARRAY_NO_INDEX, const_cast<RValue*>(value));
            } else {
                Code_Error("unable to set built in variable %s\n", BuiltinVar_GetName(id));
            }
        } else {
            Global_SetVariable(id, ARRAY_NO_INDEX, value);
        }
    }
    void Update(const RValue* right, Op op) const {
        if (RValue* cell = PlainCell()) {
            ContextGuard context(GC_GlobalObject());
            return Apply(cell, right, op);
        }
        Value current = Read();
        Apply(current.Raw(), right, op);
        Write(current.Raw());
    }
    QKObjectBase* Container() const { return GC_GlobalObject(); }
    RValue* ReadCell() const {
        QKObjectBase* global = GC_GlobalObject();
        return global != nullptr ? global->GetOrCreateVar(id) : const_cast<RValue*>(&g_UndefinedValue);
    }
    RValue* WriteCell() const {
        QKObjectBase* global = GC_GlobalObject();
        if (global == nullptr) {
            // No game is loaded: the write goes nowhere.
            static RValue discarded;
            RValue_Free(&discarded);
            RValue_InitUndefined(&discarded);
            return &discarded;
        }
        RValue* cell = global->GetOrCreateVar(id);
        if (RValue_KindOf(cell) == KIND_UNSET) cell->flags = RVALUE_FLAGS_PROPERTY_DEFAULT;
        return cell;
    }
};

// A variable reached through a target value: an object value, an instance id, an object index
// or a special target, and the array indices of the element asked for.
struct TargetPlace {
    static constexpr int32_t kMaxDepth = 8;

    TargetPlace WithIndex(int32_t index) const {
        TargetPlace deeper = *this;
        if (depth == kMaxDepth) {
            Code_Error("trying to index a variable which is not an array");
        } else {
            deeper.indices[deeper.depth++] = index;
        }
        return deeper;
    }

    // A game variable of a struct or instance value, or of the live instance a number names by
    // id, whose own cell holds a number is read, written and updated inline; every other access
    // goes through the target accessors, with their messages.
    Value Read() const {
        if (QKObjectBase* holder = DirectObject()) {
            if (const RValue* cell = NumberCell(holder, id)) return Value(*cell);
        }
        return ReadSlow();
    }
    void Write(const RValue* value) const {
        if (value->kind == KIND_NUMBER) {
            QKObjectBase* holder = DirectObject();
            if (holder != nullptr && StoreNumber(OwnCell(holder, id), value)) return;
        }
        WriteSlow(value);
    }
    void Update(const RValue* right, Op op) const {
        if (QKObjectBase* holder = DirectObject()) {
            RValue* cell = OwnCell(holder, id);
            if (cell != nullptr && ApplyToNumbers(cell, right, op)) return;
        }
        UpdateSlow(right, op);
    }

    // The object whose own cells serve a game variable of the target directly: the object of
    // a struct or instance value, or the instance a number names by id unless it is missing or
    // marked for deletion. Null for elements, builtin variables, object indices, special
    // targets and other kinds, which the target accessors handle.
    QKObjectBase* DirectObject() const {
        if (depth != 0 || IsBuiltinId(id)) return nullptr;
        const RValue* raw = target.Raw();
        if (raw->kind == KIND_OBJECT) return raw->object;
        if (raw->kind != KIND_NUMBER) return nullptr;
        const int32_t number = Real_TruncateToInt32(raw->real);
        if (number < TARGET_INSTANCE_ID_BASE) return nullptr;
        CInstance* instance = Instance_FindByID(number);
        if (instance == nullptr || (instance->m_instanceFlags & INSTANCE_FLAG_DESTROYED) != 0) return nullptr;
        return Self_AsObject(instance);
    }

    Value ReadSlow() const;
    void WriteSlow(const RValue* value) const;
    void UpdateSlow(const RValue* right, Op op) const;

    // The cell of an element two or more levels down, and the array that holds it.
    RValue* DeepCell(QKObjectBase** container) const {
        if (IsBuiltinId(id)) {
            Code_Error("trying to index a variable which is not an array");
            return nullptr;
        }
        RValue out;
        RValue_SetUnset(&out);
        if (!Target_GetUserVar(target.Raw(), id, indices[0], &out, true, true) || RValue_KindOf(&out) != KIND_PTR) {
            RValue_Free(&out);
            return nullptr;
        }
        RValue* holder = static_cast<RValue*>(out.ptr);
        *container = g_LastWrittenArray;
        for (int32_t k = 1; k < depth; ++k) {
            ContextGuard context(*container);
            RValue* next = Array_WriteElement(holder, indices[k]);
            *container = holder->array;
            holder = next;
        }
        return holder;
    }

    Value target;
    int32_t id;
    int32_t indices[kMaxDepth] = {};
    int32_t depth = 0;
};

// A local value (a local array): the parent of its elements.
struct LocalPlace {
    Value* value;

    QKObjectBase* Container() const { return nullptr; }
    RValue* ReadCell() const { return value->Raw(); }
    RValue* WriteCell() const { return value->Raw(); }
};

// Element index of whatever the parent place holds.
template <typename Parent>
struct ElementPlace {
    Parent parent;
    int32_t index;

    Value Read() const { return Value(*RValue_ArrayElementRead(parent.ReadCell(), index)); }
    void Write(const RValue* value) const {
        RValue* holder = parent.WriteCell();
        ContextGuard context(parent.Container());
        RValue_Assign(Array_WriteElement(holder, index), value);
    }
    void Update(const RValue* right, Op op) const {
        RValue* holder = parent.WriteCell();
        ContextGuard context(parent.Container());
        Apply(Array_WriteElement(holder, index), right, op);
    }
    QKObjectBase* Container() const { return parent.Container(); }
    RValue* ReadCell() const { return RValue_ArrayElementRead(parent.ReadCell(), index); }
    RValue* WriteCell() const {
        RValue* holder = parent.WriteCell();
        ContextGuard context(parent.Container());
        return Array_WriteElement(holder, index);
    }
};

template <typename P>
struct ElementOf {
    using Type = ElementPlace<P>;
    static Type Make(const P& place, int32_t index) { return {place, index}; }
};
template <>
struct ElementOf<TargetPlace> {
    using Type = TargetPlace;
    static Type Make(const TargetPlace& place, int32_t index) { return place.WithIndex(index); }
};
template <>
struct ElementOf<ObjectPlace> {
    using Type = ObjectElementPlace;
    static Type Make(const ObjectPlace& place, int32_t index) { return {place.object, place.id, index}; }
};

}  // namespace detail

// A variable or element of game code: converts to a Value when read, takes a Value when
// written, and supports the compound assignments and increments of the language.
template <typename Place>
class Ref {
public:
    explicit Ref(Place place) : m_place(std::move(place)) {}
    // Builds the place where the reference lives, without a copy of it (a place holding a
    // value would otherwise be moved, and the move reads back a value just written).
    template <typename... Parts>
    explicit Ref(std::in_place_t, Parts&&... parts) : m_place{std::forward<Parts>(parts)...} {}
    Ref(const Ref&) = default;

    operator Value() const { return m_place.Read(); }
    Value Get() const { return m_place.Read(); }
    double Real() const { return Get().Real(); }
    int32_t Int() const { return Get().Int(); }
    explicit operator bool() const { return Get().Truth(); }
    bool operator!() const { return !Get().Truth(); }

    Ref& operator=(const Ref& other) { return Set(other.Get()); }
    template <typename P2>
    Ref& operator=(const Ref<P2>& other) { return Set(other.Get()); }
    Ref& operator=(const Value& value) { return Set(value); }

    Ref& operator+=(const Value& right) { return Update(right, detail::Op::Add); }
    Ref& operator-=(const Value& right) { return Update(right, detail::Op::Sub); }
    Ref& operator*=(const Value& right) { return Update(right, detail::Op::Mul); }
    Ref& operator/=(const Value& right) { return Update(right, detail::Op::Div); }
    Ref& operator%=(const Value& right) { return Update(right, detail::Op::Mod); }
    Ref& operator|=(const Value& right) { return Update(right, detail::Op::Or); }
    Ref& operator++() {
        m_place.Update(nullptr, detail::Op::Increment);
        return *this;
    }
    Ref& operator--() {
        m_place.Update(nullptr, detail::Op::Decrement);
        return *this;
    }
    Value operator++(int) {
        Value old = Get();
        m_place.Update(nullptr, detail::Op::Increment);
        return old;
    }
    Value operator--(int) {
        Value old = Get();
        m_place.Update(nullptr, detail::Op::Decrement);
        return old;
    }

    // An element of the array the variable holds.
    auto operator[](int32_t index) const {
        using Element = detail::ElementOf<Place>;
        return Ref<typename Element::Type>(Element::Make(m_place, index));
    }
    auto operator[](const Value& index) const { return (*this)[index.Int()]; }
    // A variable of the struct or instance the variable holds.
    Ref<detail::TargetPlace> operator[](const VarSlot& slot) const {
        return Ref<detail::TargetPlace>(std::in_place, Get(), slot.Id());
    }

private:
    Ref& Set(const Value& value) {
        m_place.Write(value.Raw());
        return *this;
    }
    Ref& Update(const Value& right, detail::Op op) {
        m_place.Update(right.Raw(), op);
        return *this;
    }

    Place m_place;
};

// self[v::name], other[v::name].
inline Ref<detail::ObjectPlace> Self::operator[](const VarSlot& slot) const {
    return Ref<detail::ObjectPlace>(std::in_place, Object(), slot.Id());
}

// Elements of a local array, variables of a local struct or instance id.
inline Ref<detail::ElementPlace<detail::LocalPlace>> Value::operator[](int32_t index) {
    return Ref<detail::ElementPlace<detail::LocalPlace>>({detail::LocalPlace{this}, index});
}
inline Ref<detail::ElementPlace<detail::LocalPlace>> Value::operator[](const Value& index) {
    return (*this)[index.Int()];
}
inline Ref<detail::TargetPlace> Value::operator[](const VarSlot& slot) const {
    return Ref<detail::TargetPlace>(std::in_place, *this, slot.Id());
}

// The variables of a target: a struct or instance value, an instance id, an object index, or
// the special targets all (-3) and noone (-4).
class Target {
public:
    explicit Target(Value target) : m_target(std::move(target)) {}
    Ref<detail::TargetPlace> operator[](const VarSlot& slot) const {
        return Ref<detail::TargetPlace>(std::in_place, m_target, slot.Id());
    }

private:
    Value m_target;
};
inline Target target(const Value& value) { return Target(value); }

// global[g::name].
struct GlobalVariables {
    Ref<detail::GlobalPlace> operator[](const VarSlot& slot) const {
        return Ref<detail::GlobalPlace>(detail::GlobalPlace{slot.Id()});
    }
};
inline constexpr GlobalVariables global{};

}  // namespace tsl
