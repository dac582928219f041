#include "Files/IO/IO_Gamepad.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Files/IO/IO_AsyncRequests.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_GamepadMapping.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Win32/Win32_Window.h"
#include "layers/input/Input_Gamepad.h"
#include "layers/os/Os_Window.h"

namespace {

constexpr int32_t kGamepadSystemEvent = 75;
constexpr int32_t kGamepadStandardButtonCapacity = 16;
constexpr int32_t kGamepadStandardAxisCapacity = 4;
constexpr int32_t kGamepadPoolButtonCapacity = 128;
constexpr int32_t kGamepadPoolAxisCapacity = 40;
// Bit 2 of the header's function categories: the game reads standard pads.
constexpr uint64_t kGamepadFunctionMaskBit = 1ull << 2;

std::vector<Gamepad*> g_gamepadSlots;
std::vector<Gamepad*> g_gamepadFreePool;  // the top is the back
// Which slot each attached device fills.
std::map<int32_t, int32_t> g_gamepadDeviceSlots;

void GamepadPostConnection(const Gamepad* pad, bool connected) {
    const DSMapPair pairs[] = {{"event_type", 0.0, connected ? "gamepad discovered" : "gamepad lost"},
                               {"pad_index", static_cast<double>(Gamepad_SlotOf(pad)), nullptr}};
    Async_PostMapEvent(DS_MapCreateFromPairs(2, pairs), kGamepadSystemEvent);
}

// Standard pads are read only when the game asks for them and its window is active (a run
// without a window counts as active).
bool GamepadStandardReadsAllowed() {
    if ((g_GameData.header.functionCategories & kGamepadFunctionMaskBit) == 0) return false;
    OsWindow* window = Window_State().handle;
    return window == nullptr || Os_HasFocus(window);
}

void GamepadAttach(const InputPadDevice& device) {
    Gamepad* pad = nullptr;
    int32_t slot = -1;
    if (device.standard) {
        for (int32_t s = 0; s < kGamepadStandardSlots && s < Gamepad_SlotCount(); ++s) {
            const bool taken = std::any_of(g_gamepadDeviceSlots.begin(), g_gamepadDeviceSlots.end(),
                                           [s](const auto& entry) { return entry.second == s; });
            if (!taken) {
                slot = s;
                break;
            }
        }
        if (slot < 0) return;
        pad = g_gamepadSlots[static_cast<size_t>(slot)];
        pad->SetConnected(true);
        pad->SetDescription(Input_StandardDescription(device.id));
    } else {
        pad = Gamepad_TakePoolPad();
        if (pad == nullptr) return;
        slot = Gamepad_SlotOf(pad);
        pad->SetGUID(device.guid);
        pad->SetDescription(pad->Mapping() != nullptr ? pad->Mapping()->description : device.name);
    }
    g_gamepadDeviceSlots[device.id] = slot;
}

void GamepadDetach(int32_t id) {
    auto it = g_gamepadDeviceSlots.find(id);
    if (it == g_gamepadDeviceSlots.end()) return;
    Gamepad* pad = Gamepad_Slot(it->second);
    const bool pooled = it->second >= kGamepadStandardSlots;
    g_gamepadDeviceSlots.erase(it);
    if (pad == nullptr) return;
    pad->SetDescription("");
    pad->SetConnected(false);
    if (pooled) Gamepad_ReturnPoolPad(pad);
}

void GamepadReadRaw(int32_t id, Gamepad* pad) {
    std::vector<float> buttons, axes;
    std::vector<int32_t> hats;
    if (!Input_ReadRaw(id, buttons, axes, hats)) {
        pad->SetConnected(false);
        return;
    }
    const auto buttonCount = static_cast<int32_t>(buttons.size());
    const auto axisCount = static_cast<int32_t>(axes.size());
    const auto hatCount = static_cast<int32_t>(hats.size());
    if (pad->Mapping() != nullptr) {
        const MappedValues mapped = Mapping_Apply(*pad->Mapping(), buttons.data(), buttonCount, axes.data(),
                                                  axisCount, hats.data(), hatCount);
        // A mapped controller reports its hats only through the roles: they are left as they were.
        pad->Resize(static_cast<int32_t>(mapped.buttons.size()), static_cast<int32_t>(mapped.axes.size()),
                    pad->HatCount());
        pad->Update(mapped.buttons.data(), mapped.axes.data());
    } else {
        pad->Resize(buttonCount, axisCount, hatCount);
        pad->Update(buttons.data(), axes.data(), hats.data());
    }
    pad->SetConnected(true);
}

void GamepadReadStandard(int32_t id, Gamepad* pad) {
    float buttons[kInputStandardButtons];
    float axes[kInputStandardAxes];
    if (!Input_ReadStandard(id, buttons, axes)) {
        pad->SetDescription("");
        pad->SetConnected(false);
        return;
    }
    pad->Update(buttons, axes);
    Input_SetRumble(id, pad->vibrationLeft, pad->vibrationRight);
}

}  // namespace

Gamepad::Gamepad(int32_t buttonCapacity, int32_t axisCapacity)
    : m_buttonCount(buttonCapacity),
      m_axisCount(axisCapacity),
      m_buttons(static_cast<size_t>(buttonCapacity)),
      m_buttonsPrevious(static_cast<size_t>(buttonCapacity)),
      m_axes(static_cast<size_t>(axisCapacity)),
      m_axesPrevious(static_cast<size_t>(axisCapacity)) {}

Gamepad::~Gamepad() { FreeOwnMapping(); }

void Gamepad::FreeOwnMapping() {
    if (m_mapping != nullptr && !m_mapping->inDatabase) delete m_mapping;
    m_mapping = nullptr;
}

void Gamepad::SetConnected(bool connected) {
    if (connected == m_connected) return;
    m_connected = connected;
    GamepadPostConnection(this, connected);
    if (connected) return;
    for (auto* values : {&m_buttons, &m_buttonsPrevious, &m_axes, &m_axesPrevious})
        std::fill(values->begin(), values->end(), 0.0f);
    std::fill(m_hats.begin(), m_hats.end(), 0);
    std::fill(m_hatsPrevious.begin(), m_hatsPrevious.end(), 0);
}

void Gamepad::SetDescription(const std::string& text) {
    m_description = text.substr(0, kGamepadDescriptionLimit);
}

void Gamepad::SetGUID(const uint8_t guid[16]) {
    FreeOwnMapping();
    m_guid = Mapping_GuidText(guid);
    m_mapping = Mapping_Find(guid);
}

void Gamepad::SetMapping(const std::string& text) {
    FreeOwnMapping();
    m_mapping = Mapping_Parse(text);
}

void Gamepad::RemoveMapping() { FreeOwnMapping(); }

void Gamepad::Resize(int32_t buttons, int32_t axes, int32_t hats) {
    m_buttonCount = std::max(buttons, 0);
    m_axisCount = std::max(axes, 0);
    m_hatCount = std::max(hats, 0);
    m_buttons.resize(static_cast<size_t>(m_buttonCount));
    m_buttonsPrevious.resize(static_cast<size_t>(m_buttonCount));
    m_axes.resize(static_cast<size_t>(m_axisCount));
    m_axesPrevious.resize(static_cast<size_t>(m_axisCount));
    m_hats.resize(static_cast<size_t>(m_hatCount));
    m_hatsPrevious.resize(static_cast<size_t>(m_hatCount));
}

void Gamepad::Update(const float* buttons, const float* axes, const int32_t* hats) {
    m_buttonsPrevious = m_buttons;
    m_axesPrevious = m_axes;
    m_hatsPrevious = m_hats;
    if (buttons != nullptr) std::copy(buttons, buttons + m_buttonCount, m_buttons.begin());
    if (axes != nullptr) std::copy(axes, axes + m_axisCount, m_axes.begin());
    if (hats != nullptr) std::copy(hats, hats + m_hatCount, m_hats.begin());
}

float Gamepad::AxisAsButton(int32_t index, bool previous) const {
    int32_t axis = index & ~(kGamepadAxisAsButton | kGamepadNegativeHalf | kGamepadAxisFlag4000);
    if (axis >= m_axisCount) axis = 0;
    if (axis >= m_axisCount) return 0.0f;
    const float a = (previous ? m_axesPrevious : m_axes)[static_cast<size_t>(axis)];
    if (index & kGamepadNegativeHalf) return a < -axisDeadZone ? std::fabs(a) : 0.0f;
    return a > axisDeadZone ? a : 0.0f;
}

float Gamepad::ButtonValueOf(int32_t index, bool previous) const {
    if (index < 0) return 0.0f;
    if (index & kGamepadAxisAsButton) return AxisAsButton(index, previous);
    if (index >= m_buttonCount) return 0.0f;
    return (previous ? m_buttonsPrevious : m_buttons)[static_cast<size_t>(index)];
}

float Gamepad::ButtonValue(int32_t index) const { return ButtonValueOf(index, false); }

bool Gamepad::ButtonDown(int32_t index) const {
    return index >= 0 && ButtonValueOf(index, false) >= buttonThreshold;
}
bool Gamepad::ButtonPressed(int32_t index) const {
    return index >= 0 && ButtonValueOf(index, false) >= buttonThreshold && ButtonValueOf(index, true) < buttonThreshold;
}
bool Gamepad::ButtonReleased(int32_t index) const {
    return index >= 0 && ButtonValueOf(index, false) < buttonThreshold && ButtonValueOf(index, true) >= buttonThreshold;
}

float Gamepad::AxisValue(int32_t index) const {
    if (index < 0) return 0.0f;
    if (index & kGamepadAxisAsButton) {
        const int32_t button = index & ~kGamepadAxisAsButton;
        return button < m_buttonCount ? m_buttons[static_cast<size_t>(button)] : 0.0f;
    }
    const bool inverted = (index & kGamepadInvert) != 0;
    const int32_t n = index & ~kGamepadInvert;
    if (n >= m_axisCount) return 0.0f;
    float a = m_axes[static_cast<size_t>(n)];
    const float d = axisDeadZone;
    if (d > 0.0f) {
        if (std::fabs(a) < d) a = 0.0f;
        else if (d >= 1.0f) a = a >= 0.0f ? 1.0f : -1.0f;
        else a = std::copysign((std::fabs(a) - d) / (1.0f - d), a);
    }
    return inverted ? -a : a;
}

int32_t Gamepad::HatValue(int32_t index) const {
    return index >= 0 && index < m_hatCount ? m_hats[static_cast<size_t>(index)] : 0;
}

void Gamepad_InitSlots(bool withPool) {
    Gamepad_Shutdown();
    for (int i = 0; i < kGamepadStandardSlots; ++i)
        g_gamepadSlots.push_back(new Gamepad(kGamepadStandardButtonCapacity, kGamepadStandardAxisCapacity));
    if (!withPool) return;
    for (int i = 0; i < kGamepadPoolSlots; ++i)
        g_gamepadSlots.push_back(new Gamepad(kGamepadPoolButtonCapacity, kGamepadPoolAxisCapacity));
    // The first device found takes slot 4: the stack's top is its last element.
    for (int i = kGamepadPoolSlots - 1; i >= 0; --i)
        g_gamepadFreePool.push_back(g_gamepadSlots[static_cast<size_t>(kGamepadStandardSlots + i)]);
}

void Gamepad_Shutdown() {
    for (Gamepad* pad : g_gamepadSlots) delete pad;
    g_gamepadSlots.clear();
    g_gamepadFreePool.clear();
    g_gamepadDeviceSlots.clear();
    Input_GamepadStop();
}

int32_t Gamepad_SlotCount() { return static_cast<int32_t>(g_gamepadSlots.size()); }

Gamepad* Gamepad_Slot(int32_t slot) {
    return slot >= 0 && slot < Gamepad_SlotCount() ? g_gamepadSlots[static_cast<size_t>(slot)] : nullptr;
}

int32_t Gamepad_SlotOf(const Gamepad* pad) {
    const auto it = std::find(g_gamepadSlots.begin(), g_gamepadSlots.end(), pad);
    return it != g_gamepadSlots.end() ? static_cast<int32_t>(it - g_gamepadSlots.begin()) : -1;
}

Gamepad* Gamepad_TakePoolPad() {
    if (g_gamepadFreePool.empty()) return nullptr;
    Gamepad* pad = g_gamepadFreePool.back();
    g_gamepadFreePool.pop_back();
    return pad;
}

void Gamepad_ReturnPoolPad(Gamepad* pad) { g_gamepadFreePool.push_back(pad); }

void Gamepad_AnnounceAll() {
    for (Gamepad* pad : g_gamepadSlots) {
        if (pad != nullptr && pad->Connected()) GamepadPostConnection(pad, true);
    }
}

void Gamepad_FramePoll() {
    if (g_gamepadSlots.empty()) return;
    std::vector<InputPadDevice> added;
    std::vector<int32_t> removed;
    Input_GamepadRefresh(added, removed);
    for (int32_t id : removed) GamepadDetach(id);
    for (const InputPadDevice& device : added) GamepadAttach(device);
    const bool standardReads = GamepadStandardReadsAllowed();
    for (const auto& [id, slot] : g_gamepadDeviceSlots) {
        Gamepad* pad = Gamepad_Slot(slot);
        if (pad == nullptr) continue;
        if (slot >= kGamepadStandardSlots) GamepadReadRaw(id, pad);
        else if (standardReads && pad->Connected()) GamepadReadStandard(id, pad);
    }
}

int32_t Gamepad_TranslateButton(int32_t slot, int32_t code) {
    static constexpr int32_t kStandardButtons[16] = {12, 13, 14, 15, 8, 9, 10, 11, 5, 4, 6, 7, 0, 1, 2, 3};
    if (code < 0x8000) return code;
    const int32_t n = code - 0x8001;  // gp_face1 is 0x8001
    if (slot < kGamepadStandardSlots) return n >= 0 && n < 16 ? kStandardButtons[n] : 0;
    return n >= 0 && n < 16 ? n : code;
}

int32_t Gamepad_TranslateAxis(int32_t slot, int32_t code) {
    static constexpr int32_t kStandardAxes[4] = {0, kGamepadInvert | 1, 2, kGamepadInvert | 3};
    if (code < 0x8000) return code;
    const int32_t n = code - 0x8011;  // gp_axislh is 0x8011
    if (slot < kGamepadStandardSlots) return n >= 0 && n < 4 ? kStandardAxes[n] : 0;
    return n >= 0 && n < 4 ? n : code;
}
