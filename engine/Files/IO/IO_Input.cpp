#include "Files/IO/IO_Input.h"

#include <cstring>

#include "Files/Support/Support_Console.h"

namespace {

uint8_t g_state[kIOInputStateBytes];
uint8_t g_previous[kIOInputStateBytes];

}  // namespace

void IO_Init() {
    Console_Debug().Output("Input: no input device is read; keys, mouse and gamepads are ignored\n");
}

void IO_Clear() { std::memset(g_state, 0, sizeof g_state); }

void IO_StorePreviousState() { std::memcpy(g_previous, g_state, sizeof g_state); }

void IO_Shutdown() { IO_Clear(); }

const uint8_t* IO_StateBlock() { return g_state; }

const uint8_t* IO_PreviousStateBlock() { return g_previous; }
