// Conversions to numbers, bools, int64s and pointers, the type names typeof and instanceof
// give, and qkAsm.
#include <cstring>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Type.h"
#include "Platform/QKObjectBase.h"
#include "Files/Script/Script_Main.h"

namespace {

// Compiled constructors give their structs the script's name; "tsl_Scrip" and one more
// character are compared, and the whole eleven-character prefix is skipped.
constexpr size_t kScriptPrefixCompared = 10;
constexpr size_t kScriptPrefixSkipped = 11;
// Struct literals are built by generated builders named with this prefix.
constexpr char kLiteralBuilderPrefix[] = "___struct___";

// What made a struct: its constructor's name, "struct" for a literal, "global" for the
// global object and "<unknown>" for any other struct without a class name.
const char* StructMaker(QKObjectBase* object) {
    const char* className = object->m_className;
    if (className == nullptr) return object == GC_GlobalObject() ? "global" : "<unknown>";
    if (std::strncmp(className, kScriptCodePrefix, kScriptPrefixCompared) == 0) {
        return std::strlen(className) >= kScriptPrefixSkipped ? className + kScriptPrefixSkipped : "";
    }
    if (std::strncmp(className, kLiteralBuilderPrefix, sizeof kLiteralBuilderPrefix - 1) == 0) return "struct";
    return className;
}

// The name instanceof gives an object, or null when it gives undefined.
const char* ObjectMaker(QKObjectBase* object) {
    switch (object->m_kind) {
        case OBJECT_KIND_STRUCT: return StructMaker(object);
        case OBJECT_KIND_INSTANCE: return "instance";
        case OBJECT_KIND_ACCESSOR: return "accessor";
        case OBJECT_KIND_METHOD: return "function";
        case OBJECT_KIND_WEAKREF: return "weakref";
        default: return nullptr;
    }
}

}  // namespace

QK_BUILTIN(F_real) {
    CBuiltinArgs<1> values(argc, args);
    if (RValue_KindOf(&values[0]) == KIND_NUMBER) {
        Builtin_ReturnReal(result, values[0].real);
    } else {
        Builtin_ReturnReal(result, RValue_ToReal(&values[0]));
    }
}

QK_BUILTIN(F_bool) {
    CBuiltinArgs<1> values(argc, args);
    const bool truth = RValue_ToBool(&values[0]);
    RValue_Free(result);
    result->real = truth ? 1.0 : 0.0;
    result->flags = 0;
    result->kind = KIND_BOOL;
}

QK_BUILTIN(F_int64) {
    CBuiltinArgs<1> values(argc, args);
    const int64_t number = RValue_ToInt64(&values[0]);
    RValue_Free(result);
    result->i64 = number;
    result->flags = 0;
    result->kind = KIND_INT64;
}

QK_BUILTIN(F_ptr) {
    CBuiltinArgs<1> values(argc, args);
    void* pointer = RValue_ToPointer(&values[0]);
    RValue_Free(result);
    result->ptr = pointer;
    result->flags = 0;
    result->kind = KIND_PTR;
}

QK_BUILTIN(F_typeof) {
    CBuiltinArgs<1> values(argc, args);
    if (RValue_KindOf(&values[0]) == KIND_UNSET) {
        Code_Error("typeof : argument is unset");
        return;
    }
    RValue_SetString(result, RValue_KindName(&values[0]));
}

QK_BUILTIN(F_instanceof) {
    if (argc != 1) {
        Code_Error("too many arguments to instanceof");
        return;
    }
    if (RValue_KindOf(&args[0]) != KIND_OBJECT || args[0].object == nullptr) return;
    if (const char* maker = ObjectMaker(args[0].object)) RValue_SetString(result, maker);
}

// Takes assembly text from game code. This runtime assembles nothing: the text is accepted
// and dropped, and the result stays undefined.
QK_BUILTIN(F_qkAsm) {}
