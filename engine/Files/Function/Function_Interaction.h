// The interaction builtins: keyboard and mouse checks of the input state, key maps and
// clearing, the keyboard as the system sees it, synthesised keys, the on-screen keyboard,
// message, question and text-query dialogs and the splash settings.
#pragma once

#include <cstdint>
#include <string>

enum class MouseCheckKind { Down, Pressed, Released };

// A mouse-button test of a device: button 0 (none) is true when no button 1-5 passes, -1 (any)
// when one does, 1-5 that button; any other button is false.
bool Interaction_MouseCheck(int32_t button, int32_t device, MouseCheckKind kind);

// A key test of the input state: key 0 (none) is true when no key passes, 1 (any) when one
// does, 2-255 that key; any other code is false.
bool Interaction_KeyCheck(int32_t key, MouseCheckKind kind);
// The held test of keyboard_check, for compiled game code.
bool Keyboard_CheckDirect(int32_t key);
bool Interaction_MouseDoubleClickEnabled();

// Dialog texts of older games: each '#' becomes a line break and "\#" a plain '#'. Newer games'
// texts are left as they are.
std::string Interaction_ConvertDialogText(const std::string& text, bool olderFormat);

// The modal text query: the default text and the answer are cut to the dialog's 8,194-byte
// buffer. False when cancelled (result untouched); otherwise result holds the entered text.
bool InputQuery_Modal(const std::string& caption, const std::string& prompt, const std::string& defaultText,
                      std::string& result);
using InputQueryDialog = bool (*)(const std::string& caption, const std::string& prompt,
                                  const std::string& defaultText, std::string& answer);
// Replaces the platform's text query (tests answer it themselves); null restores the platform's.
void InputQuery_SetDialog(InputQueryDialog dialog);

// The open and save file choosers (tests answer them themselves); null restores the platform's.
using FileChooserDialog = bool (*)(bool save, const std::string& filter, const std::string& name,
                                   const std::string& folder, const std::string& title, std::string& chosen);
void FileChooser_SetDialog(FileChooserDialog dialog);

void Function_InteractionInput_Init();
void Function_InteractionDialogs_Init();

// Registers the group's builtins in their fixed order; the on-screen keyboard's four only for
// games of the newer data format.
void Function_Interaction_Init();
