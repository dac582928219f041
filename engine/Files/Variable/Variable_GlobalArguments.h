// The running script's arguments as the builtin variables `argument`, `argument0` …
// `argument15`, `argument_count` and `argument_relative` see them.
//
// Every script call opens a ScriptArgumentsScope around its body: the scope holds the call's
// own copies of the arguments (so a write to `argument0` changes the script's argument, never
// the caller's variable it came from) and is the current argument set until the body returns.
// Outside any script (event code) there are no arguments.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"
#include "Files/Variable/Variable_BuiltinRegistry.h"

class ScriptArgumentsScope {
  public:
    ScriptArgumentsScope(int32_t argc, RValue** argv);
    ~ScriptArgumentsScope();
    ScriptArgumentsScope(const ScriptArgumentsScope&) = delete;
    ScriptArgumentsScope& operator=(const ScriptArgumentsScope&) = delete;

    int32_t Count() const { return m_count; }
    RValue** Values() { return m_pointers; }
    // The innermost scope, or null outside scripts.
    static ScriptArgumentsScope* Current() { return s_current; }

  private:
    static constexpr int32_t kInline = 16;
    int32_t m_count;
    RValue* m_values;  // the copies: m_inline, or a block for more than kInline
    RValue** m_pointers;
    RValue m_inline[kInline];
    RValue* m_inlinePointers[kInline];
    ScriptArgumentsScope* m_previous;
    inline static ScriptArgumentsScope* s_current = nullptr;
};

bool GV_ArgumentRelative(CInstance* self, int32_t arrayIndex, RValue* out);
bool GV_Argument(CInstance* self, int32_t arrayIndex, RValue* out);
bool SV_Argument(CInstance* self, int32_t arrayIndex, RValue* value);
bool GV_ArgumentCount(CInstance* self, int32_t arrayIndex, RValue* out);
// argument0 … argument15: the getter and setter of slot n.
struct ArgumentSlotRoutines {
    BuiltinVarGetter getter;
    BuiltinVarSetter setter;
};
constexpr int32_t kArgumentSlots = 16;
extern const ArgumentSlotRoutines g_ArgumentSlotRoutines[kArgumentSlots];
