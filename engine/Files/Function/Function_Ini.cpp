#include "Files/Function/Function_Ini.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "Files/Base/Base_IniFile.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Support/Support_Text.h"

namespace {

std::unique_ptr<IniFile> g_IniOpenFile;

// The open INI, or null after raising message.
IniFile* Ini_OpenOrError(const char* message) {
    if (!g_IniOpenFile) Code_Error("%s", message);
    return g_IniOpenFile.get();
}

constexpr const char* kIniNoFileToRead = "Trying to read from undefined INI file";
constexpr const char* kIniNoFileToWrite = "Trying to write to undefined INI file";
constexpr const char* kIniNoFileToChange = "Trying to change undefined INI file";

// Closes the open INI, writing it back when it changed.
std::string Ini_CloseOpen() {
    if (!g_IniOpenFile) return "";
    std::string text = g_IniOpenFile->ToText();
    g_IniOpenFile.reset();
    return text;
}

}  // namespace

void Ini_Reset() { g_IniOpenFile.reset(); }

QK_BUILTIN(F_ini_open) {
    CBuiltinArgs<1> a(argc, args);
    const char* name = QKGetString(a.Values(), 0);
    if (name[0] == '\0') return;
    Ini_CloseOpen();
    g_IniOpenFile = IniFile_Open(name);
}

QK_BUILTIN(F_ini_open_from_string) {
    CBuiltinArgs<1> a(argc, args);
    const std::string text = RValue_KindOf(&a[0]) == KIND_UNDEFINED ? "" : QKGetString(a.Values(), 0);
    Ini_CloseOpen();
    g_IniOpenFile = IniFile_OpenFromString(text.c_str());
}

QK_BUILTIN(F_ini_close) { RValue_SetString(result, Ini_CloseOpen().c_str()); }

QK_BUILTIN(F_ini_read_string) {
    CBuiltinArgs<3> a(argc, args);
    IniFile* ini = Ini_OpenOrError(kIniNoFileToRead);
    if (ini == nullptr) return;
    const std::string section = QKGetString(a.Values(), 0);
    const std::string key = QKGetString(a.Values(), 1);
    const IniFile::Key* found = ini->FindKey(section.c_str(), key.c_str());
    RValue_SetString(result, found != nullptr ? found->value.c_str() : QKGetString(a.Values(), 2));
}

QK_BUILTIN(F_ini_read_real) {
    CBuiltinArgs<3> a(argc, args);
    IniFile* ini = Ini_OpenOrError(kIniNoFileToRead);
    if (ini == nullptr) return;
    const std::string section = QKGetString(a.Values(), 0);
    const std::string key = QKGetString(a.Values(), 1);
    const IniFile::Key* found = ini->FindKey(section.c_str(), key.c_str());
    if (found == nullptr) {
        Builtin_ReturnReal(result, QKGetReal(a.Values(), 2));
        return;
    }
    size_t start = 0;
    while (start < found->value.size() && Text_IsBlank(found->value[start])) ++start;
    double value = 0;
    Text_ReadDecimalPrefix(found->value.data() + start, found->value.size() - start, &value);
    Builtin_ReturnReal(result, value);
}

QK_BUILTIN(F_ini_write_string) {
    CBuiltinArgs<3> a(argc, args);
    IniFile* ini = Ini_OpenOrError(kIniNoFileToWrite);
    if (ini == nullptr) return;
    const std::string section = QKGetString(a.Values(), 0);
    const std::string key = QKGetString(a.Values(), 1);
    ini->Write(section.c_str(), key.c_str(), QKGetString(a.Values(), 2));
}

QK_BUILTIN(F_ini_write_real) {
    CBuiltinArgs<3> a(argc, args);
    IniFile* ini = Ini_OpenOrError(kIniNoFileToWrite);
    if (ini == nullptr) return;
    const std::string section = QKGetString(a.Values(), 0);
    const std::string key = QKGetString(a.Values(), 1);
    char text[512];
    std::snprintf(text, sizeof text, "%f", QKGetReal(a.Values(), 2));
    ini->Write(section.c_str(), key.c_str(), text);
}

QK_BUILTIN(F_ini_key_exists) {
    CBuiltinArgs<2> a(argc, args);
    IniFile* ini = Ini_OpenOrError(kIniNoFileToRead);
    if (ini == nullptr) return;
    const std::string section = QKGetString(a.Values(), 0);
    Builtin_ReturnReal(result, ini->FindKey(section.c_str(), QKGetString(a.Values(), 1)) != nullptr);
}

QK_BUILTIN(F_ini_section_exists) {
    CBuiltinArgs<1> a(argc, args);
    IniFile* ini = Ini_OpenOrError(kIniNoFileToRead);
    if (ini == nullptr) return;
    Builtin_ReturnReal(result, ini->FindSection(QKGetString(a.Values(), 0)) != nullptr);
}

QK_BUILTIN(F_ini_key_delete) {
    CBuiltinArgs<2> a(argc, args);
    IniFile* ini = Ini_OpenOrError(kIniNoFileToChange);
    if (ini == nullptr) return;
    const std::string section = QKGetString(a.Values(), 0);
    ini->DeleteKey(section.c_str(), QKGetString(a.Values(), 1));
}

QK_BUILTIN(F_ini_section_delete) {
    CBuiltinArgs<1> a(argc, args);
    if (IniFile* ini = Ini_OpenOrError(kIniNoFileToChange)) ini->DeleteSection(QKGetString(a.Values(), 0));
}
