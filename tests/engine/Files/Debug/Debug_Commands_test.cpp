// The debugger's packets fed to ProcessDebugPacket: data-structure pages, arrays and structs
// by address, breakpoints, steps, and hostile packets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/VM_Break.h"
#include "Files/Debug/Debug_Commands.h"
#include "Files/Debug/Debug_Messages.h"
#include "Files/Debug/Debug_Packet.h"
#include "Files/IO/IO_GameData.h"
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
