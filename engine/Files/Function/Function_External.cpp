#include "Files/Function/Function_External.h"

#include "Files/Base/Base_IniFile.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Extension/Extension_DLL.h"
#include "Files/IO/IO_GameData.h"

namespace {
// The fixed arguments of external_define before the argument types.
constexpr int32_t kExternalDefineFixedArgs = 5;
constexpr int32_t kExternalTypeString = 1;
}  // namespace

QK_BUILTIN(F_external_define) {
    RValue_SetReal(result, -1.0);
    if (argc <= 4) {
        Code_Error("Wrong number of arguments to external_define()");
        return;
    }
    const char* library = QKGetString(args, 0);
    const char* function = QKGetString(args, 1);
    const int32_t convention = QKGetInt32(args, 2);
    const int32_t resultType = QKGetInt32(args, 3);
    const int32_t count = QKGetInt32(args, 4);
    // Compared in 64 bits: a huge count must not wrap into a match.
    if (static_cast<int64_t>(argc) != static_cast<int64_t>(count) + kExternalDefineFixedArgs) {
        Code_Error("Wrong number of arguments to external_define()");
        return;
    }
    if (count > kDLLMaxArguments) {
        Code_Error("DLL functions can have at most 16 arguments");
        return;
    }
    bool stringArgs[kDLLFlagPositions] = {};
    for (int32_t i = 0; i < count; ++i) {
        const int32_t type = QKGetInt32(args, kExternalDefineFixedArgs + i);
        if (count > 4 && type != 0) {
            Code_Error("DLL functions with more than 4 arguments cannot have string arguments");
            return;
        }
        stringArgs[i] = type == kExternalTypeString;
    }
    const int32_t id = DLL_Define(library, function, convention, count, stringArgs, resultType == kExternalTypeString);
    if (id == -1) {
        Code_Error("Error defining an external function.");
        return;
    }
    RValue_SetReal(result, id);
}

QK_BUILTIN(F_external_call) { DLL_ExternalCall(result, argc, args); }

QK_BUILTIN(F_external_free) {
    if (argc < 1) return;
    if (RValue_KindOf(&args[0]) != KIND_STRING) return;
    DLL_Free(RValue_GetCString(&args[0]));
}

QK_BUILTIN(F_extension_get_string) {
    RValue_SetString(result, "");
    if (argc != 2) {
        Code_Error("extension_get_string() - should be passed two parameters");
        return;
    }
    const char* extension = QKGetString(args, 0);
    const char* option = QKGetString(args, 1);
    const IniFile* options = g_GameData.optionsIni.get();
    if (options == nullptr || extension == nullptr || options->FindSection(extension) == nullptr) {
        Code_Error("extension_get_string() - Extension not found, extension name not listed with options");
        return;
    }
    const char* text = option != nullptr ? options->ReadString(extension, option, "<none>") : nullptr;
    if (text == nullptr) {
        Code_Error("extension_get_string() - Option name not found, option name not listed with options");
        return;
    }
    RValue_SetString(result, text);
}
