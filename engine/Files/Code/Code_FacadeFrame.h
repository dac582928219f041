// tsl::Frame: what every function of game code sets up on entry and undoes on every exit,
// exceptions included: its ScriptFrame is linked at the head of the call stack (the stack texts
// of runtime errors read it), the copy-on-write owner becomes its self, and it becomes the
// current frame whose self and other the builtin calls of its body receive.
//
// tsl::Self is the body's self or other: a mutable instance pointer (a `with` loop switches it)
// whose variables are reached with operator[] and a variable slot.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_FacadeValue.h"
#include "Files/Script/Script_Main.h"
#include "Platform/CInstance.h"

namespace tsl {

namespace detail {
struct ObjectPlace;
}  // namespace detail

class Self {
public:
    explicit Self(CInstance* instance) : m_instance(instance) {}
    Self(const Self&) = delete;
    Self& operator=(const Self&) = delete;

    CInstance* Get() const { return m_instance; }
    // A variable of self: self[v::hp].
    Ref<detail::ObjectPlace> operator[](const VarSlot& slot) const;
    CInstance*& Pointer() { return m_instance; }
    QKObjectBase* Object() const { return Self_AsObject(m_instance); }
    // The instance's id as a number (the script's `id`); undefined for a struct.
    Value Id() const {
        if (m_instance == nullptr || m_instance->m_kind != OBJECT_KIND_INSTANCE) return Value();
        return Value(static_cast<double>(m_instance->m_id));
    }
    // self as a value: the instance or struct itself.
    operator Value() const {
        Value value;
        if (m_instance != nullptr) {
            value.Raw()->object = Object();
            value.Raw()->kind = KIND_OBJECT;
        }
        return value;
    }

private:
    CInstance* m_instance;
};

class Frame {
public:
    // functionId: the script's id for scripts (its static struct is fetched when the body first
    // asks for it), else -1.
    Frame(const char* name, CInstance* self, CInstance* other, int32_t functionId = -1)
        : self(self), other(other), m_guard(name), m_savedOwner(g_CopyOnWriteOwner), m_previous(s_current),
          m_functionId(functionId) {
        g_CopyOnWriteOwner = CopyOnWrite_TokenFor(self);
        s_current = this;
    }
    ~Frame() {
        s_current = m_previous;
        g_CopyOnWriteOwner = m_savedOwner;
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    // The source line of the statement about to run (stack texts show it).
    void Line(int32_t line) { m_guard.SetLine(line); }
    // The script's static struct (null for events).
    QKObjectBase* Static() {
        if (m_static == nullptr && m_functionId > 99999) m_static = Script_GetStatic(m_functionId);
        return m_static;
    }

    // The innermost running frame of game code, or null.
    static Frame* Current() { return s_current; }

    Self self;
    Self other;

private:
    ScriptFrameGuard m_guard;
    int64_t m_savedOwner;
    Frame* m_previous;
    int32_t m_functionId;
    QKObjectBase* m_static = nullptr;
    inline static Frame* s_current = nullptr;
};

// The arguments of a script: argument i, undefined when not passed.
class Args {
public:
    Args(int32_t argc, RValue** argv) : m_argc(argc < 0 ? 0 : argc), m_argv(argv) {}
    int32_t Count() const { return m_argc; }
    Value operator[](int32_t i) const { return Value(*Code_Argument(m_argc, m_argv, i)); }

private:
    int32_t m_argc;
    RValue** m_argv;
};

}  // namespace tsl
