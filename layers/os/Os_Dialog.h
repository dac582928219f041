// Modal message dialogs. With a display they are the system's message boxes; headless (no
// video driver, or the offscreen one) they are written to the console.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "layers/os/Os_Window.h"

enum class OsDialogKind { Information, Warning, Error };

// Shows text with one button per entry of buttons and returns the index of the button chosen
// (defaultButton when the dialog is closed without a choice). The console form reads the
// answer from standard input only when that is a terminal; otherwise it takes the default.
int Os_ShowDialog(OsWindow* parent, OsDialogKind kind, const std::string& title,
                  const std::string& text, const std::vector<std::string>& buttons,
                  int defaultButton);

// The console form with its streams given (input may be null: the default is taken). Writes
// the title, the text and the numbered buttons to output, then reads one line: a button's
// number (from 1) or its label, in any case. Anything else picks the default.
int Os_ConsoleDialog(std::FILE* input, std::FILE* output, const std::string& title,
                     const std::string& text, const std::vector<std::string>& buttons,
                     int defaultButton);

// A modal text query: shows the prompt with an editable default text and gives the entered
// text in answer. False when the query was cancelled (answer unchanged). This platform's form
// is the console one: it reads a line only when standard input is a terminal, otherwise the
// query counts as cancelled.
bool Os_TextInputDialog(const std::string& title, const std::string& prompt, const std::string& defaultText,
                        std::string& answer);

// The console form with its streams given: writes the title, the prompt and the default, then
// reads one line. An empty line keeps the default; end of input (or no input stream) cancels.
bool Os_ConsoleTextInput(std::FILE* input, std::FILE* output, const std::string& title, const std::string& prompt,
                         const std::string& defaultText, std::string& answer);

// The asynchronous dialogs: shown modeless, owned by the game window, while the game runs on;
// the message pump drives them (Os_PumpDialogs).
enum class OsAsyncDialogKind { TextInput = 0, Question = 1, Message = 2, Login = 3 };
struct OsAsyncDialog {
    OsAsyncDialogKind kind = OsAsyncDialogKind::Message;
    std::string caption;
    std::string prompt;    // the prompt, question or message
    std::string text;      // the default text, or the login's user name
    std::string password;  // the login's default password
};
struct OsAsyncDialogAnswer {
    bool confirmed = false;  // OK or Yes
    std::string text;        // the entered text, or the login's user name
    std::string password;
};
using OsAsyncDialogDone = std::function<void(const OsAsyncDialogAnswer& answer)>;
// Opens the dialog; done runs on the main thread when it is answered (later, from the pump).
// Without a display the console form answers at once: a line read from a terminal, else
// cancelled (the message is acknowledged).
void Os_OpenAsyncDialog(const OsAsyncDialog& dialog, OsAsyncDialogDone done);
// Runs the dialog toolkit's pending events; nothing when no dialog toolkit is running.
void Os_PumpDialogs();
// True when the dialogs use the desktop's toolkit (a display exists and it started).
bool Os_GuiDialogsAvailable();

// The open and save file choosers: filter is pairs of description and patterns, each part ended
// by '|' (patterns separated by ';'); folder and title may be empty. True with the chosen path;
// false when cancelled or when there is no display (the console form reads a path from a
// terminal).
bool Os_FileDialog(bool save, const std::string& filter, const std::string& name, const std::string& folder,
                   const std::string& title, std::string& chosen);
