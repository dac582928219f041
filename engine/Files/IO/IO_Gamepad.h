// Gamepad slots: slots 0-3 hold standard pads (SDL game controllers, numbered as the standard
// pad role: 16 buttons with the triggers as buttons 10-11, 4 axes with y up), slots 4-11 hold
// other joysticks read raw or through a mapping (IO_GamepadMapping.h). Each slot keeps the
// current and previous frame's values for the edge tests, and connection changes are posted as
// "gamepad discovered" / "gamepad lost" system events (75).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GamepadMapping;

// Index flags: 0x1000 reads an axis as a button (0x2000: its negative half), 0x8000 inverts an
// axis.
constexpr int32_t kGamepadAxisAsButton = 0x1000;
constexpr int32_t kGamepadNegativeHalf = 0x2000;
constexpr int32_t kGamepadAxisFlag4000 = 0x4000;
constexpr int32_t kGamepadInvert = 0x8000;

constexpr int kGamepadStandardSlots = 4;
constexpr int kGamepadPoolSlots = 8;
constexpr int kGamepadDescriptionLimit = 512;

class Gamepad {
public:
    Gamepad(int32_t buttonCapacity, int32_t axisCapacity);
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // On a change posts the connection event with the pad's slot; off zeroes every value.
    void SetConnected(bool connected);
    bool Connected() const { return m_connected; }
    void SetDescription(const std::string& text);
    const std::string& Description() const { return m_description; }
    // Stores the GUID's text and takes the database's mapping for it (or none).
    void SetGUID(const uint8_t guid[16]);
    const std::string& GUID() const { return m_guid; }
    // A mapping parsed from the text (none when it does not parse) replaces the current one.
    void SetMapping(const std::string& text);
    void RemoveMapping();
    const GamepadMapping* Mapping() const { return m_mapping; }

    void Resize(int32_t buttons, int32_t axes, int32_t hats);
    // previous := current, then the new values (a null array leaves its current values).
    void Update(const float* buttons, const float* axes, const int32_t* hats = nullptr);

    float ButtonValue(int32_t index) const;
    bool ButtonDown(int32_t index) const;
    bool ButtonPressed(int32_t index) const;
    bool ButtonReleased(int32_t index) const;
    float AxisValue(int32_t index) const;
    int32_t HatValue(int32_t index) const;

    // Counts read 0 while the pad is not connected.
    int32_t ButtonCount() const { return m_connected ? m_buttonCount : 0; }
    int32_t AxisCount() const { return m_connected ? m_axisCount : 0; }
    int32_t HatCount() const { return m_connected ? m_hatCount : 0; }

    float buttonThreshold = 0.5f;
    float axisDeadZone = 0.0f;
    float vibrationLeft = 0.0f;
    float vibrationRight = 0.0f;

private:
    float ButtonValueOf(int32_t index, bool previous) const;
    float AxisAsButton(int32_t index, bool previous) const;
    void FreeOwnMapping();

    bool m_connected = false;
    int32_t m_buttonCount;
    int32_t m_axisCount;
    int32_t m_hatCount = 0;
    std::vector<float> m_buttons, m_buttonsPrevious;
    std::vector<float> m_axes, m_axesPrevious;
    std::vector<int32_t> m_hats, m_hatsPrevious;
    GamepadMapping* m_mapping = nullptr;
    std::string m_guid;
    std::string m_description;
};

// The slot table: 4 standard slots, then the 8 pool slots unless "-nodirectinput".
void Gamepad_InitSlots(bool withPool);
void Gamepad_Shutdown();
int32_t Gamepad_SlotCount();
// The pad of a slot, or null outside the table.
Gamepad* Gamepad_Slot(int32_t slot);
int32_t Gamepad_SlotOf(const Gamepad* pad);
// Takes a pool pad for a newly found raw joystick (null when all are taken) and gives one back.
Gamepad* Gamepad_TakePoolPad();
void Gamepad_ReturnPoolPad(Gamepad* pad);
// Posts "gamepad discovered" for every connected slot (after a game restart).
void Gamepad_AnnounceAll();
// The frame's read of every device (IO_StartFrame).
void Gamepad_FramePoll();
// Answers for the standard slots' button and axis codes (gp_face1 ... gp_axisrv).
int32_t Gamepad_TranslateButton(int32_t slot, int32_t code);
int32_t Gamepad_TranslateAxis(int32_t slot, int32_t code);
