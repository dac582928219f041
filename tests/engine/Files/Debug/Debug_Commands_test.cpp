// The debugger's packets fed to ProcessDebugPacket: data-structure pages, arrays and structs
// by address, breakpoints, steps, and hostile packets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/VM_Break.h"
#include "Files/Debug/Debug_Commands.h"
#include "Files/Debug/Debug_Messages.h"
#include "Files/Debug/Debug_Packet.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Table.h"
#include "Files/TimeLine/TimeLine_Main.h"
#include "Files/Variable/Variable_Names.h"
#include "Files/Code/Code_Function.h"
#include "Files/Support/Support_DataStructures_Grid.h"
#include "Files/Support/Support_DataStructures_List.h"
#include "Files/Support/Support_DataStructures_Sequences.h"
#include "Platform/QKObjectBase.h"
#include "engine/Files/Code_VM/VM_TestSupport.h"

namespace {

// A packet from the debugger: header, command, arguments; its size word is set by Bytes().
struct DebugTestPacket {
    explicit DebugTestPacket(uint32_t command) {
        U32(kDebugPacketTag);
        U32(kDebugPacketHeaderWord);
        U32(0);
        U32(command);
    }
    DebugTestPacket& U32(uint32_t value) { return Raw(&value, 4); }
    DebugTestPacket& U64(uint64_t value) { return Raw(&value, 8); }
    DebugTestPacket& Raw(const void* bytes, size_t n) {
        const auto* from = static_cast<const uint8_t*>(bytes);
        data.insert(data.end(), from, from + n);
        return *this;
    }
    const std::vector<uint8_t>& Bytes() {
        const auto size = static_cast<uint32_t>(data.size());
        std::memcpy(&data[8], &size, 4);
        return data;
    }
    std::vector<uint8_t> data;
};

// Sends a packet; the reply's data after its three header words (checked).
std::vector<uint8_t> DebugTestSend(DebugTestPacket& packet, bool* handled = nullptr) {
    std::vector<uint8_t> reply;
    const std::vector<uint8_t>& bytes = packet.Bytes();
    const bool ok = ProcessDebugPacket(bytes.data(), bytes.size(), &reply);
    if (handled != nullptr) *handled = ok;
    if (reply.empty()) return reply;
    DebugPacketReader header(reply.data(), reply.size());
    EXPECT_EQ(header.ReadU32(), kDebugPacketTag);
    EXPECT_EQ(header.ReadU32(), reply.size());
    header.ReadU32();
    return std::vector<uint8_t>(reply.begin() + 12, reply.end());
}

std::vector<uint8_t> DebugTestStructure(int32_t kind, int32_t handle, int32_t start) {
    DebugTestPacket packet(13);
    packet.U32(1).U32(static_cast<uint32_t>(kind)).U32(static_cast<uint32_t>(handle)).U32(static_cast<uint32_t>(start));
    return DebugTestSend(packet);
}

struct DebugCommands : ::testing::Test {
    void TearDown() override {
        DS_FreeAll();
        Debug_ResetLink();
        Debug_ClearMessages();
    }
};

TEST_F(DebugCommands, StructurePagesFollowTheirKindsRules) {
    const int32_t list = DS_ListCreateDirect();
    for (int32_t i = 0; i < 120; ++i) DS_ListAddInt64ById(list, i);
    const int32_t stack = DS_StackCreateDirect();
    CDS_Stack* stackObject = g_DSStacks.Get(stack);
    for (double v : {1.0, 2.0, 3.0}) {
        RValue value;
        RValue_SetReal(&value, v);
        stackObject->Push(&value);
    }
    const int32_t wide = DS_GridCreateDirect(30, 20);
    const int32_t square = DS_GridCreateDirect(20, 20);

    // List from 100: total 120, 20 items, the first item 100.
    std::vector<uint8_t> reply = DebugTestStructure(0, list, 100);
    DebugPacketReader page(reply.data(), reply.size());
    EXPECT_EQ(page.ReadU32(), 1u);
    page.ReadU32();
    page.ReadU32();
    EXPECT_EQ(page.ReadU32(), 100u);  // start
    EXPECT_EQ(page.ReadU32(), 120u);  // total
    EXPECT_EQ(page.ReadU32(), 20u);   // page
    EXPECT_EQ(page.ReadU32(), static_cast<uint32_t>(KIND_INT64));
    EXPECT_EQ(page.ReadU64(), 100u);

    const struct {
        int32_t kind, handle, start;
        std::vector<uint32_t> words;  // the words after kind, handle, start
    } cases[] = {
        {0, list, -1, {120, 0}},     // a negative start sends no page of a long list
        {5, wide, -1, {30, 20, 0}},  // 600 cells: no column
        {0, 77, 0, {0xFFFFFFFFu}},   // no such list
        {2, 9, 0, {0xFFFFFFFFu}},
    };
    for (const auto& entry : cases) {
        reply = DebugTestStructure(entry.kind, entry.handle, entry.start);
        DebugPacketReader reader(reply.data(), reply.size());
        for (int i = 0; i < 4; ++i) reader.ReadU32();
        for (uint32_t word : entry.words) EXPECT_EQ(reader.ReadU32(), word) << entry.kind << " " << entry.handle;
        EXPECT_EQ(reader.Remaining(), 0u) << entry.kind << " " << entry.handle;
    }

    // 20 x 20 = 400 cells: every column.
    reply = DebugTestStructure(5, square, -1);
    DebugPacketReader grid(reply.data(), reply.size());
    for (int i = 0; i < 4; ++i) grid.ReadU32();
    EXPECT_EQ(grid.ReadU32(), 20u);
    EXPECT_EQ(grid.ReadU32(), 20u);
    EXPECT_EQ(grid.ReadU32(), 20u);

    // A stack is sent from its top.
    reply = DebugTestStructure(2, stack, 0);
    DebugPacketReader top(reply.data(), reply.size());
    for (int i = 0; i < 6; ++i) top.ReadU32();
    for (double expected : {3.0, 2.0, 1.0}) {
        EXPECT_EQ(top.ReadU32(), static_cast<uint32_t>(KIND_NUMBER));
        EXPECT_EQ(top.ReadF64(), expected);
    }
}

TEST_F(DebugCommands, SetStructureValueChecksThePosition) {
    const int32_t list = DS_ListCreateDirect();
    DS_ListAddInt64ById(list, 5);
    const struct {
        int32_t position;
        uint32_t stored;
    } cases[] = {{0, 1}, {1, 0}, {-1, 0}};
    for (const auto& entry : cases) {
        DebugTestPacket packet(17);
        const double value = 8.5;
        packet.U32(0).U32(static_cast<uint32_t>(list)).U32(static_cast<uint32_t>(entry.position)).U32(0).U32(0).Raw(&value, 8);
        std::vector<uint8_t> reply = DebugTestSend(packet);
        ASSERT_EQ(reply.size(), 4u);
        EXPECT_EQ(reply[0], entry.stored) << entry.position;
    }
    EXPECT_EQ(g_DSLists.Get(list)->Get(0)->real, 8.5);
}

TEST_F(DebugCommands, AddressesAreLookedUpAmongLiveObjectsNeverFollowed) {
    RValue array;
    RValue_InitUndefined(&array);
    array.array = Array_New();
    array.kind = KIND_ARRAY;
    Array_Resize(array.array, 3);
    QKObjectBase* object = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
    const uint64_t live = reinterpret_cast<uintptr_t>(array.array);
    const uint64_t bogus = 0x12345678u;

    DebugTestPacket arrays(12);
    arrays.U32(2).U64(live).U32(0).U64(bogus).U32(0);
    std::vector<uint8_t> reply = DebugTestSend(arrays);
    DebugPacketReader reader(reply.data(), reply.size());
    EXPECT_EQ(reader.ReadU32(), 2u);
    EXPECT_EQ(reader.ReadU64(), live);
    EXPECT_EQ(reader.ReadU32(), 3u);
    reader.ReadU32();
    EXPECT_EQ(reader.ReadU32(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(reader.ReadU32(), static_cast<uint32_t>(KIND_NUMBER));
        reader.ReadF64();
    }
    EXPECT_EQ(reader.ReadU64(), bogus);
    EXPECT_EQ(reader.ReadU32(), 0u);  // unknown: no elements

    DebugTestPacket structs(8);
    structs.U32(3).U64(reinterpret_cast<uintptr_t>(object)).U64(bogus).U64(live);
    reply = DebugTestSend(structs);
    DebugPacketReader members(reply.data(), reply.size());
    EXPECT_EQ(members.ReadU32(), 3u);
    EXPECT_EQ(members.ReadU64(), reinterpret_cast<uintptr_t>(object));
    EXPECT_EQ(members.ReadU32(), 1u);
    EXPECT_EQ(members.ReadU32(), 0u);  // no members
    EXPECT_EQ(members.ReadU64(), bogus);
    EXPECT_EQ(members.ReadU32(), 0u);
    EXPECT_EQ(members.ReadU64(), live);
    EXPECT_EQ(members.ReadU32(), 0u);  // an array is no struct
    RValue_Free(&array);
}

TEST_F(DebugCommands, HostilePacketsGetTheirMarkersNeverAReadPastTheEnd) {
    // Counts far beyond the bytes that follow: only what arrived is answered.
    DebugTestPacket structures(13);
    structures.U32(0xFFFFFFFFu).U32(0).U32(3);
    std::vector<uint8_t> reply = DebugTestSend(structures);
    ASSERT_GE(reply.size(), 4u);
    EXPECT_EQ(reply[0], 0u);

    DebugTestPacket batch(19);
    batch.U32(0x7FFFFFFF).U32(15);
    reply = DebugTestSend(batch);
    DebugPacketReader reader(reply.data(), reply.size());
    EXPECT_EQ(reader.ReadU32(), 1u);
    EXPECT_EQ(reader.ReadU32(), 15u);
    EXPECT_EQ(reader.ReadU32(), 0xFFFFFFFFu);  // no picked instance

    // A condition longer than the packet: the breakpoint is not taken.
    DebugTestPacket breakpoints(9);
    breakpoints.U32(1).U64(0x1000).U32(1).U32(0xFFFFFF00u);
    DebugTestSend(breakpoints);

    // A string value whose length runs past the end is refused.
    DebugTestPacket set(17);
    set.U32(0).U32(0).U32(0).U32(0).U32(1).U32(1000);
    reply = DebugTestSend(set);
    ASSERT_EQ(reply.size(), 4u);
    EXPECT_EQ(reply[0], 0u);

    bool handled = true;
    DebugTestPacket unknown(99);
    EXPECT_TRUE(DebugTestSend(unknown, &handled).empty());
    EXPECT_FALSE(handled);
    std::vector<uint8_t> bad = DebugTestPacket(1).Bytes();
    bad[4] = 45;  // not a debugger packet
    std::vector<uint8_t> none;
    EXPECT_FALSE(ProcessDebugPacket(bad.data(), bad.size(), &none));
    EXPECT_FALSE(ProcessDebugPacket(bad.data(), 6, &none));
    EXPECT_TRUE(none.empty());
}

TEST_F(DebugCommands, StatusReportsAndEmptiesTheMessagesAndOutput) {
    Debug_QueueMessage(DEBUG_MESSAGE_OUTPUT, "%s", "hello");
    Debug_AppendOutput("printed\n");
    DebugTestPacket status(1);
    status.U32(77).U32(0);
    std::vector<uint8_t> reply = DebugTestSend(status);
    DebugPacketReader reader(reply.data(), reply.size());
    EXPECT_EQ(reader.ReadU32(), 0u);   // not paused
    EXPECT_EQ(reader.ReadU32(), 77u);  // the token comes back
    EXPECT_FALSE(reader.Failed());
    EXPECT_TRUE(Debug_Link().outputText.empty());
}

// ---- Breakpoints and steps through packets on a running program -----------------------------

std::vector<int32_t> g_DebugPausedAtLines;

void DebugTestRecordPause() { g_DebugPausedAtLines.push_back(VM_CurrentSourceLine()); }

struct DebugStepping : DebugCommands {
    void SetUp() override {
        entry = game.Code("stepped", R"(
> var a = 1;
  push.d 1
  pop.v.d local.a
> var b = 2;
  push.d 2
  pop.v.d local.b
> return a + b;
  pushloc.v local.a
  pushloc.v local.b
  add.v.v
  ret.v
)");
        game.Load();
        code = game.Entry(entry)->m_bytecode->code;
        g_DebugPausedAtLines.clear();
        VM_SetPauseLoop(DebugTestRecordPause);
    }
    void TearDown() override {
        VM_RemoveBreakpoints();
        VM_ClearBreakpoints();
        VM_SetPauseLoop(nullptr);
        VM_Debugger() = VMDebuggerState{};
        DebugCommands::TearDown();
    }
    std::string Run() {
        RValue result = game.Run(entry);
        std::string text = VMText(result);
        RValue_Free(&result);
        return text;
    }
    VMGame game;
    int32_t entry = 0;
    uint8_t* code = nullptr;
};

// The code is first prepared while the break word is in it: the preparation still sees the
// instruction the breakpoint replaced.
TEST_F(DebugStepping, BreakpointsSetByPacketPauseThereAndTheProgramStillComputes) {
    // Games with layers send a condition (here none) with each breakpoint.
    const bool conditions = g_GameData.header.version2;
    DebugTestPacket set(9);
    // The second line's push (offset 20), and an operand address that is refused.
    set.U32(2).U64(reinterpret_cast<uintptr_t>(code + 20)).U32(1);
    if (conditions) set.U32(0);
    set.U64(reinterpret_cast<uintptr_t>(code + 4)).U32(1);
    if (conditions) set.U32(0);
    DebugTestSend(set);
    EXPECT_NE(VM_FindBreakpoint(code + 20), nullptr);
    EXPECT_EQ(VM_FindBreakpoint(code + 4), nullptr);
    VM_ApplyBreakpoints();
    EXPECT_EQ(Run(), "real 3");
    EXPECT_EQ(g_DebugPausedAtLines, std::vector<int32_t>({2}));

    DebugTestPacket clear(9);
    clear.U32(1).U64(reinterpret_cast<uintptr_t>(code + 20)).U32(0);
    if (conditions) clear.U32(0);
    DebugTestSend(clear);
    EXPECT_EQ(VM_FindBreakpoint(code + 20), nullptr);
    EXPECT_EQ(Run(), "real 3");
    EXPECT_EQ(g_DebugPausedAtLines.size(), 1u);
}

TEST_F(DebugStepping, AStepIntoStopsAtTheFirstInstructionOfAnotherLine) {
    VM_Debugger().attached = true;
    DebugTestPacket step(6);
    step.U32(0);
    DebugTestSend(step);  // no code runs: the step starts from no line
    EXPECT_EQ(VM_Debugger().stepMode, 0);
    EXPECT_EQ(Run(), "real 3");
    // The first instruction is on a new line; the step ends there.
    EXPECT_EQ(g_DebugPausedAtLines, std::vector<int32_t>({1}));
    EXPECT_EQ(VM_Debugger().stepMode, -1);
}

}  // namespace

namespace {

std::vector<uint8_t> g_DebugStateReply;

void DebugTestStateAtPause() {
    Debug_Link().paused = true;
    DebugTestPacket state(11);
    state.U32(64);  // with the call stack
    g_DebugStateReply = DebugTestSend(state);
    Debug_Link().paused = false;
}

TEST(DebugState, APausedStateNamesTheRunningCodeAndTheCallerFrame) {
    VMGame game;
    const int32_t callee = game.Code("tsl_Script_inner", "push.d 4\nconv.d.v\nret.v");
    game.Script("inner", callee);
    const int32_t caller = game.Code("outer", "call.i inner 0\nret.v");
    game.Load();
    uint8_t* calleeCode = game.Entry(callee)->m_bytecode->code;
    uint8_t* callerCode = game.Entry(caller)->m_bytecode->code;
    ASSERT_TRUE(VM_AddBreakpoint(calleeCode, nullptr, 0));
    VM_ApplyBreakpoints();
    VM_SetPauseLoop(DebugTestStateAtPause);
    RValue result = game.Run(caller);
    EXPECT_EQ(VMText(result), "real 4");
    VM_RemoveBreakpoints();
    VM_ClearBreakpoints();
    VM_SetPauseLoop(nullptr);

    DebugPacketReader reader(g_DebugStateReply.data(), g_DebugStateReply.size());
    EXPECT_EQ(reader.ReadU32(), 1u);  // paused
    reader.ReadU32();
    reader.ReadU64();  // memory figures
    EXPECT_EQ(reader.ReadU64(), reinterpret_cast<uintptr_t>(calleeCode));
    EXPECT_EQ(reader.ReadU32(), 0u);  // at the breakpoint
    for (int i = 0; i < 2; ++i) {     // no self, no other
        EXPECT_EQ(reader.ReadU32(), 0xFFFFFFFFu);
        EXPECT_EQ(reader.ReadU32(), static_cast<uint32_t>(KIND_UNSET));
    }
    EXPECT_EQ(reader.ReadU32(), 0u);  // locals not asked for
    EXPECT_EQ(reader.ReadU32(), 0u);  // no instance record
    EXPECT_EQ(reader.ReadU32(), 0u);  // the callee's arguments
    EXPECT_EQ(reader.ReadU32(), 1u);  // one open call: the caller's frame
    EXPECT_EQ(reader.ReadU64(), reinterpret_cast<uintptr_t>(callerCode));
    EXPECT_FALSE(reader.Failed());
    Debug_ResetLink();
}

}  // namespace

namespace {

// A code block of the debugger: name, code from a listing, no names to resolve, the strings,
// and the offsets whose preceding word becomes a debugger-string push.
std::vector<uint8_t> DebugTestBlock(const std::string& listing, const std::vector<std::string>& strings = {},
                                    const std::vector<uint32_t>& stringPushes = {}, uint32_t codeSizeWord = 0) {
    datafile::GameDataDescription scratch;
    const std::vector<uint8_t> code = datafile::DataFile_Assemble(listing, scratch).bytecode;
    DebugPacketWriter writer;
    writer.WriteText("watch");
    writer.WriteU32(codeSizeWord != 0 ? codeSizeWord : static_cast<uint32_t>(code.size()));
    writer.WriteBytes(code.data(), code.size());
    writer.WriteU32(0);
    writer.WriteU32(0);
    writer.WriteU32(static_cast<uint32_t>(strings.size()));
    for (const std::string& text : strings) writer.WriteText(text.c_str());
    writer.WriteU32(static_cast<uint32_t>(stringPushes.size()));
    for (uint32_t offset : stringPushes) writer.WriteU32(offset);
    return writer.Bytes();
}

std::string DebugTestValueText(DebugPacketReader& reader) {
    const uint32_t kind = reader.ReadU32();
    if (kind == KIND_NUMBER) return "real " + std::to_string(static_cast<int>(reader.ReadF64()));
    if (kind == KIND_STRING) return "string " + reader.ReadString();
    return "kind " + std::to_string(kind);
}

TEST(DebugWatches, WatchesEvaluateAndAMalformedOneAnswersUnableToEvaluate) {
    VMGame game;
    game.Load();
    DebugTestPacket watches(10);
    watches.U32(4);
    const std::vector<std::vector<uint8_t>> blocks = {
        DebugTestBlock("push.d 2\nconv.d.v\npush.d 3\nconv.d.v\nadd.v.v\nret.v"),
        DebugTestBlock("push.i 0\nconv.s.v\nret.v", {"hello"}, {4}),
        DebugTestBlock("push.d 1\nconv.d.v\nret.v", {}, {40}),  // a patch outside the code
        DebugTestBlock("push.i 32000\nbreak.e -1\nconv.i.v\nret.v"),  // raises an error
    };
    for (size_t i = 0; i < blocks.size(); ++i) {
        watches.U32(static_cast<uint32_t>(10 + i));
        watches.Raw(blocks[i].data(), blocks[i].size());
    }
    std::vector<uint8_t> reply = DebugTestSend(watches);
    DebugPacketReader reader(reply.data(), reply.size());
    EXPECT_EQ(reader.ReadU32(), 4u);
    const char* expected[] = {"real 5", "string hello", "string Unable to evaluate", "string Unable to evaluate"};
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(reader.ReadU32(), 10 + i);
        EXPECT_EQ(DebugTestValueText(reader), expected[i]) << i;
    }
    EXPECT_FALSE(reader.Failed());

    // A block whose code size runs past the packet ends the list there.
    DebugTestPacket truncated(10);
    const std::vector<uint8_t> longBlock = DebugTestBlock("push.d 1\nconv.d.v\nret.v", {}, {}, 100000);
    truncated.U32(2).U32(1).Raw(longBlock.data(), longBlock.size());
    reply = DebugTestSend(truncated);
    DebugPacketReader cut(reply.data(), reply.size());
    EXPECT_EQ(cut.ReadU32(), 1u);
    EXPECT_EQ(cut.ReadU32(), 1u);
    EXPECT_EQ(DebugTestValueText(cut), "string Unable to evaluate");
}

std::vector<int32_t> g_DebugConditionPauses;
void DebugTestCountPause() { g_DebugConditionPauses.push_back(VM_CurrentSourceLine()); }

TEST(DebugWatches, AConditionBreaksOnlyAboveOneHalfAndNeverWhenItFails) {
    VMGame game;
    const int32_t entry = game.Code("guarded", "push.d 1\nconv.d.v\nret.v");
    game.Load();
    ASSERT_TRUE(g_GameData.header.version2);  // breakpoints carry conditions
    uint8_t* code = game.Entry(entry)->m_bytecode->code;
    VM_SetPauseLoop(DebugTestCountPause);
    const struct {
        const char* condition;
        size_t pauses;
    } cases[] = {
        {"push.d 0.5\nconv.d.v\nret.v", 0},
        {"push.d 0.51\nconv.d.v\nret.v", 1},
        {"push.i 32000\nbreak.e -1\nconv.i.v\nret.v", 0},
        {"push.v global.#999999\nret.v", 0},  // undefined: no number
    };
    for (const auto& entry_case : cases) {
        g_DebugConditionPauses.clear();
        const std::vector<uint8_t> condition = DebugTestBlock(entry_case.condition);
        DebugTestPacket set(9);
        set.U32(1).U64(reinterpret_cast<uintptr_t>(code)).U32(1).U32(static_cast<uint32_t>(condition.size()));
        set.Raw(condition.data(), condition.size());
        DebugTestSend(set);
        VM_ApplyBreakpoints();
        RValue result = game.Run(entry);
        EXPECT_EQ(VMText(result), "real 1") << entry_case.condition;
        EXPECT_EQ(g_DebugConditionPauses.size(), entry_case.pauses) << entry_case.condition;
        VM_RemoveBreakpoints();
        VM_ClearBreakpoints();
    }
    VM_SetPauseLoop(nullptr);
    VM_SetConditionRunner(nullptr);
    Debug_ResetLink();
}

}  // namespace

namespace {

// The game information: every section in order with its tag, the code named by index and by
// the address of its bytecode, and counts that match what follows (the reply is read to its
// last byte).
TEST(DebugGameInfo, SectionsNameTheCodeOfScriptsObjectsRoomsAndTimeLines) {
    VMGame game;
    const int32_t scriptCode = game.Code("tsl_Script_scr_move", "push.d 1\nret.v");
    const int32_t createCode = game.Code("tsl_oThing_Create_0", "push.d 2\npop.v.d self.speed_bonus\nexit.i");
    const int32_t roomCode = game.Code("tsl_RoomCC_rStart", "exit.i");
    const int32_t instanceCode = game.Code("tsl_RoomInst_7", "exit.i");
    const int32_t momentCode = game.Code("tsl_Timeline_tWave_5", "exit.i");
    game.Script("scr_move", scriptCode);
    datafile::ObjectDesc object;
    object.name = "oThing";
    object.solid = true;
    object.depth = -10;
    object.events.push_back({0, 0, createCode});
    game.game.objects.push_back(object);
    datafile::RoomDesc room;
    room.name = "rStart";
    room.creationCode = roomCode;
    datafile::RoomInstanceDesc placed;
    placed.id = 100007;
    placed.creationCode = instanceCode;
    room.instances.push_back(placed);
    room.instances.push_back(datafile::RoomInstanceDesc{});  // no creation code: not listed
    game.game.rooms.push_back(room);
    game.game.timeLines.push_back({std::string("tWave"), {{5, momentCode, false}}, false});
    Object_RegisterLoader();
    Room_RegisterLoader();
    TimeLine_RegisterLoader();
    game.Load();
    Variable_AddGlobalVariableName("score");
    // Every entry of a code index runs the same bytecode in the loaded file.
    const auto address = [](int32_t index) -> uint64_t {
        for (const CCode* code = Code_ListHead(); code != nullptr; code = code->m_next) {
            if (code->m_index == index && code->m_bytecode != nullptr) return reinterpret_cast<uintptr_t>(code->m_bytecode->code);
        }
        return 0;
    };

    DebugTestPacket packet(2);
    std::vector<uint8_t> reply = DebugTestSend(packet);
    DebugPacketReader reader(reply.data(), reply.size());
    EXPECT_EQ(reader.ReadU32(), 0x5645525Fu);
    EXPECT_EQ(reader.ReadU32(), 14u);
    EXPECT_EQ(reader.ReadU32(), 0u);

    EXPECT_EQ(reader.ReadU32(), 0x434F4445u);
    const uint32_t codeCount = reader.ReadU32();
    EXPECT_EQ(codeCount, static_cast<uint32_t>(Code_ListCount()));
    std::vector<std::string> codeNames;
    for (uint32_t i = 0; i < codeCount && !reader.Failed(); ++i) {
        reader.ReadU32();
        codeNames.push_back(reader.ReadString());
    }
    EXPECT_NE(std::find(codeNames.begin(), codeNames.end(), "tsl_RoomInst_7"), codeNames.end());

    EXPECT_EQ(reader.ReadU32(), 0x4F424A5Fu);
    const uint32_t objects = reader.ReadU32();
    ASSERT_EQ(objects, 2u);  // oThing and the internal object
    const std::vector<uint32_t> thing = {0, 1 | 2, 0xFFFFFFFFu, 0xFFFFFFFFu, static_cast<uint32_t>(-10), 0xFFFFFFFFu};
    for (uint32_t word : thing) EXPECT_EQ(reader.ReadU32(), word);
    EXPECT_EQ(reader.ReadString(), "oThing");
    EXPECT_EQ(reader.ReadU32(), 1u);  // one create handler
    EXPECT_EQ(reader.ReadU32(), 0u);
    EXPECT_EQ(reader.ReadU32(), static_cast<uint32_t>(createCode));
    EXPECT_EQ(reader.ReadU64(), address(createCode));
    EXPECT_EQ(reader.ReadString(), "tsl_oThing_Create_0");
    for (int type = 1; type < 15; ++type) EXPECT_EQ(reader.ReadU32(), 0u) << type;
    EXPECT_EQ(reader.ReadU32(), 1u);
    for (int word = 0; word < 5; ++word) reader.ReadU32();
    EXPECT_EQ(reader.ReadString().rfind("__QKInternalObject__", 0), 0u);
    for (int type = 0; type < 15; ++type) EXPECT_EQ(reader.ReadU32(), 0u) << type;

    EXPECT_EQ(reader.ReadU32(), 0x53435254u);
    EXPECT_EQ(reader.ReadU32(), 1u);
    EXPECT_EQ(reader.ReadU32(), static_cast<uint32_t>(scriptCode));
    EXPECT_EQ(reader.ReadU64(), address(scriptCode));
    EXPECT_EQ(reader.ReadU64(), address(scriptCode) + 16);  // push.d with its double, ret.v
    EXPECT_EQ(reader.ReadString(), "scr_move");

    EXPECT_EQ(reader.ReadU32(), 0x46554E43u);
    const uint32_t builtins = reader.ReadU32();
    EXPECT_EQ(builtins, static_cast<uint32_t>(Function_Count()));
    for (uint32_t i = 0; i < builtins && !reader.Failed(); ++i) reader.ReadString();
    const uint32_t globals = reader.ReadU32();
    ASSERT_GE(globals, 1u);
    for (uint32_t i = 1; i < globals; ++i) {
        reader.ReadS32();
        reader.ReadString();
    }
    EXPECT_EQ(reader.ReadS32(), 100000 + Variable_GlobalVariableCount() - 1);
    EXPECT_EQ(reader.ReadString(), "score");
    const uint32_t instanceNames = reader.ReadU32();
    std::vector<std::string> names;
    for (uint32_t i = 0; i < instanceNames && !reader.Failed(); ++i) names.push_back(reader.ReadString());
    EXPECT_NE(std::find(names.begin(), names.end(), "speed_bonus"), names.end());

    EXPECT_EQ(reader.ReadU32(), 0x43434F44u);
    EXPECT_EQ(reader.ReadU32(), 1u);
    EXPECT_EQ(reader.ReadString(), "rStart");
    EXPECT_EQ(reader.ReadU32(), static_cast<uint32_t>(roomCode));
    EXPECT_EQ(reader.ReadU64(), address(roomCode));
    EXPECT_EQ(reader.ReadU32(), 1u);
    EXPECT_EQ(reader.ReadU32(), static_cast<uint32_t>(instanceCode));
    EXPECT_EQ(reader.ReadU64(), address(instanceCode));
    EXPECT_EQ(reader.ReadString(), "tsl_RoomInst_7");
    EXPECT_EQ(reader.ReadU32(), 100007u);

    EXPECT_EQ(reader.ReadU32(), 0x544D4C4Eu);
    EXPECT_EQ(reader.ReadU32(), 1u);
    EXPECT_EQ(reader.ReadString(), "tWave");
    EXPECT_EQ(reader.ReadU32(), 1u);
    EXPECT_EQ(reader.ReadU32(), 5u);
    EXPECT_EQ(reader.ReadU32(), static_cast<uint32_t>(momentCode));
    EXPECT_EQ(reader.ReadU64(), address(momentCode));
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST(DebugBuffers, APageOfABufferAndTheMarkerForNone) {
    const int32_t handle = Buffer_Create(3000, BUFFER_FIXED, 1);
    ASSERT_GE(handle, 0);
    Buffer_Get(handle)->m_data[2048] = 0xAB;
    const struct {
        uint32_t page;
        uint32_t offset, length;
    } cases[] = {{0, 0, 1024}, {2, 2048, 952}, {9, 2048, 952}};  // past the end: the last kilobyte
    for (const auto& entry : cases) {
        DebugTestPacket packet(16);
        packet.U32(2).U32(static_cast<uint32_t>(handle)).U32(entry.page).U32(999).U32(0);
        std::vector<uint8_t> reply = DebugTestSend(packet);
        DebugPacketReader reader(reply.data(), reply.size());
        EXPECT_EQ(reader.ReadU32(), 2u);
        EXPECT_EQ(reader.ReadU32(), static_cast<uint32_t>(handle));
        EXPECT_EQ(reader.ReadU32(), 3000u);
        reader.ReadU32();
        reader.ReadU32();
        reader.ReadU32();
        EXPECT_EQ(reader.ReadU32(), entry.offset) << entry.page;
        EXPECT_EQ(reader.ReadU32(), entry.length) << entry.page;
        const uint8_t* bytes = nullptr;
        ASSERT_TRUE(reader.ReadBlock(entry.length, &bytes));
        if (entry.offset == 2048) {
            EXPECT_EQ(bytes[0], 0xAB);
        }
        EXPECT_EQ(reader.ReadU32(), 999u);
        EXPECT_EQ(reader.ReadU32(), 0xFFFFFFFFu);
        EXPECT_EQ(reader.Remaining(), 0u);
    }
    Buffer_Free(handle);
}

}  // namespace

#include "engine/Instance/Instance_TestSupport.h"
#include "engine/Run_Commands/Commands_TestSupport.h"
#include "Files/Debug/Debug_Remote.h"
#include "Files/IO/IO_Input.h"

namespace {

class DebugInstances : public cmdtest::Commands {
  protected:
    void TearDown() override {
        IO_OnMouseUp(1, 0, 0);
        Debug_PickInstance();  // the next test starts from a released button
        IO_Clear();
        Debug_ResetLink();
        Commands::TearDown();
        Sprite_Free();
    }
};

TEST_F(DebugInstances, AnInstanceRecordAndTheMarkerForAMissingId) {
    AddObject(0, "oThing");
    CInstance* instance = Create(0, 12.5f, -3.0f);
    ASSERT_NE(instance, nullptr);
    instance->m_alarms[11] = 7;
    DebugTestPacket packet(7);
    packet.U32(2).U32(static_cast<uint32_t>(instance->m_id)).U32(12345678);
    std::vector<uint8_t> reply = DebugTestSend(packet);
    DebugPacketReader reader(reply.data(), reply.size());
    EXPECT_EQ(reader.ReadU32(), 2u);
    EXPECT_EQ(reader.ReadU32(), static_cast<uint32_t>(instance->m_id));
    EXPECT_EQ(reader.ReadU32(), 1u);
    EXPECT_EQ(reader.ReadU32(), static_cast<uint32_t>(instance->m_id));
    EXPECT_EQ(reader.ReadU32(), 0u);  // object index
    const uint8_t* at = nullptr;
    ASSERT_TRUE(reader.ReadBlock(4, &at));
    float x;
    std::memcpy(&x, at, 4);
    EXPECT_EQ(x, 12.5f);
    // y, ten motion figures, sprite, alpha, angle, blend, image index, number, speed, scales.
    ASSERT_TRUE(reader.ReadBlock(4 * 19, &at));
    ASSERT_TRUE(reader.ReadBlock(4 * 11, &at));  // alarms 0 to 10
    EXPECT_EQ(reader.ReadU32(), 7u);             // alarm 11
    EXPECT_EQ(reader.ReadU32(), 0xFFFFFFFFu);    // no path
    // The rest of the record: 44 words and the layer in games with layers; then no variables.
    ASSERT_TRUE(reader.ReadBlock(4 * (44 + (g_GameData.header.version2 ? 1 : 0)), &at));
    EXPECT_EQ(reader.ReadU32(), 0u);
    EXPECT_EQ(reader.ReadU32(), 12345678u);
    EXPECT_EQ(reader.ReadU32(), 0u);  // no such instance
    EXPECT_EQ(reader.Remaining(), 0u);
}

// While paused, a press picks the first live instance under the pointer in the room's list
// order; a held button picks nothing new, and a press over nothing picks none.
TEST_F(DebugInstances, APressWhilePausedPicksTheFirstLiveInstanceUnderThePointer) {
    AddObject(0, "oThing")->m_spriteIndex = MakeSprite(10, 10, 0, 0)->m_index;
    CInstance* first = Create(0, 0, 0);
    CInstance* second = Create(0, 5, 5);
    Create(0, 100, 100);
    ASSERT_NE(second, nullptr);
    Debug_Link().paused = true;
    const auto pressAt = [](int x, int y) {
        IO_OnMouseUp(1, x, y);
        Debug_PickInstance();
        IO_OnMouseMove(x, y);
        IO_OnMouseDown(1, x, y);
        Debug_PickInstance();
        return Debug_Link().pickedInstance;
    };

    EXPECT_EQ(pressAt(7, 7), first->m_id);
    IO_OnMouseMove(101, 101);
    Debug_PickInstance();  // still held: no new pick
    EXPECT_EQ(Debug_Link().pickedInstance, first->m_id);
    EXPECT_EQ(pressAt(50, 50), -1);
    first->m_instanceFlags |= INSTANCE_FLAG_DESTROYED;
    EXPECT_EQ(pressAt(7, 7), second->m_id);

    DebugTestPacket packet(15);
    std::vector<uint8_t> reply = DebugTestSend(packet);
    ASSERT_EQ(reply.size(), 4u);
    uint32_t picked = 0;
    std::memcpy(&picked, reply.data(), 4);
    EXPECT_EQ(picked, static_cast<uint32_t>(second->m_id));
}

}  // namespace
