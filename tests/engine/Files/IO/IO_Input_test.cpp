#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Files/Base/Base_IniFile.h"
#include "Files/Code/Code_Constants.h"
#include "Files/IO/IO_Input.h"
#include "engine/Files/IO/IO_TempFolder.h"

namespace {

constexpr int kInputTestKeyA = 65;
constexpr int kInputTestKeyB = 66;

// Starts each case from empty input with the identity key map.
void InputTestReset() {
    IO_OpenRecordFile("", false);
    IO_Clear();
    IO_ResetKeyMap();
    IO_VirtualKeys_ClearAll();
    IO_StartFrame();
    IO_StartFrame();
}

struct KeyFrameCase {
    const char* what;
    std::function<void()> messages;
    int key;
    bool down, pressed, released;
    int currentKey;
};

}  // namespace

// Messages between two frames, as the next frame sees them.
TEST(InputState, KeyMessagesBecomeFrameState) {
    const KeyFrameCase cases[] = {
        {"press", [] { IO_OnKeyDown(kInputTestKeyA, false); }, kInputTestKeyA, true, true, false, kInputTestKeyA},
        {"press and release between frames",
         [] {
             IO_OnKeyDown(kInputTestKeyA, false);
             IO_OnKeyUp(kInputTestKeyA);
         },
         kInputTestKeyA, false, true, true, 0},
        {"release of B hands the current key back to A",
         [] {
             IO_OnKeyDown(kInputTestKeyA, false);
             IO_OnKeyDown(kInputTestKeyB, false);
             IO_OnKeyUp(kInputTestKeyB);
         },
         kInputTestKeyB, false, true, true, kInputTestKeyA},
        {"A released first, then B: no current key",
         [] {
             IO_OnKeyDown(kInputTestKeyA, false);
             IO_OnKeyDown(kInputTestKeyB, false);
             IO_OnKeyUp(kInputTestKeyA);
             IO_OnKeyUp(kInputTestKeyB);
         },
         kInputTestKeyA, false, true, true, 0},
        {"a key mapped onto another is stored under it",
         [] {
             IO_SetKeyMap(kInputTestKeyA, kInputTestKeyB);
             IO_OnKeyDown(kInputTestKeyA, false);
         },
         kInputTestKeyB, true, true, false, kInputTestKeyB},
        {"a key mapped to a negative code is ignored",
         [] {
             IO_SetKeyMap(kInputTestKeyA, -5);
             IO_OnKeyDown(kInputTestKeyA, false);
         },
         kInputTestKeyA, false, false, false, 0},
        {"a key mapped above 255 is ignored",
         [] {
             IO_SetKeyMap(kInputTestKeyA, 300);
             IO_OnKeyDown(kInputTestKeyA, false);
         },
         kInputTestKeyA, false, false, false, 0},
        {"codes outside 0-255 are ignored", [] { IO_OnKeyDown(-1, false); IO_OnKeyDown(256, false); }, 0, false,
         false, false, 0},
    };
    for (const KeyFrameCase& c : cases) {
        InputTestReset();
        c.messages();
        IO_StartFrame();
        EXPECT_EQ(IO_KeyDown(c.key), c.down) << c.what;
        EXPECT_EQ(IO_KeyPressed(c.key), c.pressed) << c.what;
        EXPECT_EQ(IO_KeyReleased(c.key), c.released) << c.what;
        EXPECT_EQ(IO_GetKey(), c.currentKey) << c.what;
    }
}

TEST(InputState, HeldKeysArePressedOnceAndStayDown) {
    InputTestReset();
    IO_OnKeyDown(kInputTestKeyA, false);
    IO_StartFrame();
    EXPECT_TRUE(IO_KeyPressed(kInputTestKeyA));
    IO_OnKeyDown(kInputTestKeyA, true);  // auto-repeat
    IO_StartFrame();
    EXPECT_TRUE(IO_KeyDown(kInputTestKeyA));
    EXPECT_FALSE(IO_KeyPressed(kInputTestKeyA));
    IO_StartFrame();
    EXPECT_TRUE(IO_KeyDown(kInputTestKeyA));
    IO_OnKeyUp(kInputTestKeyA);
    IO_StartFrame();
    EXPECT_FALSE(IO_KeyDown(kInputTestKeyA));
    EXPECT_TRUE(IO_KeyReleased(kInputTestKeyA));
    IO_StartFrame();
    EXPECT_FALSE(IO_KeyReleased(kInputTestKeyA));
}

TEST(InputState, MouseButtonsAndWheel) {
    InputTestReset();
    IO_OnMouseDown(2, 10, 20);
    IO_OnMouseMove(11, 21);
    IO_OnWheelUp();
    IO_StartFrame();
    EXPECT_TRUE(IO_ButtonDown(2, 0));
    EXPECT_TRUE(IO_ButtonPressed(2, 0));
    EXPECT_EQ(IO_GetMouseButton(0), 2);
    EXPECT_TRUE(IO_WheelUp(0));
    EXPECT_EQ(IO_FrameState().mouseX[0], 11);
    EXPECT_EQ(IO_FrameState().mouseY[0], 21);
    IO_StartFrame();
    EXPECT_FALSE(IO_WheelUp(0));
    EXPECT_FALSE(IO_ButtonPressed(2, 0));
    EXPECT_TRUE(IO_ButtonDown(2, 0));

    // A click between two frames leaves only the release.
    InputTestReset();
    IO_OnMouseDown(1, 0, 0);
    IO_OnMouseUp(1, 0, 0);
    IO_StartFrame();
    EXPECT_FALSE(IO_ButtonPressed(1, 0));
    EXPECT_FALSE(IO_ButtonDown(1, 0));
    EXPECT_TRUE(IO_ButtonReleased(1, 0));
    EXPECT_EQ(IO_GetLastMouseButton(0), 1);
    // Buttons and devices out of range read false and write nothing.
    IO_OnMouseDown(6, 0, 0);
    IO_StartFrame();
    EXPECT_EQ(IO_GetMouseButton(0), 0);
    EXPECT_FALSE(IO_ButtonDown(0, 0));
    EXPECT_FALSE(IO_ButtonDown(1, 10));
}

TEST(InputState, KeyboardString) {
    struct StringCase {
        const char* what;
        std::function<void()> messages;
        std::string expected;
    };
    const std::string full1023(1023, 'x');
    const StringCase cases[] = {
        {"typed", [] { for (char c : std::string("ab\xE9")) IO_OnChar(static_cast<uint8_t>(c)); }, "ab\xC3\xA9"},
        {"backspace removes the last character",
         [] {
             IO_OnChar('a');
             IO_OnChar('b');
             IO_OnChar(8);
         },
         "a"},
        {"backspace on an empty string", [] { IO_OnChar(8); }, ""},
        {"control codes are ignored", [] { IO_OnChar('a'); IO_OnChar(13); IO_OnChar(27); }, "a"},
        {"the 1,024th character restarts the string after the 1,023rd",
         [] {
             for (int i = 0; i < 1022; ++i) IO_OnChar('x');
             IO_OnChar('y');
             IO_OnChar('z');
         },
         "yz"},
        {"a set string keeps at most 1,024 characters",
         [] { IO_SetKeyboardString(std::string(2000, 'q').c_str()); }, std::string(1024, 'q')},
        {"typing after a set string", [] { IO_SetKeyboardString("ab"); IO_OnChar('c'); }, "abc"},
    };
    for (const StringCase& c : cases) {
        InputTestReset();
        c.messages();
        IO_StartFrame();
        EXPECT_EQ(IO_GetKeyboardString(), c.expected) << c.what;
    }
    InputTestReset();
    IO_OnChar(8);
    IO_StartFrame();
    EXPECT_EQ(IO_GetLastChar(), 8);
}

TEST(InputState, SettingTheLastKeyClearsThePendingCurrentKey) {
    InputTestReset();
    IO_OnKeyDown(kInputTestKeyA, false);
    IO_SetLastKey(kInputTestKeyB);
    IO_StartFrame();
    EXPECT_EQ(IO_GetLastKey(), kInputTestKeyB);
    EXPECT_EQ(IO_GetKey(), 0);
    IO_SetKey(300);  // ignored
    EXPECT_EQ(IO_GetKey(), 0);
    IO_SetLastChar(0x1FF);  // the low byte as a signed 8-bit number
    EXPECT_EQ(IO_GetLastChar(), -1);
}

// A pointer over a virtual key: pressed in the first frame, down in the next, released after
// it leaves. Only the first 32 entries can be hit.
TEST(InputState, VirtualKeysActAsKeysAndButtons) {
    InputTestReset();
    VirtualKey* key = IO_VirtualKey_FindFree();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->id, 0);
    *key = VirtualKey{kVirtualKeyActive, key->id, 10, 10, 20, 20, 10, 10, 0, 0, kInputTestKeyA, 0};
    VirtualKey* button = IO_VirtualKey_FindFree();
    *button = VirtualKey{kVirtualKeyActive, button->id, 30, 10, 40, 20, 10, 10, 0, 0, 0, 2};
    for (int i = 2; i < 33; ++i) IO_VirtualKey_FindFree()->flags = kVirtualKeyActive;
    VirtualKey* beyond = IO_VirtualKey_At(32);
    *beyond = VirtualKey{kVirtualKeyActive, 32, 50, 10, 60, 20, 10, 10, 0, 0, kInputTestKeyB, 0};

    // The left button held at a window position: the frame takes pointer 0's position from
    // the window mouse.
    auto touch = [](int x, int y) {
        IO_LivePointers()[0] = {kIOPointerDown, x, y, 0, 0};
        IO_OnMouseMove(x, y);
        IO_CopyPointerBlock();
    };
    touch(15, 15);
    IO_StartFrame();
    EXPECT_TRUE(IO_KeyPressed(kInputTestKeyA));
    EXPECT_FALSE(IO_KeyDown(kInputTestKeyA));
    touch(15, 15);
    IO_StartFrame();
    EXPECT_FALSE(IO_KeyPressed(kInputTestKeyA));
    EXPECT_TRUE(IO_KeyDown(kInputTestKeyA));
    touch(35, 15);
    IO_StartFrame();
    EXPECT_TRUE(IO_KeyReleased(kInputTestKeyA));
    EXPECT_TRUE(IO_ButtonPressed(2, 0));
    touch(55, 15);
    IO_StartFrame();
    EXPECT_TRUE(IO_ButtonReleased(2, 0));
    EXPECT_FALSE(IO_KeyPressed(kInputTestKeyB));
    EXPECT_FALSE(IO_KeyDown(kInputTestKeyB));

    IO_VirtualKey_Delete(0);
    EXPECT_EQ(IO_VirtualKey_FindFree(), IO_VirtualKey_At(0));
    IO_VirtualKeys_ClearAll();
    EXPECT_EQ(IO_VirtualKey_At(6)->flags, 0);
}

// "-record" writes one 5,146-byte record per frame; "-playback" replays them into the frame
// half instead of the window messages; a short last record is not applied.
TEST(InputState, RecordThenPlayBack) {
    TempFolder folder;
    const std::string file = folder.File("input.rec");
    InputTestReset();
    IO_OpenRecordFile(file, false);
    IO_OnKeyDown(kInputTestKeyA, false);
    IO_OnChar('h');
    IO_OnMouseMove(7, 9);
    IO_StartFrame();
    IO_OnKeyUp(kInputTestKeyA);
    IO_StartFrame();
    IO_OpenRecordFile("", false);
    FILE* written = std::fopen(file.c_str(), "rb");
    ASSERT_NE(written, nullptr);
    std::fseek(written, 0, SEEK_END);
    EXPECT_EQ(std::ftell(written), static_cast<long>(2 * kIOFrameRecordBytes));
    std::fclose(written);
    {
        FILE* append = std::fopen(file.c_str(), "ab");
        std::fputs("short", append);
        std::fclose(append);
    }

    IO_Clear();
    IO_OpenRecordFile(file, true);
    IO_OnKeyDown(kInputTestKeyB, false);  // window input is not used in playback
    IO_StartFrame();
    EXPECT_TRUE(IO_KeyPressed(kInputTestKeyA));
    EXPECT_TRUE(IO_KeyDown(kInputTestKeyA));
    EXPECT_FALSE(IO_KeyDown(kInputTestKeyB));
    EXPECT_STREQ(IO_GetKeyboardString(), "h");
    EXPECT_EQ(IO_FrameState().windowMouseX, 7);
    EXPECT_EQ(IO_FrameState().windowMouseY, 9);
    IO_StartFrame();
    EXPECT_TRUE(IO_KeyReleased(kInputTestKeyA));
    IO_StartFrame();  // the short record: edges cleared, nothing applied
    EXPECT_FALSE(IO_KeyReleased(kInputTestKeyA));
    EXPECT_FALSE(IO_KeyDown(kInputTestKeyA));
    IO_OpenRecordFile("", false);
}

// Buttons of the options file: read at game load, before "IO Init", and kept by it.
TEST(InputState, VirtualButtonsFromTheOptionsFileSurviveIOInit) {
    Code_Constant_Init();
    const std::unique_ptr<IniFile> ini = IniFile_OpenFromString(
        "[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=6\nTEXTURE=pad.png\n"
        "[IO_BUTTON_0]\nX=10\nY=20\nW=30\nH=40\nU=1\nV=2\nKEY=VK_LEFT\n"
        "[IO_BUTTON_1]\nKEY=MB_LEFT\nBUTTON=MB_RIGHT\n"
        "[IO_BUTTON_2]\nKEY=q\nBUTTON=2\n"
        "[IO_BUTTON_3]\nKEY=VK_NOSUCHKEY\n"
        "[IO_BUTTON_4]\nX=1\n"
        "[IO_BUTTON_5]\nKEY=vk_left\n");
    IO_VirtualKeys_Load(*ini);
    IO_Init();
    EXPECT_EQ(IO_VirtualKeys_TextureName(), "pad.png");
    struct LoadedCase {
        int index;
        int32_t left, top, right, bottom, u, v, key, button;
    };
    const LoadedCase cases[] = {
        {0, 10, 20, 40, 60, 1, 2, 37, 0},
        {1, 0, 0, 0, 0, 0, 0, 0, 2},
        {2, 0, 0, 0, 0, 0, 0, 'q', 0},
        {3, 0, 0, 0, 0, 0, 0, 0, 0},
        {4, 1, 0, 1, 0, 0, 0, 0, 0},  // no key text: no key
        {5, 0, 0, 0, 0, 0, 0, 'v', 0},  // only "VK_" texts name constants
    };
    for (const LoadedCase& c : cases) {
        const VirtualKey& key = *IO_VirtualKey_At(c.index);
        EXPECT_EQ(key.flags, kVirtualKeyActive) << c.index;
        EXPECT_EQ(key.id, c.index);
        EXPECT_EQ((std::vector<int32_t>{key.left, key.top, key.right, key.bottom, key.u, key.v, key.key, key.button}),
                  (std::vector<int32_t>{c.left, c.top, c.right, c.bottom, c.u, c.v, c.key, c.button}))
            << c.index;
    }
    EXPECT_EQ(IO_VirtualKey_At(6)->flags, 0);
    IO_Shutdown();
}

// A damaged playback file (every byte 0xFF) still gives a bounded keyboard string.
TEST(InputState, DamagedPlaybackRecordsStayBounded) {
    TempFolder folder;
    folder.Write("damaged.rec", std::vector<uint8_t>(kIOFrameRecordBytes, 0xFF));
    InputTestReset();
    IO_OpenRecordFile(folder.File("damaged.rec"), true);
    IO_StartFrame();
    EXPECT_EQ(std::string(IO_GetKeyboardString()).size(), 1024u * 4);
    EXPECT_TRUE(IO_KeyDown(255));
    IO_OpenRecordFile("", false);
}
