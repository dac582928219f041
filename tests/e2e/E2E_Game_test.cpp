// The test game run by runner_e2e: its events write lines to the debug console ("-debugoutput"),
// and the tests read back which events ran in which order, and how the process ended.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "e2e/game/E2E_Game.h"
#include "E2E_GameData.h"
#include "E2E_Runner.h"
#include "Files/IO/IO_Header.h"
#include "tools/datafile/DataFile_Assembler.h"

#ifndef QK_RUNNER_E2E_PATH
#error "QK_RUNNER_E2E_PATH must name the runner with the test game"
#endif

namespace {

using namespace e2e;
using Trace = std::vector<std::string>;

Trace Join(std::initializer_list<Trace> parts) {
    Trace joined;
    for (const Trace& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

std::string InRoom(int room) {
    return " room=" + std::to_string(room);
}

// oRecorder entering a room: Create, Game Start when the game starts there, Room Start.
Trace RecorderEnters(int room, bool gameStarts) {
    Trace trace{"oRecorder Create" + InRoom(room)};
    if (gameStarts) trace.push_back("oRecorder Game Start");
    trace.push_back("oRecorder Room Start" + InRoom(room));
    return trace;
}

// oRecorder's steps `first` to `last` in a room. Its alarm is set in Create and once more when
// it fires: it counts down in the alarm pass of each frame the room runs, which comes before
// the frame's Step, so it fires before steps kAlarmFrames and 2 * kAlarmFrames.
Trace RecorderSteps(int first, int last) {
    Trace trace;
    for (int step = first; step <= last; ++step) {
        if (step == kAlarmFrames || step == 2 * kAlarmFrames) {
            trace.push_back("oRecorder Alarm 0 after step " + std::to_string(step - 1));
        }
        trace.push_back("oRecorder Step " + std::to_string(step));
    }
    return trace;
}

// oRecorder leaving its room: Room End, and Game End when the game ends there.
Trace RecorderLeaves(int room, bool gameEnds) {
    Trace trace{"oRecorder Room End" + InRoom(room)};
    if (gameEnds) trace.push_back("oRecorder Game End");
    return trace;
}

class GameEndToEnd : public RunnerEndToEnd {
  protected:
    GameEndToEnd() { m_runnerPath = QK_RUNNER_E2E_PATH; }

    RunnerResult RunGame(const std::vector<RoomPlan>& rooms,
                         const std::vector<std::string>& options = {}, uint32_t optionFlags = 0,
                         const std::vector<datafile::PathDesc>& paths = {},
                         const std::function<void(datafile::GameDataDescription&)>& edit = {}) {
        datafile::GameDataDescription game = GameData_Build(rooms);
        game.header.optionFlags |= optionFlags;
        game.paths = paths;
        if (edit) edit(game);
        WriteGame("game.win", game);
        std::vector<std::string> arguments{"-game",   "game.win", "-debugoutput",
                                           "log.txt", "-output",  "out.txt"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const RunnerResult result = Run(arguments);
        // Under the sanitizer builds the runner reports its own faults too.
        EXPECT_EQ(result.output.find("Sanitizer"), std::string::npos) << result.output;
        return result;
    }

    // The game's own lines of the debug log, without their prefix; with an object name, only
    // that object's lines.
    Trace GameLines(const std::string& object = "") const {
        const std::string prefix = kLinePrefix + object;
        Trace trace;
        for (const std::string& line : Lines("log.txt")) {
            if (line.rfind(prefix, 0) == 0)
                trace.push_back(line.substr(std::string(kLinePrefix).size()));
        }
        return trace;
    }

    std::string Report(const RunnerResult& result) const {
        return result.output + "\n--- log.txt:\n" + Read("log.txt");
    }
};

TEST_F(GameEndToEnd, EventsOfTheFirstRoomRunInOrderFrameAfterFrameAndAlarmsFire) {
    const RunnerResult result = RunGame({{"rFirst", {oRecorder, oEnder}}});
    EXPECT_EQ(result.exitCode, 0) << Report(result);
    EXPECT_EQ(GameLines(), Join({RecorderEnters(0, true),
                                 RecorderSteps(1, kEndStep),
                                 {"oEnder game_end room=0"},
                                 RecorderLeaves(0, true)}))
        << Report(result);
}

TEST_F(GameEndToEnd, HeadlessEntersTheFirstRoomAndEndsWithoutAFrame) {
    const RunnerResult result = RunGame({{"rFirst", {oRecorder, oEnder}}}, {"-headless"});
    EXPECT_EQ(result.exitCode, 0) << Report(result);
    EXPECT_EQ(GameLines(), RecorderEnters(0, true)) << Report(result);
}

TEST_F(GameEndToEnd, GameEndInACreateEventEndsTheGameBeforeItsFirstStep) {
    // While the end is pending, the room's other events of ordinary instances do not run; the
    // game's end then runs Room End and Game End.
    const RunnerResult result = RunGame({{"rFirst", {oRecorder, oQuitter}}});
    EXPECT_EQ(result.exitCode, 0) << Report(result);
    EXPECT_EQ(GameLines(),
              Join({{"oRecorder Create room=0", "oQuitter game_end"}, RecorderLeaves(0, true)}))
        << Report(result);
}

TEST_F(GameEndToEnd, RoomGotoCarriesThePersistentInstanceIntoTheNextRoom) {
    const RunnerResult result =
        RunGame({{"rFirst", {oTraveller, oRecorder}}, {"rSecond", {oRecorder, oEnder}}});
    EXPECT_EQ(result.exitCode, 0) << Report(result);
    const std::string id = " id=" + std::to_string(kFirstInstanceId);
    // One traveller all along: created once, its steps counted on in the second room.
    Trace traveller{"oTraveller Create room=0", "oTraveller Room Start room=0 steps=0" + id};
    for (int step = 1; step <= kTravelStep + kEndStep; ++step) {
        traveller.push_back("oTraveller Step " + std::to_string(step));
        if (step == kTravelStep) {
            traveller.insert(
                traveller.end(),
                {"oTraveller room_goto 1", "oTraveller Room End room=0",
                 "oTraveller Room Start room=1 steps=" + std::to_string(kTravelStep) + id});
        }
    }
    traveller.insert(traveller.end(), {"oTraveller Room End room=1", "oTraveller Game End"});
    EXPECT_EQ(GameLines("oTraveller"), traveller) << Report(result);
    // The first room's recorder ends with its room; the second room's is a new one.
    EXPECT_EQ(GameLines("oRecorder"), Join({RecorderEnters(0, true), RecorderSteps(1, kTravelStep),
                                            RecorderLeaves(0, false), RecorderEnters(1, false),
                                            RecorderSteps(1, kEndStep), RecorderLeaves(1, true)}))
        << Report(result);
    // The first room ends before the second room's instances are made, and they are all made
    // before the second room starts.
    const Trace all = GameLines();
    EXPECT_TRUE(LinesInOrder(all, {"oTraveller room_goto 1", "oTraveller Room End room=0",
                                   "oRecorder Create room=1", "oTraveller Room Start room=1"}));
    EXPECT_TRUE(LinesInOrder(all, {"oTraveller room_goto 1", "oRecorder Room End room=0",
                                   "oRecorder Create room=1", "oRecorder Room Start room=1"}));
}

TEST_F(GameEndToEnd, APersistentRoomEnteredAgainKeepsItsInstancesAndRunsOnlyRoomStart) {
    const RunnerResult result =
        RunGame({{"rFirst", {oShuttle, oRecorder, oEnder}, true}, {"rSecond", {}}});
    EXPECT_EQ(result.exitCode, 0) << Report(result);
    const auto steps = [](int count) { return " steps=" + std::to_string(count); };
    EXPECT_EQ(GameLines("oShuttle"),
              (Trace{"oShuttle Room Start room=0" + steps(0), "oShuttle room_goto 1",
                     "oShuttle Room Start room=1" + steps(kTravelStep), "oShuttle room_goto 0",
                     "oShuttle Room Start room=0" + steps(kReturnStep)}))
        << Report(result);
    // The kept recorder is not created again and goes on from its own step and alarm: nothing
    // of the kept room ran while the game was in the other room. oEnder, kept too, is one step
    // behind the recorder (the frame that left the room ran no more steps after the shuttle's),
    // so the game ends at the recorder's step kEndStep + 1.
    EXPECT_EQ(GameLines("oRecorder"), Join({RecorderEnters(0, true),
                                            RecorderSteps(1, kTravelStep),
                                            RecorderLeaves(0, false),
                                            {"oRecorder Room Start room=0"},
                                            RecorderSteps(kTravelStep + 1, kEndStep + 1),
                                            RecorderLeaves(0, true)}))
        << Report(result);
    EXPECT_TRUE(LinesInOrder(GameLines(), {"oShuttle room_goto 0", "oRecorder Room Start room=0",
                                           "oRecorder Step " + std::to_string(kTravelStep + 1)}));
}

TEST_F(GameEndToEnd, AnInstanceMadeDuringTheStepTakesPartFromTheNextFrame) {
    const RunnerResult result = RunGame({{"rFirst", {oRecorder, oSpawner}}});
    EXPECT_EQ(result.exitCode, 0) << Report(result);
    // The new oEnder's Create ran at once (its step count starts there), and its first step is
    // in frame 2, though its object's steps come after the spawner's in frame 1.
    EXPECT_EQ(GameLines(), Join({RecorderEnters(0, true),
                                 RecorderSteps(1, 1),
                                 {"oSpawner instance_create_depth oEnder"},
                                 RecorderSteps(2, kEndStep + 1),
                                 {"oEnder game_end room=0"},
                                 RecorderLeaves(0, true)}))
        << Report(result);
}

TEST_F(GameEndToEnd, GameRestartRunsTheGameAgainFromItsFirstRoom) {
    const RunnerResult result = RunGame({{"rFirst", {oRecorder, oRestarter, oEnder}}});
    EXPECT_EQ(result.exitCode, 0) << Report(result);
    // The restart ends the room and the game and starts both anew in the same frame; globals
    // keep their values (the global initialisation runs once). The restart stops the frame's
    // Step: oEnder's step 2 does not run before it.
    const auto enter = [](int restarts) {
        return Trace{"oRecorder Create room=0",
                     "oRestarter Create restarts=" + std::to_string(restarts),
                     "oRecorder Game Start", "oRecorder Room Start room=0"};
    };
    EXPECT_EQ(GameLines(), Join({enter(0),
                                 RecorderSteps(1, kRestartStep),
                                 {"oRestarter game_restart"},
                                 RecorderLeaves(0, true),
                                 enter(1),
                                 RecorderSteps(1, kEndStep),
                                 {"oEnder game_end room=0"},
                                 RecorderLeaves(0, true)}))
        << Report(result);
}

TEST_F(GameEndToEnd, ARuntimeErrorInAnEventEndsTheGameWithItsReportAndExitCodeOne) {
    const RunnerResult result = RunGame({{"rFirst", {oRecorder, oFaulty}}});
    EXPECT_EQ(result.exitCode, 1) << Report(result);
    // The frame of the error ends there; the game then ends as it does by itself.
    EXPECT_EQ(GameLines(), Join({RecorderEnters(0, true), RecorderSteps(1, kFaultStep),
                                 RecorderLeaves(0, true)}))
        << Report(result);
    // The report on the message console ("-output"): the heading with the event, the object
    // and the message, the code entry that ran, then the call stack, innermost first, each
    // with the line it stopped at.
    const std::string rule(92, '#');
    const std::string report = Read("out.txt");
    EXPECT_NE(
        report.find(
            "ERROR!!! :: " + rule +
            "\nERROR in\naction number 0\nof  Step Event0\nfor object oFaulty:\n\n\n"
            "index out of bounds request 3 maximum size is 1\nat tsl_Object_oFaulty_Step_0\n" +
            rule + "\ntsl_Script_e2e_read_past_end (line 3)\ntsl_Object_oFaulty_Step_0 (line 2)\n"),
        std::string::npos)
        << report;
    EXPECT_EQ(Occurrences(report, "ERROR!!! :: "), 1) << report;
}

// A game in script-object mode: game code reaches JSON and String.prototype.replace with a
// RegExp through the global object.
TEST_F(GameEndToEnd, ScriptObjectGameStringifiesAndReplaces) {
    const RunnerResult result =
        RunGame({{"rFirst", {oScriptObjects}}}, {}, static_cast<uint32_t>(kHeaderNewerRuntime));
    EXPECT_EQ(result.exitCode, 0) << Report(result);
    const Trace lines = GameLines("oScriptObjects");
    ASSERT_EQ(lines.size(), 2u) << Report(result);
    // Members come in the struct's storage order.
    EXPECT_TRUE(lines[0] == "oScriptObjects { \"word\": \"tessel\\/2\", \"count\": 3.0 }" ||
                lines[0] == "oScriptObjects { \"count\": 3.0, \"word\": \"tessel\\/2\" }")
        << lines[0];
    EXPECT_EQ(lines[1], "oScriptObjects f0 b0");
}

TEST_F(GameEndToEnd, AnInstanceFollowsAPathOfTheGameDataToItsEnd) {
    datafile::PathDesc line;
    line.name = "pLine";
    line.points = {{10, 20, 100}, {110, 20, 100}};
    const RunnerResult result = RunGame({{"rFirst", {oPathFollower}}}, {}, 0, {line});
    EXPECT_EQ(result.exitCode, 0) << Report(result);
    // 100 pixels at 25 a step: the end is reached in the fourth step's motion.
    EXPECT_EQ(GameLines("oPathFollower"),
              (Trace{"oPathFollower path_start x=10 y=20", "oPathFollower End Of Path x=110 y=20 steps=4"}))
        << Report(result);
}

// A sequence of the game data, placed on an assets layer of the room, plays and broadcasts its
// message keyframes in order; its real track reads a curve of the curve chunk.
TEST_F(GameEndToEnd, ASequenceElementBroadcastsItsMessagesToTheListener) {
    const RunnerResult result = RunGame({{"rFirst", {oSequenceListener}}}, {}, 0, {}, [](datafile::GameDataDescription& game) {
        datafile::CurveDesc ramp;
        ramp.name = "acRamp";
        ramp.channels = {{"x", 0, 16, {{0, 0}, {1, 100}}}};
        game.animCurves = {ramp};
        datafile::SequenceDesc sequence;
        sequence.name = "seqMessages";
        sequence.length = 10;
        sequence.playbackSpeed = 1;
        sequence.playbackSpeedType = 1;
        datafile::SequenceKeyDesc hello;
        hello.messages = {"hello"};
        datafile::SequenceKeyDesc pair;
        pair.messages = {"curve", "last"};
        sequence.messages = {{2, 0, false, false, {hello}}, {5, 0, false, false, {pair}}};
        datafile::SequenceTrackDesc group;
        group.model = "GroupTrack";
        group.name = "group";
        datafile::SequenceTrackDesc position;
        position.model = "RealTrack";
        position.name = "position";
        position.parameter = 14;
        datafile::SequenceKeyDesc curved;
        curved.curveIndex = 0;
        position.keyframes = {{0, 10, false, false, {curved}}};
        group.subTracks = {position};
        sequence.tracks = {group};
        game.sequences = {sequence};
        datafile::RoomLayerDesc assets;
        assets.name = "Assets";
        assets.id = 7;
        assets.type = datafile::kRoomLayerAssets;
        assets.sequences = {{"seqMessages_1", 0, 0, 0}};
        game.rooms[0].layers.push_back(assets);
    });
    EXPECT_EQ(result.exitCode, 0) << Report(result);
    EXPECT_EQ(GameLines("oSequenceListener"),
              (Trace{"oSequenceListener hello sequence event", "oSequenceListener curve sequence event",
                     "oSequenceListener last sequence event"}))
        << Report(result);
}

}  // namespace

// Game code binds the fixtures; the ball falls onto the floor, lands once and comes to rest on
// it, the same way in every run.
TEST_F(GameEndToEnd, ABallBoundByGameCodeLandsOnTheFloorTheSameWayEveryRun) {
    RoomPlan room{"rPhysics", {oBall, oFloor}};
    room.physics = true;
    const RunnerResult first = RunGame({room});
    EXPECT_EQ(first.exitCode, 0) << Report(first);
    const Trace lines = GameLines("oBall");
    ASSERT_EQ(lines.size(), 2u) << Report(first);
    EXPECT_EQ(lines[0].rfind("oBall lands on oFloor points=", 0), 0u) << Report(first);
    // The floor's top is 8 pixels above its y, the ball's radius 8.
    EXPECT_NE(lines[1].find(" rounded=" + std::to_string(kFloorY - 16)), std::string::npos)
        << Report(first);
    std::remove(m_folder.File("log.txt").c_str());  // the debug log is appended to
    const RunnerResult second = RunGame({room});
    EXPECT_EQ(second.exitCode, 0) << Report(second);
    EXPECT_EQ(GameLines("oBall"), lines);
}

TEST_F(GameEndToEnd, ContainersKeptAcrossFramesThroughTheDirectEntriesAreFreedAtTheEnd) {
    const RunnerResult result = RunGame({{"rFirst", {oKeeper, oEnder}}});
    EXPECT_EQ(result.exitCode, 0) << Report(result);
    // oEnder steps before oKeeper and ends the game in its last frame, before oKeeper's step.
    const int steps = kEndStep - 1;
    EXPECT_EQ(GameLines("oKeeper"),
              Trace{"oKeeper Game End grid=" + std::to_string(steps * 10) + " map=2 popped=after " +
                    std::to_string(steps) + " stack=" + std::to_string(2 * steps - 1)})
        << Report(result);
}

// A server and a client on loopback: the handshake, one packet, and the game ends on its data.
TEST_F(GameEndToEnd, APacketCrossesLoopbackAndItsDataEventEndsTheGame) {
    const RunnerResult result = RunGame({{"rFirst", {oNetworker}}});
    EXPECT_EQ(result.exitCode, 0) << Report(result);
    EXPECT_EQ(GameLines("oNetworker"),
              (Trace{"oNetworker connect 0", "oNetworker sent 18", "oNetworker client connected",
                     "oNetworker data hello size=6"}))
        << Report(result);
}

// A text file still open for writing at game end is written back into the save folder; an INI
// file is written there when it is closed.
TEST_F(GameEndToEnd, FilesAreWrittenIntoTheSaveFolder) {
    const RunnerResult result = RunGame({{"rFirst", {oFileWriter}}});
    EXPECT_EQ(result.exitCode, 0) << Report(result);
    EXPECT_EQ(GameLines("oFileWriter"), Trace{"oFileWriter handle=1 json={ \"a\": [ 1.0, 1.0, null ] }"})
        << Report(result);
    EXPECT_EQ(Read(".data/e2e/notes/log.txt"), "first\r\nsecond") << Report(result);
    EXPECT_EQ(Read(".data/e2e/settings.ini"), "[game]\r\nscore=\"12.000000\"\r\n") << Report(result);
}

TEST_F(GameEndToEnd, AnAsynchronousSaveGroupWritesItsFileAndDeliversItsEvent) {
    const RunnerResult result = RunGame({{"rFirst", {oSaver}}});
    EXPECT_EQ(result.exitCode, 0) << Report(result);
    const Trace lines = GameLines("oSaver");
    ASSERT_EQ(lines.size(), 2u) << Report(result);
    const std::string groupPrefix = "oSaver group ";
    ASSERT_EQ(lines[0].rfind(groupPrefix, 0), 0u) << lines[0];
    const std::string id = lines[0].substr(groupPrefix.size());
    EXPECT_EQ(lines[1], "oSaver saved id=" + id + " status=1");
    // The group's folder in the save folder, the string with its zero byte.
    EXPECT_EQ(Read(".data/e2e/slot1/progress.sav"), std::string("progress", 9));
}

// A sound of the data file plays and ends under SDL's dummy driver, while audio group 1 loads
// from its file; the status notice and the group's load event reach the game.
TEST_F(GameEndToEnd, ASoundPlaysAndEndsWhileAGroupLoads) {
    datafile::GameDataDescription game = GameData_Build({{"rFirst", {oAudioPlayer}}});
    game.options->flags |= 0x4;  // the audio system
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
    WriteGame("game.win", game);
    m_folder.Write("audiogroup1.dat", datafile::DataFile_BuildAudioGroupFile(
                                          {datafile::DataFile_WavImage16(1, 22050, std::vector<int16_t>(100, 5))}));
    const RunnerResult result = Run({"-game", "game.win", "-debugoutput", "log.txt", "-output", "out.txt"});
    EXPECT_EQ(result.exitCode, 0) << Report(result);
    EXPECT_EQ(result.output.find("Sanitizer"), std::string::npos) << result.output;
    const Trace lines = GameLines("oAudioPlayer");
    ASSERT_FALSE(lines.empty()) << Report(result);
    EXPECT_EQ(lines[0], "oAudioPlayer play voice=400001 playing=1 load=1") << Report(result);
    for (const char* line : {"oAudioPlayer system audio_system_status available", "oAudioPlayer group audiogroup_load 1",
                             "oAudioPlayer sound ended"}) {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line << "\n" << Report(result);
    }
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "oAudioPlayer gave up"), 0) << Report(result);
}

// "-record" writes one 5,146-byte record of the frame input per frame; "-playback" runs the
// same game from that file.
TEST_F(GameEndToEnd, RecordedInputPlaysBack) {
    const RunnerResult recorded = RunGame({{"rFirst", {oRecorder, oEnder}}}, {"-record", "input.rec"});
    EXPECT_EQ(recorded.exitCode, 0) << Report(recorded);
    const Trace recordedLines = GameLines();
    const std::string records = Read("input.rec");
    EXPECT_EQ(records.size(), static_cast<size_t>(kEndStep) * 5146) << Report(recorded);
    std::remove(m_folder.File("log.txt").c_str());  // the debug log is appended to

    const RunnerResult played = RunGame({{"rFirst", {oRecorder, oEnder}}}, {"-playback", "input.rec"});
    EXPECT_EQ(played.exitCode, 0) << Report(played);
    EXPECT_EQ(GameLines(), recordedLines) << Report(played);
    EXPECT_EQ(Read("input.rec"), records);  // played back, not written
}

namespace {

// The game's tables built in start-up order and reported through sfmt and trace: each trace
// line is the clock in eight characters, four spaces, then the message.
TEST_F(GameEndToEnd, TheGamesTablesAreBuiltInStartUpOrderAndTraced) {
    const RunnerResult result = RunGame({{"rFirst", {oTableBuilder}}});
    EXPECT_EQ(result.exitCode, 0) << Report(result);
    Trace traced;
    for (const std::string& line : Lines("log.txt")) {
        if (line.size() > 12 && line.compare(8, 4, "    ") == 0) traced.push_back(line.substr(12));
    }
    EXPECT_EQ(traced, (Trace{"Units: 154 types on a 8x9 board", "Levels: 12, level 3 is [ \"LEVEL_3\",2503,\"shrine\" ]",
                             "Blessings: 27, unlocks: 0", "Versus: 18 enemies, first 93"}))
        << Report(result);
}

TEST_F(GameEndToEnd, ASetterOnAnUndefinedUnitTypeEndsTheGameWithItsReport) {
    const RunnerResult result = RunGame({{"rFirst", {oUndefinedUnitSetter}}});
    EXPECT_EQ(result.exitCode, 1) << Report(result);
    const std::string report = Read("out.txt");
    EXPECT_NE(report.find("Unit ID hasn't been defined by define_unit()\n "), std::string::npos) << report;
    EXPECT_NE(report.find("tsl_Script_define_unit_bomb"), std::string::npos) << report;
}

// A package whose library lies beside the data file: the object's call by extension id reaches
// the library's function.
TEST_F(GameEndToEnd, AnExtensionFunctionIsCalledByIdFromTheLibraryBesideTheGame) {
    std::filesystem::copy_file(EXTCALL_TESTLIB_PATH, m_folder.File("extcall.so"));
    const RunnerResult result = RunGame({{"rFirst", {oExtensionCaller}}}, {}, 0, {}, [](datafile::GameDataDescription& game) {
        game.extensions = {{false, "Maths", {}, {}, {{false, "extcall.so", {}, {}, 1,
                                                      {{"e2e_add", kExtensionAddId, 1, 2, "extcall_add", {2, 2}, {}}}}}}};
    });
    EXPECT_EQ(result.exitCode, 0) << Report(result);
    EXPECT_EQ(GameLines("oExtensionCaller"), Trace{"oExtensionCaller sum=6.50"}) << Report(result);
}

}  // namespace

// An object whose events are bytecode: its Create event computes with builtins and both events
// log through the compiled script e2e_say. With "-profiledump" and a name without a folder, the
// profile goes into the save folder at the end.
TEST_F(GameEndToEnd, BytecodeEventsCallCompiledScriptsAndBuiltinsUnderTheProfiler) {
    const int32_t oBytecode = static_cast<int32_t>(std::size(kObjects));
    const auto addBytecodeObject = [](datafile::GameDataDescription& game) {
        game.header.debuggerDisabled = 0;
        const auto create = static_cast<int32_t>(game.code.size());
        game.code.push_back(datafile::DataFile_AssembleEntry("tsl_Object_oBytecode_Create_0", R"(
  push.s "create "
  conv.s.v
  push.d 4
  push.d -3
  conv.d.v
  call.i abs 1
  add.v.d
  call.i string 1
  add.v.v
  push.s "oBytecode"
  conv.s.v
  call.i tsl_Script_e2e_say 2
  popz.v
)", game));
        const auto step = static_cast<int32_t>(game.code.size());
        game.code.push_back(datafile::DataFile_AssembleEntry("tsl_Object_oBytecode_Step_0", R"(
  push.s "step"
  conv.s.v
  push.s "oBytecode"
  conv.s.v
  call.i tsl_Script_e2e_say 2
  popz.v
)", game));
        datafile::ObjectDesc object;
        object.name = "oBytecode";
        object.events = {{0, 0, create}, {3, 0, step}};
        game.objects.push_back(object);
    };
    // The save folder of a game that has saved before.
    std::filesystem::create_directories(m_folder.File(".data/e2e"));
    const RunnerResult result = RunGame({{"rFirst", {oBytecode, oEnder}}}, {"-profiledump", "profile.txt", "0"}, 0, {},
                                        addBytecodeObject);
    EXPECT_EQ(result.exitCode, 0) << Report(result);
    // oBytecode steps after oEnder (a later object), which ends the game in its step kEndStep.
    Trace expected{"oBytecode create 7"};
    for (int step = 1; step < kEndStep; ++step) expected.push_back("oBytecode step");
    EXPECT_EQ(GameLines("oBytecode"), expected) << Report(result);

    const std::string profile = Read(".data/e2e/profile.txt");
    EXPECT_NE(profile.find("Frame Count:                   " + std::to_string(kEndStep)), std::string::npos) << profile;
    for (const char* name : {"tsl_Object_oBytecode_Step_0", "show_debug_message", "[DoAStep]"}) {
        EXPECT_NE(profile.find(name), std::string::npos) << name << "\n" << profile;
    }
}
