// The runner's sound: the output device under SDL's drivers, and the sound chunks of a game.
#include "E2E_Runner.h"

namespace {

// The sample game with two sounds, the second in audio group 1, and the audio-system flag.
datafile::GameDataDescription AudioE2EGame(datafile::GameDataDescription game) {
    game.options->flags |= 0x4;
    datafile::SoundDesc click;
    click.name = "snd_click";
    click.fileName = "click.wav";
    click.audioIndex = 0;
    datafile::SoundDesc music = click;
    music.name = "mus_theme";
    music.audioGroup = 1;
    game.sounds = {click, music};
    game.audioGroups = {"audiogroup_default", "music"};
    game.audio = {datafile::DataFile_WavImage16(1, 22050, std::vector<int16_t>(2205, 1000))};
    return game;
}

}  // namespace

TEST_F(RunnerEndToEnd, AnUnopenableAudioDriverFallsBackToTheNullDevice) {
    m_audioDriver = "no_such_driver";
    WriteGame("game.win", AudioE2EGame(QuietGame()));
    const RunnerResult result = Run({"-game", "game.win", "-headless"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(Occurrences(result.output, "Could not initialize audio output device.  Falling back to use dummy output.\n"), 1)
        << result.output;
}

TEST_F(RunnerEndToEnd, TheSoundChunksLoadAndTheDummyDriverOpens) {
    WriteGame("game.win", AudioE2EGame(QuietGame()));
    const RunnerResult result = Run({"-game", "game.win", "-headless"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(LinesInOrder(SplitLines(result.output), {"Audio_Load()", "AudioGroup_Load()", "Audio_WAVs()"}))
        << result.output;
    EXPECT_EQ(result.output.find("Falling back"), std::string::npos) << result.output;
}

TEST_F(RunnerEndToEnd, NoAudioOpensNoDevice) {
    m_audioDriver = "no_such_driver";
    WriteGame("game.win", AudioE2EGame(QuietGame()));
    const RunnerResult result = Run({"-game", "game.win", "-headless", "-noaudio"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output.find("Falling back"), std::string::npos) << result.output;
}
