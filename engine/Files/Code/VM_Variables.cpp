// The interpreter's variable instructions: push of constants and variables, pop into
// variables, and the with loop (pushenv, popenv).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/Code_VariableAccess.h"
#include "Files/Code/Code_VariableTargets.h"
#include "Files/Code/Code_With.h"
#include "Files/Code/VM_Break.h"
#include "Files/Code/VM_FastPaths.h"
#include "Files/Code/VM_Internal.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Variable/Variable_BuiltinRegistry.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_Exception.h"
#include "Files/ScriptObjects/JS_Property.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/MemoryManager.h"
#include "Platform/QKObjectBase.h"

namespace {

// A decoded variable operand.
struct VarAccess {
    int32_t id;
    int32_t instance;
    int32_t arrayIndex;  // ARRAY_NO_INDEX for the whole variable
    bool nestedWrite;
    RValue target;       // instances -9 and -10: the target value taken off the stack (owned)
    RValue key;          // instance -10: the key value taken off the stack (owned)
};

// Releases the target value an access took off the stack.
struct VarTargetRelease {
    VarAccess& access;
    ~VarTargetRelease() {
        RValue_Free(&access.target);
        RValue_Free(&access.key);
    }
};

constexpr int32_t kVarNoIndex = static_cast<int32_t>(0x80000000u);

// Takes a 16-byte value off the stack (the slot is left undefined); false after an error.
bool VarTakeValue(VMContext* context, uint8_t** sp, RValue* out) {
    uint8_t* popped = VM_Pop(context, *sp, 16);
    if (popped == nullptr || !VM_RequireSlot(context, *sp, VM_TYPE_VARIABLE)) return false;
    std::memcpy(static_cast<void*>(out), *sp, sizeof(RValue));
    RValue_InitUndefined(VM_Variable(*sp));
    *sp = popped;
    return true;
}

// Pops the index and the instance the word asks for; false after an error.
bool VarDecode(VMContext* context, uint32_t word, const uint8_t* operand, uint8_t** sp, VarAccess* out) {
    const uint32_t variable = operand != nullptr ? VM_ReadU32(operand) : 0xFFFFFFFFu;
    out->id = static_cast<int32_t>(variable & 0x07FFFFFFu);
    out->nestedWrite = (variable & (1u << 28)) != 0;
    out->arrayIndex = kVarNoIndex;
    if ((variable & (1u << 31)) == 0) {
        uint8_t* popped = VM_Pop(context, *sp, 8);
        if (popped == nullptr || !VM_RequireSlot(context, *sp, VM_TYPE_INT32)) return false;
        out->arrayIndex = VM_GetInt32(*sp);
        *sp = popped;
    }
    if (variable & (1u << 29)) {
        out->instance = VM_Immediate(word);
    } else {
        uint8_t* popped = VM_Pop(context, *sp, 8);
        if (popped == nullptr || !VM_RequireSlot(context, *sp, VM_TYPE_INT32)) return false;
        out->instance = VM_GetInt32(*sp);
        *sp = popped;
    }
    if (variable & (1u << 30)) out->instance += 100000;
    RValue_InitUndefined(&out->target);
    RValue_InitUndefined(&out->key);
    if (out->instance == -9 || out->instance == -10) {
        if (!VarTakeValue(context, sp, &out->target)) return false;
        if (out->instance == -10 && !VarTakeValue(context, sp, &out->key)) return false;
    }
    return true;
}

const char* VarName(int32_t id);

// The object or instance number of a -9 target; false (with the error raised) when it names
// nothing usable. Undefined is a TypeError, unset a ReferenceError.
bool VarTargetObject(VMContext* context, const VarAccess& access, QKObjectBase** object, int32_t* number) {
    *object = nullptr;
    *number = 0;
    const RValue* target = &access.target;
    switch (RValue_KindOf(target)) {
        case KIND_OBJECT:
            *object = target->object;
            return target->object != nullptr;
        case KIND_NUMBER:
        case KIND_STRING:
        case KIND_INT32:
        case KIND_INT64:
        case KIND_BOOL:
            *number = RValue_ToInt32(target);
            return true;
        default: {
            char text[CODE_ERROR_MESSAGE_MAX];
            std::snprintf(text, sizeof text, "Variable %s.%s(%d, %d) cannot be resolved.", "<unknown_object>",
                          VarName(access.id), access.id, access.arrayIndex);
            if (RValue_KindOf(target) == KIND_UNSET) {
                JS_ThrowReferenceError(text);
            } else {
                JS_ThrowTypeError(text);
            }
            (void)context;
            return false;
        }
    }
}

const char* VarName(int32_t id) {
    const char* name = id < 100000 ? BuiltinVar_GetName(id) : Variable_GetName(id);
    return name != nullptr ? name : "<unknown variable>";
}

// The key of a -10 access as an element index (a number truncated towards zero).
int32_t VarKeyIndex(const RValue& key) { return RValue_ToInt32(&key); }

// The key of a -10 access as a property name; false (TypeError raised) when it has no text.
bool VarKeyName(const RValue& key, std::string* name) {
    RValue text;
    RValue_InitUndefined(&text);
    if (F_JS_ToString(&text, &key) != 0 || RValue_KindOf(&text) != KIND_STRING) {
        RValue_Free(&text);
        JS_ThrowTypeError("could not convert array-style access key to a string");
        return false;
    }
    *name = RValue_GetCStringOrEmpty(&text);
    RValue_Free(&text);
    return true;
}

// The first Locals struct, from the frame's own outwards along the outer-scope links, that holds
// the slot set; null when none does.
RValue* VarEnclosingLocal(VMContext* context, int32_t id, QKObjectBase** owner) {
    for (QKObjectBase* locals = context->locals; locals != nullptr; locals = locals->m_poolPrevious) {
        RValue* cell = locals->FindVar(id);
        if (cell == nullptr || RValue_KindOf(cell) == KIND_UNSET) continue;
        *owner = locals;
        return cell;
    }
    return nullptr;
}

// Read through a target value and a key: an array by element, an object by property name, an
// instance number by the variable id.
bool VarReadKeyed(VMContext* context, const VarAccess& access, RValue* out) {
    CInstance* self = context->self;
    const bool forWrite = access.nestedWrite;
    if (RValue_KindOf(&access.target) == KIND_ARRAY) {
        RValue array = access.target;
        return Array_GetElement(out, &array, self, VarKeyIndex(access.key), forWrite, forWrite);
    }
    QKObjectBase* object = nullptr;
    int32_t number = 0;
    if (!VarTargetObject(context, access, &object, &number)) return true;
    if (object == nullptr) return Id_GetVariable(number, access.id, access.arrayIndex, out, forWrite, forWrite);
    std::string name;
    if (!VarKeyName(access.key, &name)) return true;
    JS_GetPropertyValue(object, out, name.c_str());
    if (RValue_KindOf(out) == KIND_UNSET) RValue_InitUndefined(out);
    return true;
}

bool VarWriteKeyed(VMContext* context, const VarAccess& access, const RValue* value) {
    const uint32_t kind = RValue_KindOf(&access.target);
    if (kind == KIND_ARRAY) {
        RValue array = access.target;
        Array_SetElement(&array, value, context->self, VarKeyIndex(access.key));
        return !g_ArrayIndexError.pending;
    }
    if (kind != KIND_OBJECT || access.target.object == nullptr) {
        char text[CODE_ERROR_MESSAGE_MAX];
        std::snprintf(text, sizeof text, "Variable %s[%s](%d, %d) cannot be resolved.", "<unknown_object>",
                      VarName(access.id), access.id, access.arrayIndex);
        JS_ThrowTypeError(text);
        return true;
    }
    std::string name;
    if (!VarKeyName(access.key, &name)) return true;
    JS_PutProperty(access.target.object, value, name.c_str(), false);
    return true;
}

RValue* VarLocalCell(VMContext* context, int32_t id, bool create) {
    QKObjectBase* locals = context->locals;
    if (locals == nullptr) return nullptr;
    if (context->localsCacheOwner != locals) {
        std::memset(context->localCells, 0, sizeof context->localCells);
        context->localsCacheOwner = locals;
    }
    const int32_t index = id - VARIABLE_ID_LOCAL_BASE;
    const bool cached = index >= 0 && index < VMContext::kLocalCacheSize;
    if (cached && context->localCells[index] != nullptr) return context->localCells[index];
    RValue* cell = create ? locals->GetOrCreateVar(id) : locals->FindVar(id);
    if (cached) context->localCells[index] = cell;
    return cell;
}

QKObjectBase* VarStatic(VMContext* context) { return context->code != nullptr ? context->code->GetStatic() : nullptr; }

// Reads a variable into out (unset when nothing was read); false when the read failed.
bool VarRead(VMContext* context, const VarAccess& access, RValue* out) {
    CInstance* self = context->self;
    const bool forWrite = access.nestedWrite;
    switch (access.instance) {
        case -1:
        case -2: {
            CInstance* target = access.instance == -1 ? context->self : context->other;
            if (target == nullptr) return false;
            return Object_GetVariable(Self_AsObject(target), access.id, access.arrayIndex, out, forWrite, forWrite);
        }
        case -4:
            Variable_SetNotFound(true);
            return true;
        case -5:
            return Global_GetVariable(access.id, access.arrayIndex, out, forWrite, forWrite);
        case -6:
            if (access.id >= 100000 && Variable_IsGlobalVar(access.id)) {
                return Global_GetVariable(access.id, access.arrayIndex, out, forWrite, forWrite);
            }
            if (access.id < 10000) return BuiltinVar_Get(self, access.id, access.arrayIndex, out);
            return self != nullptr && Object_GetVariable(Self_AsObject(self), access.id, access.arrayIndex, out, forWrite, forWrite);
        case -7: {
            RValue* cell = VarLocalCell(context, access.id, forWrite);
            if (cell == nullptr) return !forWrite;
            GCContextScope scope(context->locals);
            return Array_GetElement(out, cell, self, access.arrayIndex, forWrite, forWrite);
        }
        case -8: {
            RValue* cell = VarLocalCell(context, access.id, false);
            if (cell != nullptr && RValue_KindOf(cell) != KIND_UNSET) {
                return Array_GetElement(out, cell, self, access.arrayIndex, forWrite, forWrite);
            }
            return self != nullptr && Object_GetVariable(Self_AsObject(self), access.id, access.arrayIndex, out, forWrite, forWrite);
        }
        case -14:
            return true;
        case -9: {
            QKObjectBase* object = nullptr;
            int32_t number = 0;
            if (!VarTargetObject(context, access, &object, &number)) return true;
            if (object != nullptr) return Object_GetVariable(object, access.id, access.arrayIndex, out, forWrite, forWrite);
            return Id_GetVariable(number, access.id, access.arrayIndex, out, forWrite, forWrite);
        }
        case -10:
            return VarReadKeyed(context, access, out);
        case -11:
            return ScopeChain_GetVariable(access.id, access.arrayIndex, out);
        case -12: {
            QKObjectBase* owner = nullptr;
            RValue* cell = VarEnclosingLocal(context, access.id, &owner);
            return cell == nullptr || Array_GetElement(out, cell, self, access.arrayIndex, forWrite, forWrite);
        }
        case -13: {
            // An argument by position (low byte) in the current call; outer levels are read
            // through Arguments objects, which this build's bytecode does not make.
            const int32_t position = access.id & 0xFF;
            if (((access.id >> 8) & 0xFF) != 0 || position >= context->argc) return false;
            return Array_GetElement(out, &context->args[position], self, access.arrayIndex, forWrite, forWrite);
        }
        case -15: {
            // argument[i], or argumentN with the array index applied to the value.
            const int32_t argumentId = BuiltinVar_Find("argument");
            int32_t position = access.arrayIndex;
            int32_t elementIndex = kVarNoIndex;
            if (access.id != argumentId) {
                position = access.id - argumentId - 1;
                elementIndex = access.arrayIndex;
            }
            if (position < 0 || position >= context->argc) {
                RValue_InitUndefined(out);
                return false;
            }
            return Array_GetElement(out, &context->args[position], self, elementIndex, forWrite, forWrite);
        }
        case -16: {
            QKObjectBase* statics = VarStatic(context);
            if (statics == nullptr) return false;
            if (RValue* cell = statics->FindVar(access.id)) {
                return Array_GetElement(out, cell, self, access.arrayIndex, forWrite, forWrite);
            }
            QKObjectBase* selfObject = Self_AsObject(self);
            return selfObject != nullptr && selfObject->m_prototype != nullptr &&
                   Object_GetVariable(selfObject->m_prototype, access.id, access.arrayIndex, out, forWrite, forWrite);
        }
        default:
            if (access.instance == -3 || access.instance >= 0) {
                return Id_GetVariable(access.instance, access.id, access.arrayIndex, out, forWrite, forWrite);
            }
            return false;
    }
}

bool VarWrite(VMContext* context, const VarAccess& access, const RValue* value) {
    CInstance* self = context->self;
    switch (access.instance) {
        case -1:
        case -2: {
            CInstance* target = access.instance == -1 ? context->self : context->other;
            return target != nullptr && Object_SetVariable(Self_AsObject(target), access.id, access.arrayIndex, value);
        }
        case -5:
            return Global_SetVariable(access.id, access.arrayIndex, value);
        case -6:
            if (access.id >= 100000 && Variable_IsGlobalVar(access.id)) return Global_SetVariable(access.id, access.arrayIndex, value);
            if (access.id < 10000) {
                if (!BuiltinVar_CanSet(access.id)) {
                    Code_Error("unable to set built in variable %s\n", BuiltinVar_GetName(access.id));
                    return false;
                }
                RValue copy = *value;
                return BuiltinVar_Set(self, access.id, access.arrayIndex, &copy);
            }
            return self != nullptr && Object_SetVariable(Self_AsObject(self), access.id, access.arrayIndex, value);
        case -7: {
            RValue* cell = VarLocalCell(context, access.id, true);
            if (cell == nullptr) return true;
            GCContextScope scope(context->locals);
            Array_SetElement(cell, value, self, access.arrayIndex);
            return !g_ArrayIndexError.pending;
        }
        case -8:
            if (access.id >= 100000 && Variable_IsGlobalVar(access.id)) return Global_SetVariable(access.id, access.arrayIndex, value);
            return self != nullptr && Object_SetVariable(Self_AsObject(self), access.id, access.arrayIndex, value);
        case -9: {
            QKObjectBase* object = nullptr;
            int32_t number = 0;
            if (!VarTargetObject(context, access, &object, &number)) return true;
            if (object != nullptr) return Object_SetVariable(object, access.id, access.arrayIndex, value);
            return Id_SetBuiltinVar(number, access.id, access.arrayIndex, value);
        }
        case -10:
            return VarWriteKeyed(context, access, value);
        case -11:
            return ScopeChain_SetVariable(access.id, access.arrayIndex, value);
        case -12: {
            QKObjectBase* owner = nullptr;
            RValue* cell = VarEnclosingLocal(context, access.id, &owner);
            if (cell == nullptr) return false;
            GCContextScope scope(owner);
            Array_SetElement(cell, value, self, access.arrayIndex);
            return !g_ArrayIndexError.pending;
        }
        case -13: {
            const int32_t position = access.id & 0xFF;
            if (((access.id >> 8) & 0xFF) != 0 || position >= context->argc) return false;
            Array_SetElement(&context->args[position], value, self, access.arrayIndex);
            return !g_ArrayIndexError.pending;
        }
        case -15: {
            const int32_t argumentId = BuiltinVar_Find("argument");
            const int32_t position = access.id - argumentId - 1;
            if (access.id == argumentId || position < 0 || position >= context->argc) return false;
            Array_SetElement(&context->args[position], value, self, access.arrayIndex);
            return !g_ArrayIndexError.pending;
        }
        case -16: {
            QKObjectBase* statics = VarStatic(context);
            if (statics == nullptr) return false;
            if (RValue* cell = statics->FindVar(access.id)) {
                GCContextScope scope(statics);
                Array_SetElement(cell, value, self, access.arrayIndex);
                return !g_ArrayIndexError.pending;
            }
            return Object_SetVariable(statics, access.id, access.arrayIndex, value);
        }
        default:
            if (access.instance >= 0) return Id_SetBuiltinVar(access.instance, access.id, access.arrayIndex, value);
            VM_Error(context, "Pop :: Execution Error - Variable references invalid object (%d).%s", access.instance,
                     VarName(access.id));
            return false;
    }
}

// Deletes a variable (pop with no value); whether it was deleted.
bool VarDelete(VMContext* context, const VarAccess& access) {
    switch (access.instance) {
        case -7: {
            RValue* cell = VarLocalCell(context, access.id, false);
            return cell != nullptr && RValue_KindOf(cell) == KIND_UNDEFINED;
        }
        case -9:
        case -10: {
            const uint32_t kind = RValue_KindOf(&access.target);
            if (kind == KIND_UNSET) {
                JS_ThrowReferenceError("Cannot find variable to delete");
                return false;
            }
            if (access.instance == -10 && kind == KIND_OBJECT && access.target.object != nullptr) {
                std::string name;
                if (!VarKeyName(access.key, &name)) return false;
                RValue answer;
                RValue_InitUndefined(&answer);
                JS_DeleteProperty(access.target.object, &answer, name.c_str(), false);
                const bool deleted = RValue_KindOf(&answer) != KIND_BOOL || answer.real != 0.0;
                RValue_Free(&answer);
                return deleted;
            }
            return false;
        }
        case -11:
            return ScopeChain_DeleteVariable(access.id, access.arrayIndex);
        case -12: {
            QKObjectBase* owner = nullptr;
            RValue* cell = VarEnclosingLocal(context, access.id, &owner);
            if (cell == nullptr || (cell->flags & RVALUE_FLAG_CONFIGURABLE) == 0) return false;
            RValue_Free(cell);
            RValue_InitUndefined(cell);
            return true;
        }
        default:
            return false;
    }
}

const char* VarObjectName(VMContext* context, int32_t instance) {
    RValue target;
    target.flags = 0;
    if (instance == -1 || instance == -2) {
        target.kind = KIND_OBJECT;
        target.object = Self_AsObject(instance == -1 ? context->self : context->other);
        if (target.object == nullptr) return "<unknown_object>";
    } else {
        target.kind = KIND_NUMBER;
        target.real = instance;
    }
    return Target_Describe(&target, context->self, context->other);
}

uint8_t* VarPushVariable(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context) {
    VarAccess access{};
    const VarTargetRelease release{access};
    if (!VarDecode(context, word, operand, &sp, &access)) return sp;
    uint8_t* slot = VM_Push(context, sp, 16);
    if (slot == nullptr) return sp;
    RValue* out = VM_NewVariable(slot);
    RValue_SetUnset(out);
    g_ArrayIndexError.pending = false;
    Variable_SetNotFound(false);
    const bool read = VarRead(context, access, out);
    if (g_JSException.pending) return slot;
    if (RValue_KindOf(out) == KIND_UNSET && !VM_ScriptObjectMode()) {
        VM_Error(context, "Variable %s.%s(%d, %d) not set before reading it.", VarObjectName(context, access.instance),
                 VarName(access.id), access.id, access.arrayIndex);
        return slot;
    }
    if (!read) {
        if (g_ArrayIndexError.pending) {
            VM_Error(context, "Push :: Execution Error - Variable Index [%d] out of range [%d] - %d.%s(%d,%d)",
                     g_ArrayIndexError.index, g_ArrayIndexError.length, access.instance, VarName(access.id), access.id,
                     access.arrayIndex);
        } else if (Variable_NotFound()) {
            VM_Error(context, "Unable to find any instance for object index '%d' name '%s'", access.instance,
                     VarObjectName(context, access.instance));
        } else {
            VM_Error(context, "Push :: Execution Error - Variable Get %d.%s(%d, %d)", access.instance, VarName(access.id),
                     access.id, access.arrayIndex);
        }
    }
    return slot;
}

}  // namespace

uint8_t* VM_DoPush(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context) {
    const uint32_t type = VM_Type1(word);
    if (type == VM_TYPE_VARIABLE) return VarPushVariable(word, sp, operand, context);
    if (operand == nullptr && type != VM_TYPE_IMMEDIATE) {
        VM_Error(context, "%s", "Push :: Execution Error - Instruction malformed");
        return sp;
    }
    uint8_t* slot = VM_Push(context, sp, 8);
    if (slot == nullptr) return sp;
    switch (type) {
        case VM_TYPE_DOUBLE: VM_PutDouble(slot, VM_GetDouble(operand)); break;
        case VM_TYPE_FLOAT: VM_PutFloat(slot, VM_GetFloat(operand)); break;
        case VM_TYPE_INT32:
        case VM_TYPE_BOOL: VM_PutInt32(slot, VM_GetInt32(operand)); break;
        case VM_TYPE_INT64: VM_PutInt64(slot, VM_GetInt64(operand)); break;
        case VM_TYPE_STRING: {
            // An index outside the string table reads as a missing text.
            const char* text = GameData_GetString(VM_ReadU32(operand));
            VM_PutString(slot, text != nullptr && *text != '\0' ? RefString_New(text) : nullptr);
            break;
        }
        case VM_TYPE_DEBUG_STRING: {
            // The string table of the debugger's code block; outside it a missing text.
            const char* text = VM_DebuggerString(VM_ReadU32(operand));
            VM_PutString(slot, text != nullptr ? RefString_New(text) : nullptr);
            break;
        }
        case VM_TYPE_IMMEDIATE: VM_PutInt32(slot, VM_Immediate(word)); break;
        default:
            VM_Error(context, "%s", "Push :: Execution Error - Instruction malformed");
            return sp;
    }
    return slot;
}

uint8_t* VM_DoPushDouble(uint32_t, uint8_t* sp, const uint8_t* operand, VMContext* context) {
    return VM_FastPushDouble(sp, operand, context);
}

uint8_t* VM_DoPushImmediate(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* context) {
    uint8_t* slot = VM_Push(context, sp, 8);
    if (slot == nullptr) return sp;
    VM_PutInt32(slot, VM_Immediate(word));
    return slot;
}

uint8_t* VM_DoPushLocal(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context) {
    return VM_FastPushLocal(word, sp, operand, context);
}

uint8_t* VM_DoPushLocalGeneral(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context) {
    if (operand == nullptr) return VarPushVariable(word, sp, operand, context);
    const int32_t id = static_cast<int32_t>(VM_ReadU32(operand) & 0x7FFFFFFu);
    const RValue* cell = VarLocalCell(context, id, false);
    if (cell != nullptr && !RValue_IsCountedKind(cell->kind) && RValue_KindOf(cell) != KIND_UNSET && sp - context->base >= 16) {
        sp -= 16;
        *VM_NewVariable(sp) = *cell;
        return sp;
    }
    if (cell == nullptr || RValue_KindOf(cell) == KIND_UNSET) {
        VM_Error(context, "local variable %s(%d) not set before reading it.", VarName(id), id);
        return sp;
    }
    uint8_t* slot = VM_Push(context, sp, 16);
    if (slot == nullptr) return sp;
    VM_CopyValue(VM_NewVariable(slot), cell);
    return slot;
}

uint8_t* VM_DoPushGlobal(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context) {
    if (operand == nullptr) return VarPushVariable(word, sp, operand, context);
    const int32_t id = static_cast<int32_t>(VM_ReadU32(operand) & 0x7FFFFFFu);
    RValue value;
    RValue_SetUnset(&value);
    Global_GetVariable(id, kVarNoIndex, &value, false, false);
    if (RValue_KindOf(&value) == KIND_UNSET) {
        VM_Error(context, "global variable name '%s' index (%d) not set before reading it.", VarName(id), id);
        return sp;
    }
    uint8_t* slot = VM_Push(context, sp, 16);
    if (slot == nullptr) {
        RValue_Free(&value);
        return sp;
    }
    VM_PutValue(slot, &value);
    return slot;
}

uint8_t* VM_DoPushBuiltin(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context) {
    if (operand == nullptr) return VarPushVariable(word, sp, operand, context);
    const int32_t id = static_cast<int32_t>(VM_ReadU32(operand) & 0x7FFFFFFu);
    if (id >= g_BuiltinVariableCount) {
        VM_Error(context, "DoPushBuiltin :: variable index is out of range %d max is %d", id, g_BuiltinVariableCount);
        return sp;
    }
    uint8_t* slot = VM_Push(context, sp, 16);
    if (slot == nullptr) return sp;
    RValue_SetUnset(VM_NewVariable(slot));
    BuiltinVar_Get(nullptr, id, kVarNoIndex, VM_Variable(slot));
    return slot;
}

namespace {

// Takes the value of a pop off the stack as an RValue owning its reference.
bool PopTakeValue(VMContext* context, uint32_t type, uint8_t** sp, RValue* value) {
    const int32_t size = VM_SlotSize(type);
    uint8_t* popped = VM_Pop(context, *sp, size);
    if (popped == nullptr || !VM_RequireSlot(context, *sp, type)) return false;
    value->flags = 0;
    switch (type) {
        case VM_TYPE_VARIABLE: std::memcpy(value, *sp, sizeof(RValue)); RValue_InitUndefined(VM_Variable(*sp)); break;
        case VM_TYPE_BOOL: value->real = VM_GetInt32(*sp) != 0 ? 1.0 : 0.0; value->kind = KIND_BOOL; break;
        case VM_TYPE_DOUBLE: value->real = VM_GetDouble(*sp); value->kind = KIND_NUMBER; break;
        case VM_TYPE_INT32: value->real = VM_GetInt32(*sp); value->kind = KIND_NUMBER; break;
        case VM_TYPE_INT64: value->i64 = VM_GetInt64(*sp); value->kind = KIND_INT64; break;
        case VM_TYPE_STRING: value->str = VM_GetString(*sp); value->kind = KIND_STRING; VM_MarkRaw(*sp); break;
        case VM_TYPE_UNDEFINED: RValue_SetUnset(value); break;
        default:
            VM_Error(context, "%s", "Pop :: Execution Engine");
            return false;
    }
    *sp = popped;
    return true;
}

// The delete form: the variable is deleted and the answer pushed as a bool variable.
uint8_t* PopDelete(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context) {
    VarAccess access{};
    const VarTargetRelease release{access};
    if (!VarDecode(context, word, operand, &sp, &access)) return sp;
    const bool deleted = VarDelete(context, access);
    if (g_JSException.pending || VM_Stopped(context)) return sp;
    uint8_t* slot = VM_Push(context, sp, 16);
    if (slot == nullptr) return sp;
    // The new slot holds stale bytes: the answer is written over them, never released.
    RValue answer;
    RValue_InitUndefined(&answer);
    RValue_SetBool(&answer, deleted);
    VM_PutValue(slot, &answer);
    return slot;
}

uint8_t* PopSwap(uint32_t word, uint8_t* sp, VMContext* context) {
    const int32_t k = 8 * static_cast<int8_t>(word & 0xFFu);
    const int32_t s = VM_SlotSize(VM_Type2(word));
    const int32_t move = 8 * static_cast<int8_t>((word >> 8) & 0xFFu);
    if (k < 0 || s == 0 || VM_Pop(context, sp, k + s) == nullptr) {
        VM_Error(context, "%s", "Pop :: Execution Error - Instruction malformed");
        return sp;
    }
    uint8_t saved[16];
    uint8_t savedTags[2];
    std::memcpy(saved, sp, static_cast<size_t>(s));
    std::memcpy(savedTags, VM_TagAt(sp), static_cast<size_t>(s / 8));
    VM_MoveSlots(sp, sp + s, k);
    std::memcpy(sp + k, saved, static_cast<size_t>(s));
    std::memcpy(VM_TagAt(sp + k), savedTags, static_cast<size_t>(s / 8));
    uint8_t* moved = sp + move;
    if (move > 0 ? VM_Pop(context, sp, move) == nullptr : VM_Push(context, sp, -move) == nullptr) return sp;
    // Units uncovered below the old top hold nothing readable.
    if (move < 0) std::memset(VM_TagAt(moved), VM_TAG_RAW, static_cast<size_t>(-move / 8));
    return moved;
}

}  // namespace

uint8_t* VM_DoPop(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context) {
    const uint32_t form = VM_Type1(word);
    if (form == VM_TYPE_IMMEDIATE) return PopSwap(word, sp, context);
    if (form != VM_TYPE_INT32 && form != VM_TYPE_VARIABLE) {
        VM_Error(context, "%s", "Pop :: Execution Error - Instruction malformed");
        return sp;
    }
    const uint32_t valueType = VM_Type2(word);
    if (valueType == VM_TYPE_FLOAT || valueType == VM_TYPE_DEBUG_STRING ||
        (valueType == VM_TYPE_DELETE && form != VM_TYPE_VARIABLE)) {
        VM_Error(context, "%s", "Pop :: Execution Engine");
        return sp;
    }
    if (valueType == VM_TYPE_DELETE) return PopDelete(word, sp, operand, context);
    RValue value;
    VarAccess access{};
    const VarTargetRelease release{access};
    if (form == VM_TYPE_INT32) {
        if (!PopTakeValue(context, valueType, &sp, &value)) return sp;
        if (!VarDecode(context, word, operand, &sp, &access)) {
            RValue_Free(&value);
            return sp;
        }
    } else {
        if (!VarDecode(context, word, operand, &sp, &access)) return sp;
        if (!PopTakeValue(context, valueType, &sp, &value)) return sp;
    }
    if (access.nestedWrite && valueType == VM_TYPE_VARIABLE) value.flags &= ~RVALUE_FLAG_CONFIGURABLE;
    if (valueType == VM_TYPE_UNDEFINED && access.instance == -12) {
        // A declaration: the frame's own Locals struct holds the variable, undefined.
        if (context->locals != nullptr) {
            GCContextScope scope(context->locals);
            RValue* cell = context->locals->GetOrCreateVar(access.id);
            RValue_Free(cell);
            RValue_InitUndefined(cell);
        }
        return sp;
    }
    g_ArrayIndexError.pending = false;
    const bool stored = VarWrite(context, access, &value);
    RValue_Free(&value);
    if (!stored && !VM_Stopped(context)) {
        if (g_ArrayIndexError.pending) {
            VM_Error(context, "Pop :: Execution Error - Variable Index [%d] out of range [%d] - %d.%s(%d,%d)",
                     g_ArrayIndexError.index, g_ArrayIndexError.length, access.instance, VarName(access.id), access.id,
                     access.arrayIndex);
        } else {
            VM_Error(context, "Pop :: Execution Error - Variable set failed %s - read only variable?", VarName(access.id));
        }
    }
    return sp;
}

// pop.v.v into a local with an immediate instance: the value is taken off the stack and stored
// into the Locals slot.
uint8_t* VM_DoPopLocalFast(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context) {
    return VM_FastPopLocal(word, sp, operand, context);
}

uint8_t* VM_DoPopLocalGeneral(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context) {
    const uint32_t variable = VM_ReadU32(operand);
    if ((variable & 0xB0000000u) != 0xA0000000u) return VM_DoPop(word, sp, operand, context);
    uint8_t* popped = VM_Pop(context, sp, 16);
    if (popped == nullptr || !VM_RequireSlot(context, sp, VM_TYPE_VARIABLE)) return sp;
    RValue value;
    std::memcpy(&value, sp, sizeof value);
    RValue_InitUndefined(VM_Variable(sp));
    const auto id = static_cast<int32_t>(variable & 0x07FFFFFFu);
    RValue* cell = VarLocalCell(context, id, true);
    // A plain value over a plain cell needs no reference counting, barrier or property setter.
    const uint32_t cellKind = RValue_KindOf(cell != nullptr ? cell : &value);
    if (cell != nullptr && !RValue_IsCountedKind(value.kind) && !RValue_IsCountedKind(cellKind) &&
        cellKind != KIND_ACCESSOR && cellKind != KIND_PTR) {
        *cell = value;
        return popped;
    }
    if (cell != nullptr) {
        GCContextScope scope(context->locals);
        Array_SetElement(cell, &value, context->self, kVarNoIndex);
    }
    RValue_Free(&value);
    return popped;
}

// ---- with ---------------------------------------------------------------------------------
//
// The environment record on the stack (8-byte words, top first):
//   one target:          [0][saved other][saved self]
//   two targets:         [second][0][saved other][saved self]
//   three or more:       [-1][cursor][list][saved other][saved self]

namespace {

uint64_t EnvWord(const uint8_t* at) {
    uint64_t value;
    std::memcpy(&value, at, 8);
    return value;
}
void EnvPut(uint8_t* at, uint64_t value) {
    std::memcpy(at, &value, 8);
    VM_MarkEnv(at);
}
uint64_t EnvPointer(const void* pointer) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer)); }
template <typename T>
T* EnvAs(uint64_t word) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(word));
}

}  // namespace

uint8_t* VM_DoPushEnv(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* context) {
    CInstance* savedSelf = context->self;
    CInstance* savedOther = context->other;
    CInstance* single = nullptr;
    CInstance** list = nullptr;
    int32_t count = 0;
    CInstance* last = nullptr;
    if (word & (1u << 23)) {
        uint8_t* popped = VM_Pop(context, sp, 16);
        if (popped == nullptr || !VM_RequireSlot(context, sp, VM_TYPE_VARIABLE)) return sp;
        RValue* value = VM_Variable(sp);
        if (RValue_KindOf(value) != KIND_OBJECT || value->object == nullptr) {
            VM_Error(context, "%s", "FOo");
            return sp;
        }
        single = Object_AsSelf(value->object);
        RValue_Free(value);
        sp = popped;
    } else {
        uint8_t* popped = VM_Pop(context, sp, 8);
        if (popped == nullptr || !VM_RequireSlot(context, sp, VM_TYPE_INT32)) return sp;
        int32_t target = VM_GetInt32(sp);
        sp = popped;
        if (target == -9) {
            popped = VM_Pop(context, sp, 16);
            if (popped == nullptr || !VM_RequireSlot(context, sp, VM_TYPE_VARIABLE)) return sp;
            RValue* value = VM_Variable(sp);
            const uint32_t kind = RValue_KindOf(value);
            if (kind == KIND_OBJECT && value->object != nullptr) {
                single = Object_AsSelf(value->object);
                target = 0x7FFFFFFF;
            } else if (kind == KIND_NUMBER || kind == KIND_STRING || kind == KIND_INT32 || kind == KIND_INT64 || kind == KIND_BOOL) {
                target = RValue_ToInt32(value);
            } else {
                Code_Error("%s", "invalid with reference");
                return popped;
            }
            RValue_Free(value);
            sp = popped;
        }
        if (target == 0x7FFFFFFF) {
            // an object target, already in single
        } else if (target == -1 || target == -6) {
            single = context->self;
        } else if (target == -2) {
            single = context->other;
        } else if (target == -3 || (target >= 0 && target < 100000)) {
            if (target == -3) {
                Room_ForEachActiveInstance([](CInstance* instance) { WithList_Append(instance); });
            } else {
                WithList_GatherObject(target);
            }
            list = WithList_ReadOut(&count, &last);
        } else if (target >= 100000) {
            CInstance* instance = Instance_FindByID(target);
            if (instance != nullptr && Instance_IsActive(instance)) single = instance;
        } else if (target == -5) {
            VM_Error(context, "%s", "Cannot use global in with statement");
            return sp;
        } else if (target == -7) {
            VM_Error(context, "%s", "Cannot use local in with statement");
            return sp;
        }
    }
    // Gathered lists: one entry is a single target, two a pending second.
    CInstance* second = nullptr;
    if (list != nullptr) {
        if (count == 1) {
            single = last;
        } else if (count == 2) {
            single = list[1];
            second = last;
        } else {
            single = last;
        }
        if (count <= 2) {
            QK_FREE(list);
            list = nullptr;
        }
    }
    const int32_t words = list != nullptr ? 5 : (second != nullptr ? 4 : 3);
    uint8_t* record = VM_Push(context, sp, 8 * words);
    if (record == nullptr) {
        if (list != nullptr) QK_FREE(list);
        return sp;
    }
    if (list != nullptr) {
        EnvPut(record, static_cast<uint64_t>(-1));
        EnvPut(record + 8, EnvPointer(list + count));  // cursor: past the last stored entry
        EnvPut(record + 16, EnvPointer(list));
    } else if (second != nullptr) {
        EnvPut(record, EnvPointer(second));
        EnvPut(record + 8, 0);
    } else {
        EnvPut(record, 0);
    }
    EnvPut(record + 8 * (words - 2), EnvPointer(savedOther));
    EnvPut(record + 8 * (words - 1), EnvPointer(savedSelf));
    context->withs.push_back({VM_DistanceFromTop(context, record), words, list});
    if (single == nullptr) {
        // No target: straight to the block's popenv, which ends it.
        const int32_t offset = static_cast<int32_t>((word & 0x7FFFFFu) << 9) >> 9;
        context->pc = context->currentOffset + offset * 4;
        const int32_t end = context->pc;
        // The popenv at the end of the block runs next and restores self and other.
        (void)end;
        return record;
    }
    context->other = savedSelf;
    context->self = single;
    return record;
}

uint8_t* VM_DoPopEnv(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* context) {
    // The record must be the newest open one, lying exactly at the top, its words unchanged.
    if (context->withs.empty() || context->withs.back().distance != VM_DistanceFromTop(context, sp)) {
        VM_Error(context, "%s", "popenv :: Execution Error - no with block is open at the top of the stack");
        return sp;
    }
    VMWithRecord& record = context->withs.back();
    for (int32_t i = 0; i < record.words; ++i) {
        if (!VM_IsEnv(sp + 8 * i)) {
            VM_Error(context, "%s", "popenv :: Execution Error - the with block's record was overwritten");
            return sp;
        }
    }
    const bool leaving = ((word >> 16) & 0xFFu) == 0xF0u;
    auto jumpBack = [&]() {
        const int32_t offset = static_cast<int32_t>((word & 0x7FFFFFu) << 9) >> 9;
        context->pc = context->currentOffset + offset * 4;
    };
    const int32_t words = record.words;
    auto restore = [&]() -> uint8_t* {
        context->other = EnvAs<CInstance>(EnvWord(sp + 8 * (words - 2)));
        context->self = EnvAs<CInstance>(EnvWord(sp + 8 * (words - 1)));
        if (record.list != nullptr) QK_FREE(record.list);
        context->withs.pop_back();
        for (int32_t i = 0; i < words; ++i) VM_MarkRaw(sp + 8 * i);
        return sp + 8 * words;
    };
    if (words == 5) {
        auto** cursor = EnvAs<CInstance*>(EnvWord(sp + 8));
        if (!leaving && cursor > record.list) {
            --cursor;
            if (*cursor != nullptr) {
                EnvPut(sp + 8, EnvPointer(cursor));
                context->self = *cursor;
                jumpBack();
                return sp;
            }
        }
        return restore();
    }
    if (words == 4 && !leaving) {
        // The pending second target.
        context->self = EnvAs<CInstance>(EnvWord(sp));
        VM_MarkRaw(sp);
        record.distance -= 8;
        record.words = 3;
        jumpBack();
        return sp + 8;
    }
    return restore();
}

void VM_DropWithRecords(VMContext* context, const uint8_t* above) {
    const int32_t limit = VM_DistanceFromTop(context, above);
    while (!context->withs.empty() && context->withs.back().distance > limit) {
        if (context->withs.back().list != nullptr) QK_FREE(context->withs.back().list);
        context->withs.pop_back();
    }
}
