// Modal message dialogs. With a display they are the system's message boxes; headless (no
// video driver, or the offscreen one) they are written to the console.
#pragma once

#include <cstdio>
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
