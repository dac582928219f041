// Calls in game code: builtins, scripts and extension functions by their slot, with plain C++
// arguments, and calls of method values.
//
//   TSL_FUNC(instance_create_depth);      declares builtin slot fn::instance_create_depth
//   TSL_USES_SCRIPT(damage);               declares script slot fn::damage ("tsl_Script_damage")
//   TSL_USES_SCRIPT_NAMED(assert_, "assert");  slot fn::assert_ of the script `assert`
//   Value unit = fn::instance_create_depth(x, y, 0, oUnit);
//   fn::damage(target, 3);
//   CallMethod(callback, arg);
//
// The callee runs with the self and other of the calling function's frame (a `with` loop's
// current instance inside one). Arguments may be Values, variables, numbers, bools or C strings;
// the temporaries made for them are released after the call, also when it throws.
#pragma once

#include <cstddef>
#include <utility>

#include "Files/Code/Code_FacadeFrame.h"
#include "Files/Code/Code_FacadeRegistry.h"
#include "Files/Code/Code_FacadeValue.h"
#include "Files/Code/Code_Function.h"

#define TSL_FUNC(name) \
    namespace fn {     \
    inline const ::tsl::Function name{#name}; \
    }
#define TSL_USES_SCRIPT(name) TSL_USES_SCRIPT_NAMED(name, #name)
// The slot fn::ident of the script named text (a name that is no usable C++ identifier).
#define TSL_USES_SCRIPT_NAMED(ident, text) \
    namespace fn {                         \
    inline const ::tsl::Function ident{"tsl_Script_" text}; \
    }

namespace tsl {

namespace detail {

// The argument values of one call: Values are passed where they are, everything else is
// converted into a Value held here until the call returns.
template <size_t N>
class ArgumentPack {
public:
    template <typename... A>
    explicit ArgumentPack(A&&... arguments) {
        (Add(std::forward<A>(arguments)), ...);
    }
    RValue** Pointers() { return m_pointers; }
    int32_t Count() const { return static_cast<int32_t>(m_count); }

private:
    void Add(const Value& value) { m_pointers[m_count++] = const_cast<RValue*>(value.Raw()); }
    void Add(Value& value) { m_pointers[m_count++] = value.Raw(); }
    template <typename T>
    void Add(T&& other) {
        m_held[m_count] = Value(std::forward<T>(other));
        m_pointers[m_count] = m_held[m_count].Raw();
        ++m_count;
    }

    Value m_held[N + 1];
    RValue* m_pointers[N + 1] = {};
    size_t m_count = 0;
};

inline CInstance* CallerSelf() { return Frame::Current() ? Frame::Current()->self.Get() : nullptr; }
inline CInstance* CallerOther() { return Frame::Current() ? Frame::Current()->other.Get() : nullptr; }

}  // namespace detail

// A builtin, script or extension function by its slot.
class Function {
public:
    explicit Function(const char* name) : m_slot(name) {}

    template <typename... A>
    Value operator()(A&&... arguments) const {
        detail::ArgumentPack<sizeof...(A)> pack(std::forward<A>(arguments)...);
        Value result;
        Function_CallSlot(detail::CallerSelf(), detail::CallerOther(), result.Raw(), pack.Count(),
                          m_slot.link, pack.Pointers());
        return result;
    }
    int32_t Id() const { return m_slot.link->id; }
    int32_t* IdSlot() const { return &m_slot.link->id; }
    // The id as a value (a script's function reference, as `damage` evaluates in a script).
    Value AsValue() const { return Value(static_cast<double>(Id())); }

private:
    FuncSlot m_slot;
};

// Calls a method value (or a number naming a builtin or script) with the caller's self.
template <typename... A>
Value CallMethod(const Value& callee, A&&... arguments) {
    detail::ArgumentPack<sizeof...(A)> pack(std::forward<A>(arguments)...);
    Value result;
    Method_Call(detail::CallerSelf(), detail::CallerOther(), result.Raw(), pack.Count(), callee.Raw(),
                pack.Pointers());
    return result;
}

}  // namespace tsl
