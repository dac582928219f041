// The asynchronous dialogs (text input, question, message, login): each is a request on the
// asynchronous request list, queued so that one dialog is open at a time and answered in request
// order; the answer arrives as an `ev_dialog_async` event whose map holds the request id and the
// answer. Also the helpers of the file dialogs.
#pragma once

#include <cstdint>
#include <string>

enum class DialogKind : int32_t { TextInput = 0, Question = 1, Message = 2, Login = 3 };

// A dialog to show. The presenter answers later with Dialog_Complete or LoginDialog_Complete.
struct DialogOpenRequest {
    DialogKind kind;
    int32_t id;
    std::string caption;
    std::string prompt;       // the text of the question and message dialogs
    std::string defaultText;  // text input: the default; login: the user name
    std::string defaultPassword;
};
using DialogPresenter = void (*)(const DialogOpenRequest& request);
// Replaces what shows the dialogs (tests answer them themselves); null restores the platform's.
void Dialog_SetPresenter(DialogPresenter presenter);

// Each returns the new request's id at once; the dialog opens when no other is open.
int32_t InputQuery_Async(const std::string& caption, const std::string& prompt, const std::string& defaultText);
int32_t QuestionQuery_Async(const std::string& caption, const std::string& text);
int32_t MessageQuery_Async(const std::string& caption, const std::string& text);
int32_t LoginQuery_Async(const std::string& userName, const std::string& password);

// The open dialog's answer. Text input: status 1 OK with the entered text, 0 Cancel with "";
// question: 1 Yes ("1"), 0 No (""); message: 1 and "OK". A request no longer listed changes
// nothing.
void Dialog_Complete(int32_t id, int32_t status, const std::string& text);
// The login dialog's answer: confirmed with the user name and password, or cancelled.
void LoginDialog_Complete(int32_t id, bool confirmed, const std::string& userName, const std::string& password);

// The request whose dialog is open, or -1.
int32_t DialogQueue_OpenId();
// Forgets the queue (game end; the request list frees the records).
void DialogQueue_Reset();

// Texts cut to a byte count at a character boundary.
std::string Dialog_CutText(const std::string& text, size_t maxBytes);
// The default extension a save dialog adds: the text after the first '.' that follows the
// filter's first '|', up to the next '|'; "" when there is none.
std::string Dialog_DefaultExtension(const std::string& filter);
// The decimal number at the start of a text, 0 when it starts with none.
double Dialog_LeadingNumber(const std::string& text);
