// Input events end to end: runner_e2e with oInputWatcher, driven by keyboard_key_press and by
// "-playback" files, and a "-record" run played back.
#include <cstring>

#include "E2E_GameData.h"
#include "Files/IO/IO_Input.h"
#include "E2E_Runner.h"
#include "e2e/game/E2E_Game.h"

#ifndef QK_RUNNER_E2E_PATH
#error "QK_RUNNER_E2E_PATH must name the runner with the test game"
#endif

namespace {

using namespace e2e;

// Byte offsets in one frame record.
constexpr size_t kInputRecordKeyDown = 4112;
constexpr size_t kInputRecordKeyReleased = 4368;
constexpr size_t kInputRecordKeyPressed = 4624;
constexpr size_t kInputRecordMouseDown = 4960;      // device 0, button 1
constexpr size_t kInputRecordMouseReleased = 5010;
constexpr size_t kInputRecordMousePressed = 5060;
constexpr size_t kInputRecordWheelUp = 5110;
constexpr size_t kInputRecordWindowMouse = 5138;

// One frame of played-back input: the mouse at (x, y), the left button's and key A's flags.
struct InputFrame {
    int32_t x, y;
    bool leftDown, leftPressed, leftReleased;
    bool keyDown, keyPressed, keyReleased;
    bool wheelUp;
};

std::vector<uint8_t> InputPlaybackFile(const std::vector<InputFrame>& frames) {
    std::vector<uint8_t> bytes;
    for (const InputFrame& frame : frames) {
        std::string record(kIOFrameRecordBytes, '\0');
        record[kInputRecordKeyDown + kInputWatcherKey] = frame.keyDown;
        record[kInputRecordKeyReleased + kInputWatcherKey] = frame.keyReleased;
        record[kInputRecordKeyPressed + kInputWatcherKey] = frame.keyPressed;
        record[kInputRecordMouseDown] = frame.leftDown;
        record[kInputRecordMouseReleased] = frame.leftReleased;
        record[kInputRecordMousePressed] = frame.leftPressed;
        record[kInputRecordWheelUp] = frame.wheelUp;
        std::memcpy(&record[kInputRecordWindowMouse], &frame.x, 4);
        std::memcpy(&record[kInputRecordWindowMouse + 4], &frame.y, 4);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

class InputEndToEnd : public RunnerEndToEnd {
  protected:
    InputEndToEnd() { m_runnerPath = QK_RUNNER_E2E_PATH; }

    // oInputWatcher alone, at (32, 32) with a 16 x 16 sprite.
    void WriteWatcherGame() const {
        datafile::GameDataDescription game = GameData_Build({{"rFirst", {oInputWatcher}}});
        datafile::TexturePageItemDesc item;
        item.width = item.cropWidth = item.height = item.cropHeight = 16;
        item.frameWidth = item.frameHeight = 16;
        game.texturePageItems = {item};
        // A 16 x 16 white "RAW " page.
        datafile::TexturePageDesc page;
        page.image = {'R', 'A', 'W', ' ', 16, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0};
        page.image.resize(page.image.size() + 16 * 16 * 4, 0xFF);
        game.texturePages = {page};
        game.writeTextures = true;
        datafile::SpriteDesc sprite;
        sprite.name = "sWatcher";
        sprite.width = sprite.height = 16;
        sprite.bboxRight = sprite.bboxBottom = 15;
        sprite.frames = {0};
        game.sprites = {sprite};
        game.objects[oInputWatcher].sprite = 0;
        WriteGame("game.win", game);
    }

    std::vector<std::string> WatcherLines(const RunnerResult& result) const {
        EXPECT_EQ(result.exitCode, 0) << result.output << Read("log.txt");
        EXPECT_EQ(result.output.find("Sanitizer"), std::string::npos) << result.output;
        const std::string prefix = std::string(kLinePrefix) + "oInputWatcher ";
        std::vector<std::string> lines;
        for (const std::string& line : Lines("log.txt")) {
            if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
        }
        return lines;
    }

    RunnerResult RunWatcher(const std::vector<std::string>& options) const {
        std::vector<std::string> arguments{"-game", "game.win", "-debugoutput", "log.txt", "-output", "out.txt"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return Run(arguments);
    }
};

TEST_F(InputEndToEnd, KeyboardKeyPressRaisesTheKeyEventsOfTheNextFrames) {
    WriteWatcherGame();
    const std::vector<std::string> lines = WatcherLines(RunWatcher({}));
    EXPECT_EQ(lines, (std::vector<std::string>{"Keyboard A after step 1", "KeyPress A after step 1",
                                               "KeyPress any after step 1", "KeyRelease A after step 2"}))
        << Read("log.txt");
}

TEST_F(InputEndToEnd, PlaybackDrivesKeyAndMouseEvents) {
    WriteWatcherGame();
    // Frame n is read before step n: the events of frame n say "after step n - 1".
    const std::vector<InputFrame> frames = {
        {0, 0, false, false, false, false, false, false, false},
        {40, 40, false, false, false, false, false, false, false},  // over the watcher
        {40, 40, true, true, false, true, true, false, false},
        {40, 40, true, false, false, true, false, false, false},
        {40, 40, false, false, true, false, false, true, false},
        {100, 100, false, false, false, false, false, false, false},  // away again
        {100, 100, false, false, false, false, false, false, true},
    };
    m_folder.Write("input.rec", InputPlaybackFile(frames));
    const std::vector<std::string> lines = WatcherLines(RunWatcher({"-playback", "input.rec"}));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Mouse Enter after step 1",
                         "Keyboard A after step 2", "KeyPress A after step 2", "KeyPress any after step 2",
                         "Left Press after step 2", "Global Left Press after step 2",
                         "Keyboard A after step 3",
                         "KeyRelease A after step 4", "Left Release after step 4",
                         "Mouse Leave after step 5",
                         "Wheel Up after step 6"}))
        << Read("log.txt");
}

TEST_F(InputEndToEnd, ARecordedRunPlaysBackTheSameEvents) {
    WriteWatcherGame();
    const std::vector<std::string> recorded = WatcherLines(RunWatcher({"-record", "input.rec"}));
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(Read("input.rec").size() % kIOFrameRecordBytes, 0u);
    std::filesystem::remove(m_folder.File("log.txt"));  // the debug log is appended to
    EXPECT_EQ(WatcherLines(RunWatcher({"-playback", "input.rec"})), recorded);
}

}  // namespace
