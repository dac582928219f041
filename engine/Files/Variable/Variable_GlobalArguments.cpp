#include "Files/Variable/Variable_GlobalArguments.h"

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Error.h"
#include "Files/TimeLine/TimeLine_Event.h"
#include "Files/Variable/Variable_GlobalConventions.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr const char* kArgumentMissing =
    "illegal access of argument, argument is not provided to script";

// The current script's argument slot, or null (with the error raised) when it has none.
RValue* ArgumentSlot(int32_t index) {
    ScriptArgumentsScope* scope = ScriptArgumentsScope::Current();
    if (scope == nullptr || index < 0 || index >= scope->Count()) {
        Code_Error("%s", kArgumentMissing);
        return nullptr;
    }
    return scope->Values()[index];
}

template <int32_t N>
bool GV_ArgumentN(CInstance*, int32_t, RValue* out) {
    ScriptArgumentsScope* scope = ScriptArgumentsScope::Current();
    if (scope == nullptr || N >= scope->Count()) {
        Variable_SetUndefined(out);
        return true;
    }
    RValue_InitUndefined(out);
    RValue_CopyAssign(out, scope->Values()[N]);
    return true;
}

// A plain write replaces the slot; with an array index it writes that element of the array
// the slot holds.
template <int32_t N>
bool SV_ArgumentN(CInstance* self, int32_t arrayIndex, RValue* value) {
    RValue* slot = ArgumentSlot(N);
    if (slot == nullptr) return false;
    if (arrayIndex == ARRAY_NO_INDEX) {
        RValue_Assign(slot, value);
    } else {
        Array_SetElement(slot, value, self, arrayIndex);
    }
    return true;
}

}  // namespace

const ArgumentSlotRoutines g_ArgumentSlotRoutines[kArgumentSlots] = {
    {GV_ArgumentN<0>, SV_ArgumentN<0>},   {GV_ArgumentN<1>, SV_ArgumentN<1>},
    {GV_ArgumentN<2>, SV_ArgumentN<2>},   {GV_ArgumentN<3>, SV_ArgumentN<3>},
    {GV_ArgumentN<4>, SV_ArgumentN<4>},   {GV_ArgumentN<5>, SV_ArgumentN<5>},
    {GV_ArgumentN<6>, SV_ArgumentN<6>},   {GV_ArgumentN<7>, SV_ArgumentN<7>},
    {GV_ArgumentN<8>, SV_ArgumentN<8>},   {GV_ArgumentN<9>, SV_ArgumentN<9>},
    {GV_ArgumentN<10>, SV_ArgumentN<10>}, {GV_ArgumentN<11>, SV_ArgumentN<11>},
    {GV_ArgumentN<12>, SV_ArgumentN<12>}, {GV_ArgumentN<13>, SV_ArgumentN<13>},
    {GV_ArgumentN<14>, SV_ArgumentN<14>}, {GV_ArgumentN<15>, SV_ArgumentN<15>},
};

ScriptArgumentsScope::ScriptArgumentsScope(int32_t argc, RValue** argv)
    : m_count(argc < 0 ? 0 : argc),
      m_values(m_inline),
      m_pointers(m_inlinePointers),
      m_previous(s_current) {
    if (m_count > kInline) {
        m_values = static_cast<RValue*>(QK_ALLOC(sizeof(RValue) * m_count));
        m_pointers = static_cast<RValue**>(QK_ALLOC(sizeof(RValue*) * m_count));
    }
    for (int32_t i = 0; i < m_count; ++i) {
        RValue_InitUndefined(&m_values[i]);
        RValue_CopyAssign(&m_values[i], argv[i]);
        m_pointers[i] = &m_values[i];
    }
    s_current = this;
}

ScriptArgumentsScope::~ScriptArgumentsScope() {
    s_current = m_previous;
    for (int32_t i = 0; i < m_count; ++i) RValue_Free(&m_values[i]);
    if (m_values != m_inline) {
        QK_FREE(m_values);
        QK_FREE(m_pointers);
    }
}

bool GV_ArgumentRelative(CInstance*, int32_t, RValue* out) {
    Variable_SetNumber(out, Event_GetArgumentRelative() ? 1 : 0);
    return true;
}

bool GV_Argument(CInstance*, int32_t arrayIndex, RValue* out) {
    const RValue* slot = ArgumentSlot(arrayIndex);
    if (slot == nullptr) return false;
    RValue_InitUndefined(out);
    RValue_CopyAssign(out, slot);
    return true;
}

// Indices outside the sixteen slots are taken as 0; a slot the call did not pass has no
// storage, so writing it is the same misuse as reading it.
bool SV_Argument(CInstance*, int32_t arrayIndex, RValue* value) {
    RValue* slot = ArgumentSlot(Variable_SlotIndex(arrayIndex, kArgumentSlots));
    if (slot == nullptr) return false;
    RValue_Assign(slot, value);
    return true;
}

bool GV_ArgumentCount(CInstance*, int32_t, RValue* out) {
    ScriptArgumentsScope* scope = ScriptArgumentsScope::Current();
    Variable_SetNumber(out, scope != nullptr ? scope->Count() : 0);
    return true;
}
