// The system clipboard's text (UTF-8). Needs a running video driver; without one the
// clipboard reads empty and setting it fails.
#pragma once

#include <string>

bool Os_SetClipboardText(const std::string& utf8);
std::string Os_GetClipboardText();
bool Os_HasClipboardText();
