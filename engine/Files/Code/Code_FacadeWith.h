// `with` in game code: the body runs once for every instance (or the struct) the target names,
// with self switched to it and other to the self before the loop; both are restored on every
// way out of the loop (its end, break, return, an exception).
//
//   TSL_WITH(oUnit) { self[v::hp] -= 1; }
//   tsl::With(self, other, target, [&] { ... });
#pragma once

#include "Files/Code/Code_FacadeFrame.h"
#include "Files/Code/Code_FacadeValue.h"
#include "Files/Code/Code_With.h"

#define TSL_WITH_NAME2(a, b) a##b
#define TSL_WITH_NAME(line) TSL_WITH_NAME2(tsl_with_loop_, line)
#define TSL_WITH(target) \
    for (::tsl::WithLoop TSL_WITH_NAME(__LINE__)(self, other, ::tsl::Value(target)); TSL_WITH_NAME(__LINE__).Next();)

namespace tsl {

// One with statement: With_Begin when made, With_End when destroyed.
class WithLoop {
public:
    WithLoop(Self& self, Self& other, const Value& target) : m_self(self), m_other(other) {
        m_count = With_Begin(&m_iterator, &self.Pointer(), &other.Pointer(), target.Raw());
    }
    ~WithLoop() { With_End(&m_iterator, &m_self.Pointer(), &m_other.Pointer()); }
    WithLoop(const WithLoop&) = delete;
    WithLoop& operator=(const WithLoop&) = delete;

    // True while there is an instance to run the body for (self is it).
    bool Next() {
        if (!m_started) {
            m_started = true;
            return m_count > 0;
        }
        return With_Next(&m_iterator, &m_self.Pointer());
    }
    int32_t Count() const { return m_count; }

private:
    Self& m_self;
    Self& m_other;
    WithIterator m_iterator;
    int32_t m_count = 0;
    bool m_started = false;
};

template <typename Body>
void With(Self& self, Self& other, const Value& target, Body body) {
    for (WithLoop loop(self, other, target); loop.Next();) body();
}

}  // namespace tsl
