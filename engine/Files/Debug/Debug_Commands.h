// The debugger's commands: one packet in, at most one reply out.
//
// A packet is u32 0xBE11C0DE, u32 44, u32 its size in bytes, u32 the command, then the
// command's arguments; a reply is u32 0xBE11C0DE, u32 its size, u32 the command, then its data.
// The link has no authentication and runs what the debugger asks, so it only ever listens on
// the loopback address and only when the command line asks for it (Debug_Remote.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kDebugPacketTag = 0xBE11C0DEu;
constexpr uint32_t kDebugPacketHeaderWord = 44;

// What the debugger has set, and what the game collects for it.
struct DebugLinkState {
    bool connected = false;
    bool paused = false;
    bool quitRequested = false;
    bool restartPending = false;       // breakpoints removed by a restart, applied next frame
    int32_t pickedInstance = -1;
    std::vector<float> frameRates;     // fps_real samples since the last status (games with layers)
    double frameRateSum = 0;           // and the running sum and count of older games
    int32_t frameRateCount = 0;
    std::string outputText;            // console output collected for the debugger
    std::string pendingText;           // a text for the next state reply (an error report)
};
DebugLinkState& Debug_Link();
// Forgets everything the debugger set (a disconnect or a new game).
void Debug_ResetLink();

// Handles one packet. reply receives the whole reply, or stays empty when the command has
// none (and for a packet that is not a debugger packet). False for such a packet or an
// unknown command.
bool ProcessDebugPacket(const uint8_t* data, size_t size, std::vector<uint8_t>* reply);

// Adds to the collected output text; a piece that would take it past 32,766 characters is
// dropped whole.
void Debug_AppendOutput(const char* text);
