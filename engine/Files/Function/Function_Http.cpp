#include "Files/Function/Function_Http.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Args.h"
#include "Files/IO/IO_Http.h"
#include "Files/IO/IO_LoadSave.h"

namespace {

// Only http and https URLs are fetched (case-sensitive scheme).
bool HttpBuiltinUrlAllowed(const char* url) {
    return url != nullptr && (std::strncmp(url, "http://", 7) == 0 || std::strncmp(url, "https://", 8) == 0);
}

// The common start of the request builtins: the result is -1 unless the URL is allowed.
const char* HttpBuiltinBegin(RValue* result, const RValue* args) {
    HTTP_SetBuiltinUsed();
    Builtin_ReturnReal(result, -1);
    const char* url = QKGetString(args, 0);
    return HttpBuiltinUrlAllowed(url) ? url : nullptr;
}


QK_BUILTIN(F_http_get) {
    CBuiltinArgs<1> a(argc, args);
    const char* url = HttpBuiltinBegin(result, a.Values());
    if (url == nullptr) return;
    Builtin_ReturnReal(result, HTTP_GetAsync(url, HTTP_ResultToString, nullptr, nullptr));
}

// A name the save-folder rules refuse still downloads; writing it then fails ("status" -1).
QK_BUILTIN(F_http_get_file) {
    CBuiltinArgs<2> a(argc, args);
    const char* url = HttpBuiltinBegin(result, a.Values());
    if (url == nullptr) return;
    std::string path;
    Path_ResolveSave(QKGetString(a.Values(), 1), path);
    if (!path.empty()) File_EnsureParentDirectory(path);
    char* userData = static_cast<char*>(std::malloc(path.size() + 1));
    if (userData == nullptr) return;
    std::memcpy(userData, path.c_str(), path.size() + 1);
    const int32_t id = HTTP_GetAsync(url, HTTP_ResultToFile, nullptr, userData);
    if (id < 0) std::free(userData);
    Builtin_ReturnReal(result, id);
}

QK_BUILTIN(F_http_post_string) {
    CBuiltinArgs<2> a(argc, args);
    const char* url = HttpBuiltinBegin(result, a.Values());
    if (url == nullptr) return;
    const char* body = QKGetString(a.Values(), 1);
    Builtin_ReturnReal(result, HTTP_PostAsync(url, body, HTTP_ResultToString, nullptr, nullptr));
}

// The body argument: a text with characters is sent as it is; otherwise it names a buffer,
// whose used bytes are sent, or which receives the reply when it is empty; with no such
// buffer nothing is sent. A "Content-Length" header entry never sends more than the body.
QK_BUILTIN(F_http_request) {
    CBuiltinArgs<4> a(argc, args);
    const char* url = HttpBuiltinBegin(result, a.Values());
    if (url == nullptr) return;
    const char* method = QKGetString(a.Values(), 1);
    const RValue& bodyArgument = a[3];
    const char* bodyText = RValue_GetCString(&bodyArgument);
    const void* body = nullptr;
    int32_t bodyLength = -1;
    IBuffer* target = nullptr;
    int32_t targetHandle = -1;
    if (bodyText != nullptr && bodyText[0] != '\0') {
        body = bodyText;
        bodyLength = static_cast<int32_t>(std::strlen(bodyText));
    } else if (RValue_KindOf(&bodyArgument) != KIND_STRING) {
        const int32_t handle = RValue_ToInt32(&bodyArgument);
        if (IBuffer* buffer = Buffer_Get(handle)) {
            if (buffer->m_used != 0) {
                body = buffer->m_data;
                bodyLength = buffer->m_used;
            } else {
                target = buffer;
                targetHandle = handle;
            }
        }
    }
    // Without a body a "Content-Length" entry says 0: nothing follows the headers.
    if (body == nullptr) bodyLength = 0;
    const std::string headers = HTTP_BuildHeaderText(QKGetInt32(a.Values(), 2), &bodyLength);
    int32_t id = -1;
    if (target != nullptr) {
        ++target->m_references;  // until the reply has been written into it
        id = HTTP_RequestAsync(url, method, headers.c_str(), nullptr, HTTP_ResultToBuffer, nullptr,
                               reinterpret_cast<void*>(static_cast<intptr_t>(targetHandle)), -1);
        if (id < 0) --target->m_references;
    } else {
        id = HTTP_RequestAsync(url, method, headers.c_str(), body, HTTP_ResultToString, nullptr, nullptr,
                               body != nullptr ? bodyLength : -1);
    }
    Builtin_ReturnReal(result, id);
}

QK_BUILTIN(F_http_set_request_crossorigin) {}

QK_BUILTIN(F_http_get_request_crossorigin) { RValue_SetString(result, ""); }

const BuiltinTableEntry kHttpBuiltins[] = {
    {"http_get", F_http_get, 1},
    {"http_get_file", F_http_get_file, 2},
    {"http_post_string", F_http_post_string, 2},
    {"http_request", F_http_request, 4},
    {"http_set_request_crossorigin", F_http_set_request_crossorigin, 1},
    {"http_get_request_crossorigin", F_http_get_request_crossorigin, 0},
};

}  // namespace

void HTTP_InstallBuiltins() {
    HTTP_Install();
    for (const BuiltinTableEntry& row : kHttpBuiltins) Function_Replace(row.name, row.routine);
}
