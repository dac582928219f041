#include "Files/Debug/Debug_InputQuery.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <iterator>

#include "Files/IO/IO_AsyncRequests.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Win32/Win32_MessageBox.h"
#include "layers/os/Os_Dialog.h"

namespace {

// The dialogs' text buffer holds this many bytes with its terminator.
constexpr size_t kDialogBufferBytes = 8194;

class DIALOG_REQ_CONTEXT;
int32_t InputQuery_Result(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapIndex);

class DIALOG_REQ_CONTEXT final : public HTTP_REQ_CONTEXT {
public:
    explicit DIALOG_REQ_CONTEXT(DialogOpenRequest open)
        : HTTP_REQ_CONTEXT(nullptr, 0, InputQuery_Result, nullptr, nullptr, false), m_open(std::move(open)) {
        m_open.id = m_id;
    }
    DialogOpenRequest m_open;
};

// The pending requests, oldest first; the first one's dialog is open.
std::deque<DialogOpenRequest> g_DialogQueue;
int32_t g_DialogOpenId = -1;

void DialogPlatformPresenter(const DialogOpenRequest& request);
DialogPresenter g_DialogPresenter = DialogPlatformPresenter;

void DialogQueue_OpenNext() {
    if (g_DialogQueue.empty()) {
        g_DialogOpenId = -1;
        return;
    }
    const DialogOpenRequest request = g_DialogQueue.front();
    g_DialogOpenId = request.id;
    g_DialogPresenter(request);
}

int32_t DialogQueue_Push(DialogOpenRequest open) {
    Platform_BeforeDialog();
    open.defaultText = Dialog_CutText(open.defaultText, kDialogBufferBytes - 1);
    open.defaultPassword = Dialog_CutText(open.defaultPassword, kDialogBufferBytes - 1);
    auto* request = new DIALOG_REQ_CONTEXT(std::move(open));
    const bool wasEmpty = g_DialogQueue.empty();
    g_DialogQueue.push_back(request->m_open);
    const int32_t id = request->m_id;
    if (wasEmpty) DialogQueue_OpenNext();
    return id;
}

void DialogQueue_Remove(int32_t id) {
    const auto it = std::find_if(g_DialogQueue.begin(), g_DialogQueue.end(),
                                 [id](const DialogOpenRequest& request) { return request.id == id; });
    if (it != g_DialogQueue.end()) g_DialogQueue.erase(it);
}

std::string DialogRequestText(const HTTP_REQ_CONTEXT* request) {
    if (request->m_data == nullptr || request->m_dataSize <= 0) return "";
    return std::string(reinterpret_cast<const char*>(request->m_data), static_cast<size_t>(request->m_dataSize - 1));
}

int32_t DialogMapFor(const DialogOpenRequest& open, HTTP_REQ_CONTEXT* request) {
    const int32_t status = request->m_httpStatus.load();
    const std::string text = DialogRequestText(request);
    const double id = request->m_id;
    switch (open.kind) {
    case DialogKind::TextInput: {
        const DSMapPair pairs[] = {{"id", id, nullptr},
                                   {"result", 0, text.c_str()},
                                   {"value", Dialog_LeadingNumber(text), nullptr},
                                   {"status", double(status), nullptr}};
        return DS_MapCreateFromPairs(int32_t(std::size(pairs)), pairs);
    }
    case DialogKind::Question: {
        const DSMapPair pairs[] = {{"id", id, nullptr},
                                   {"result", 0, status == 1 ? "1" : ""},
                                   {"value", status == 1 ? 1.0 : 0.0, nullptr},
                                   {"status", double(status), nullptr}};
        return DS_MapCreateFromPairs(int32_t(std::size(pairs)), pairs);
    }
    case DialogKind::Message: {
        const DSMapPair pairs[] = {{"id", id, nullptr}, {"status", 1.0, nullptr}};
        return DS_MapCreateFromPairs(int32_t(std::size(pairs)), pairs);
    }
    case DialogKind::Login: {
        // The text is the user name, '#', the password; the status the name's length + 1.
        const size_t nameLength = status > 0 ? size_t(status - 1) : 0;
        const std::string name = text.substr(0, std::min(nameLength, text.size()));
        const std::string password = text.size() > nameLength ? text.substr(nameLength + 1) : "";
        const DSMapPair pairs[] = {{"id", id, nullptr},
                                   {"username", 0, name.c_str()},
                                   {"password", 0, password.c_str()},
                                   {"status", double(status), nullptr}};
        return DS_MapCreateFromPairs(int32_t(std::size(pairs)), pairs);
    }
    }
    return -1;
}

int32_t InputQuery_Result(HTTP_REQ_CONTEXT* request, void*, int32_t* mapIndex) {
    auto* dialog = static_cast<DIALOG_REQ_CONTEXT*>(request);
    *mapIndex = DialogMapFor(dialog->m_open, request);
    DialogQueue_Remove(request->m_id);
    if (g_DialogOpenId == request->m_id) DialogQueue_OpenNext();
    return ev_dialog_async;
}

// The system's modeless dialogs; without them (no display) the console form answers at once:
// a line read from a terminal, else cancelled (the message dialog is acknowledged).
void DialogPlatformPresenter(const DialogOpenRequest& request) {
    const int32_t id = request.id;
    const DialogKind kind = request.kind;
    OsAsyncDialog dialog;
    dialog.kind = static_cast<OsAsyncDialogKind>(kind);
    dialog.caption = request.caption;
    dialog.prompt = request.prompt;
    dialog.text = request.defaultText;
    dialog.password = request.defaultPassword;
    Os_OpenAsyncDialog(dialog, [id, kind](const OsAsyncDialogAnswer& answer) {
        switch (kind) {
        case DialogKind::TextInput: Dialog_Complete(id, answer.confirmed ? 1 : 0, answer.confirmed ? answer.text : ""); break;
        case DialogKind::Question: Dialog_Complete(id, answer.confirmed ? 1 : 0, answer.confirmed ? "1" : ""); break;
        case DialogKind::Message: Dialog_Complete(id, 1, "OK"); break;
        case DialogKind::Login: LoginDialog_Complete(id, answer.confirmed, answer.text, answer.password); break;
        }
    });
}

}  // namespace

void Dialog_SetPresenter(DialogPresenter presenter) {
    g_DialogPresenter = presenter != nullptr ? presenter : DialogPlatformPresenter;
}

int32_t InputQuery_Async(const std::string& caption, const std::string& prompt, const std::string& defaultText) {
    return DialogQueue_Push({DialogKind::TextInput, 0, caption, prompt, defaultText, ""});
}

int32_t QuestionQuery_Async(const std::string& caption, const std::string& text) {
    return DialogQueue_Push({DialogKind::Question, 0, caption, text, "", ""});
}

int32_t MessageQuery_Async(const std::string& caption, const std::string& text) {
    return DialogQueue_Push({DialogKind::Message, 0, caption, text, "", ""});
}

int32_t LoginQuery_Async(const std::string& userName, const std::string& password) {
    return DialogQueue_Push({DialogKind::Login, 0, "Login", "", userName, password});
}

void Dialog_Complete(int32_t id, int32_t status, const std::string& text) {
    const std::string kept = Dialog_CutText(text, kDialogBufferBytes - 1);
    Async_CompleteById(id, status, kept.data(), int32_t(kept.size()));
}

void LoginDialog_Complete(int32_t id, bool confirmed, const std::string& userName, const std::string& password) {
    if (!confirmed) {
        Async_CompleteById(id, 0, "", 0);
        return;
    }
    // The user name, '#' and the password share the dialog's buffer: what does not fit is cut,
    // the password first.
    const std::string name = Dialog_CutText(userName, kDialogBufferBytes - 2);
    const std::string text = name + "#" + Dialog_CutText(password, kDialogBufferBytes - 2 - name.size());
    const int32_t status = name.empty() ? 0 : int32_t(name.size()) + 1;
    Async_CompleteById(id, status, text.data(), int32_t(text.size()));
}

int32_t DialogQueue_OpenId() { return g_DialogOpenId; }

void DialogQueue_Reset() {
    g_DialogQueue.clear();
    g_DialogOpenId = -1;
}

std::string Dialog_CutText(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t keep = maxBytes;
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
    return text.substr(0, keep);
}

std::string Dialog_DefaultExtension(const std::string& filter) {
    const size_t bar = filter.find('|');
    if (bar == std::string::npos) return "";
    const size_t dot = filter.find('.', bar + 1);
    if (dot == std::string::npos) return "";
    const size_t end = filter.find('|', dot + 1);
    return filter.substr(dot + 1, end == std::string::npos ? std::string::npos : end - dot - 1);
}

double Dialog_LeadingNumber(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    const size_t start = at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const size_t digitsFrom = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    }
    if (at == digitsFrom || (at == digitsFrom + 1 && text[digitsFrom] == '.')) return 0.0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        if (exponent < text.size() && std::isdigit(static_cast<unsigned char>(text[exponent]))) {
            at = exponent;
            while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
        }
    }
    return std::strtod(text.substr(start, at - start).c_str(), nullptr);
}
