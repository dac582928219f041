// Keys, dialogs on the console, opening addresses and the machine identifier.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "layers/os/Os_Dialog.h"
#include "layers/os/Os_Keys.h"
#include "layers/os/Os_Shell.h"
#include "support/Test_Files.h"

namespace {

std::string MakeTempFolder() {
    char pattern[] = "/tmp/qk_os_test_XXXXXX";
    const char* made = mkdtemp(pattern);
    return made != nullptr ? made : "";
}

TEST(OsKeys, SDLKeysMapToTheEngineCodes) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        int code;
        bool extended;
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, SDLK_a, 65, false},
        {SDL_SCANCODE_Q, SDLK_a, 65, false},  // an AZERTY A: the letter, not the position
        {SDL_SCANCODE_0, SDLK_0, 48, false},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 13, false},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 13, true},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, 37, true},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, 40, true},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 16, false},
        {SDL_SCANCODE_RALT, SDLK_RALT, 18, true},
        {SDL_SCANCODE_LCTRL, SDLK_LCTRL, 17, false},
        {SDL_SCANCODE_F1, SDLK_F1, 112, false},
        {SDL_SCANCODE_F12, SDLK_F12, 123, false},
        {SDL_SCANCODE_F13, SDLK_F13, 124, false},
        {SDL_SCANCODE_KP_5, SDLK_KP_5, 101, false},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, 32, false},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 27, false},
        {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 192, false},
        {SDL_SCANCODE_MUTE, SDLK_MUTE, 0, false},
    };
    for (const Case& c : cases) {
        const OsVirtualKey key = Os_VirtualKeyFromSDL(c.scancode, c.keycode);
        EXPECT_EQ(key.code, c.code) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(key.extended, c.extended) << SDL_GetScancodeName(c.scancode);
    }
}

std::FILE* InputOf(const char* text) {
    std::FILE* file = std::tmpfile();
    std::fputs(text, file);
    std::rewind(file);
    return file;
}

TEST(OsDialog, ConsoleDialogReadsANumberOrALabel) {
    const std::vector<std::string> buttons = {"Abort", "Ignore"};
    struct Case {
        const char* answer;
        int chosen;
    };
    const Case cases[] = {{"2\n", 1}, {"1\n", 0}, {" ignore \n", 1}, {"ABORT\n", 0},
                          {"3\n", 1}, {"maybe\n", 1}, {"", 1}};
    for (const Case& c : cases) {
        std::FILE* input = InputOf(c.answer);
        std::FILE* output = std::tmpfile();
        EXPECT_EQ(Os_ConsoleDialog(input, output, "Title", "Something failed", buttons, 1), c.chosen)
            << c.answer;
        std::fclose(input);
        std::fclose(output);
    }
}

TEST(OsDialog, ConsoleDialogShowsTheTextAndChoices) {
    std::FILE* output = std::tmpfile();
    EXPECT_EQ(Os_ConsoleDialog(nullptr, output, "Tessel", "line one\nline two", {"OK", "Cancel"}, 5), 0);
    std::rewind(output);
    char buffer[512] = {};
    const size_t length = std::fread(buffer, 1, sizeof buffer - 1, output);
    std::fclose(output);
    const std::string shown(buffer, length);
    EXPECT_NE(shown.find("Tessel\nline one\nline two\n"), std::string::npos);
    EXPECT_NE(shown.find("[1] OK (default)"), std::string::npos);
    EXPECT_NE(shown.find("[2] Cancel"), std::string::npos);
}

class OsOpenURL : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = MakeTempFolder();
        ASSERT_FALSE(m_folder.empty());
        m_record = m_folder + "/arguments.txt";
        // A stand-in opener that writes down how many arguments it got and each of them.
        const std::string script = m_folder + "/fake-opener";
        std::ofstream(script) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \""
                              << m_record << ".part\"\nmv \"" << m_record << ".part\" \"" << m_record << "\"\n";
        chmod(script.c_str(), 0755);
        const char* path = std::getenv("PATH");
        setenv("PATH", (m_folder + ":" + (path != nullptr ? path : "/usr/bin:/bin")).c_str(), 1);
    }
    void TearDown() override { std::system(("rm -rf '" + m_folder + "'").c_str()); }

    std::string WaitForRecord() const {
        for (int i = 0; i < 1000; ++i) {
            if (access(m_record.c_str(), F_OK) == 0) return Test_ReadFile(m_record);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }

    std::string m_folder;
    std::string m_record;
};

TEST_F(OsOpenURL, TheAddressIsOneArgumentThatNoShellReads) {
    const std::string address = "http://example.invalid/a b?x=1;touch " + m_folder + "/pwned&y=$(id)`id`";
    ASSERT_TRUE(Os_OpenURLWith("fake-opener", address));
    EXPECT_EQ(WaitForRecord(), "1\n" + address + "\n");
    EXPECT_NE(access((m_folder + "/pwned").c_str(), F_OK), 0);
}

TEST_F(OsOpenURL, AMissingOpenerOrAddressFails) {
    EXPECT_FALSE(Os_OpenURLWith("no-such-opener-program", "http://example.invalid/"));
    EXPECT_FALSE(Os_OpenURLWith("fake-opener", ""));
}

TEST(OsMachineId, TheFirstLineWithoutWhiteSpace) {
    const std::string folder = MakeTempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string good = folder + "/good";
    const std::string empty = folder + "/empty";
    std::ofstream(good) << "  0123456789abcdef0123456789abcdef \nsecond line\n";
    std::ofstream(empty) << "\n";
    std::string id = "unchanged";
    EXPECT_TRUE(Os_ReadMachineIdFile(good.c_str(), id));
    EXPECT_EQ(id, "0123456789abcdef0123456789abcdef");
    id = "unchanged";
    EXPECT_FALSE(Os_ReadMachineIdFile(empty.c_str(), id));
    EXPECT_FALSE(Os_ReadMachineIdFile((folder + "/missing").c_str(), id));
    EXPECT_EQ(id, "unchanged");
    std::system(("rm -rf '" + folder + "'").c_str());
}

TEST(OsMachineId, ComesFromTheSystemFile) {
    std::string expected;
    const bool present = Os_ReadMachineIdFile("/etc/machine-id", expected) ||
                         Os_ReadMachineIdFile("/var/lib/dbus/machine-id", expected);
    std::string id;
    EXPECT_EQ(Os_GetMachineId(id), present);
    if (present) {
        EXPECT_EQ(id, expected);
    }
}

}  // namespace
