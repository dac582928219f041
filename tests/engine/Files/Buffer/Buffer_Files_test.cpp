// Buffers saved to and loaded from the save and program folders, directly and in asynchronous
// groups whose completion arrives as one ev_async_save_load event.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_AsyncSaveLoad.h"
#include "Files/Buffer/Buffer_Manager.h"
#include "Files/IO/IO_AsyncRequests.h"
#include "engine/Files/Code/Code_TestSupport.h"
#include "engine/Files/Object/Object_TestSupport.h"
#include "support/Test_AsyncMaps.h"
#include "support/Test_GameFolders.h"

namespace {

// The event maps' fields of one delivered ev_async_save_load.
struct BufferFilesEvent {
    double id, status, error;
};

class BufferFiles : public objtest::World {
protected:
    void SetUp() override {
        World::SetUp();
        Buffer_RegisterBuiltins();
        CObjectTS* object = AddObject(0, "oSaver");
        AddHandler(object, EVENT_OTHER, ev_async_save_load, 1);
        Object_BuildEventLists();
        AddInstance(0);
        objtest::Behaviours()[1] = [this](CInstance*, CInstance*) {
            const int32_t map = Async_CurrentMap();
            m_events.push_back({asynctest::MapReal(map, "id"), asynctest::MapReal(map, "status"),
                                asynctest::MapReal(map, "error")});
        };
    }
    void TearDown() override {
        Async_FreeAll();
        Async_SetBufferRelease(nullptr);
        AsyncSaveLoad_Reset();
        Buffer_FreeAll();
        for (RValue& result : m_results) RValue_Free(&result);
        Function_FreeTable();
        World::TearDown();
    }

    // The builtin's result (released at the end of the test).
    RValue& Call(const char* name, std::vector<RValue> args) {
        const int32_t index = Function_FindBuiltin(name);
        EXPECT_GE(index, 0) << name;
        std::vector<RValue*> pointers;
        for (RValue& value : args) pointers.push_back(&value);
        RValue& result = m_results.emplace_back(Undefined());
        Builtin_Call(nullptr, nullptr, &result, static_cast<int32_t>(pointers.size()), index, pointers.data());
        return result;
    }
    double Real(const char* name, std::vector<RValue> args) {
        const RValue& result = Call(name, std::move(args));
        return RValue_KindOf(&result) == KIND_NUMBER ? result.real : std::nan("");
    }
    std::string Error(const char* name, std::vector<RValue> args) {
        return ErrorOf([&] { Call(name, std::move(args)); });
    }
    RValue Text(const char* text) { return m_values.String(text); }

    // A grow buffer holding the text's bytes.
    double BufferOf(const std::string& bytes) {
        const double handle = Real("buffer_create", {Number(0), Number(BUFFER_GROW), Number(1)});
        for (char c : bytes) Call("buffer_write", {Number(handle), Number(BUFFER_U8), Number(static_cast<uint8_t>(c))});
        return handle;
    }
    std::string BytesOf(double handle) {
        const IBuffer* buffer = Buffer_Get(static_cast<int32_t>(handle));
        return buffer != nullptr ? std::string(buffer->m_data, buffer->m_data + buffer->m_size) : "<none>";
    }

    TestGameFolders m_folders;
    TestValues m_values;
    std::deque<RValue> m_results;
    std::vector<BufferFilesEvent> m_events;
};

TEST_F(BufferFiles, SaveWritesTheUsedBytesAndLoadReadsThemBack) {
    const double source = BufferOf("hello");
    EXPECT_EQ(Real("buffer_save", {Number(source), Text("out/h.bin")}), 0);
    EXPECT_EQ(m_folders.ReadSave("out/h.bin"), "hello");  // the used bytes, not the grown size
    Call("buffer_save_ext", {Number(source), Text("part.bin"), Number(1), Number(3)});
    EXPECT_EQ(m_folders.ReadSave("part.bin"), "ell");
    const double empty = Real("buffer_create", {Number(8), Number(BUFFER_FIXED), Number(1)});
    Call("buffer_save", {Number(empty), Text("empty.bin")});
    EXPECT_TRUE(m_folders.InSave("empty.bin"));
    EXPECT_EQ(m_folders.ReadSave("empty.bin"), "");

    const double loaded = Real("buffer_load", {Text("out/h.bin")});
    ASSERT_GE(loaded, 0);
    EXPECT_EQ(BytesOf(loaded), "hello");
    Call("buffer_load_ext", {Number(loaded), Text("part.bin"), Number(3)});
    EXPECT_EQ(BytesOf(loaded), "helell");
    Call("buffer_load_partial", {Number(empty), Text("out/h.bin"), Number(3), Number(10), Number(6)});
    EXPECT_EQ(BytesOf(empty), std::string("\0\0\0\0\0\0lo", 8));
}

TEST_F(BufferFiles, LoadLooksInTheSaveFolderFirstAndRefusesWebAddresses) {
    m_folders.WriteProgram("both.txt", "program");
    m_folders.WriteProgram("only.txt", "from the program");
    m_folders.WriteSave("both.txt", "save");
    EXPECT_EQ(BytesOf(Real("buffer_load", {Text("both.txt")})), "save");
    EXPECT_EQ(BytesOf(Real("buffer_load", {Text("only.txt")})), "from the program");

    testing::internal::CaptureStdout();
    EXPECT_EQ(Real("buffer_load", {Text("missing.txt")}), -1);
    EXPECT_EQ(Real("buffer_load", {Text("http://example.invalid/x")}), -1);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("ERROR!!! :: Failed to open file: missing.txt for buffer_load()"), std::string::npos) << log;
    EXPECT_EQ(Buffer_CountUsed(), 2);
    Buffer_Standard buffer;
    EXPECT_FALSE(buffer.Load("https://example.invalid/both.txt", 0, -1, 0));
}

TEST_F(BufferFiles, SaveGroupWritesEveryFileIntoItsFolderAndDeliversOneEvent) {
    const double a = BufferOf("first");
    const double b = BufferOf("second");
    Call("buffer_async_group_begin", {Text("g")});
    EXPECT_EQ(Real("buffer_save_async", {Number(a), Text("a.sav"), Number(0), Number(5)}), -1);
    EXPECT_EQ(Real("buffer_save_async", {Number(b), Text("b.sav"), Number(0), Number(-1)}), -1);
    // The bytes were taken when asked for: later changes do not reach the file.
    Call("buffer_poke", {Number(a), Number(0), Number(BUFFER_U8), Number('F')});
    const double id = Real("buffer_async_group_end", {});
    ASSERT_GE(id, 0);
    EXPECT_FALSE(m_folders.InSave("g/a.sav"));  // nothing before the walk

    Async_ProcessRequests();
    EXPECT_EQ(m_folders.ReadSave("g/a.sav"), "first");
    EXPECT_EQ(m_folders.ReadSave("g/b.sav"), "second");
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].id, id);
    EXPECT_EQ(m_events[0].status, 1);
    EXPECT_EQ(m_events[0].error, 0);
}

TEST_F(BufferFiles, UngroupedSavesGoToTheDefaultFolderAndTakeOnlyBytesInsideTheBuffer) {
    const double source = BufferOf("abcdef");
    const double first = Real("buffer_save_async", {Number(source), Text("x.sav"), Number(4), Number(1000)});
    const double second = Real("buffer_save_async", {Number(source), Text("y.sav"), Number(-50), Number(2)});
    EXPECT_GE(first, 0);
    EXPECT_NE(first, second);
    Async_ProcessRequests();
    // The grow buffer holds 8 bytes by now: offset 4 on gives the 4 bytes up to its end.
    EXPECT_EQ(m_folders.ReadSave("default/x.sav"), std::string("ef\0\0", 4));
    EXPECT_EQ(m_folders.ReadSave("default/y.sav"), "ab");
    EXPECT_EQ(m_events.size(), 2u);
}

TEST_F(BufferFiles, LoadGroupsHoldTheirBuffersAndReadDefaultThenBareNames) {
    m_folders.WriteSave("default/d.txt", "in default");
    m_folders.WriteSave("bare.txt", "bare");
    const double target = Real("buffer_create", {Number(0), Number(BUFFER_GROW), Number(1)});
    const double other = Real("buffer_create", {Number(0), Number(BUFFER_GROW), Number(1)});
    const double id = Real("buffer_load_async", {Number(target), Text("d.txt"), Number(2), Number(-1)});
    Real("buffer_load_async", {Number(other), Text("bare.txt"), Number(0), Number(-1)});
    EXPECT_EQ(Error("buffer_delete", {Number(target)}), "Cannot delete buffer, it's in use by 1 others");

    Async_ProcessRequests();
    EXPECT_EQ(BytesOf(target), std::string("\0\0in default", 12));
    EXPECT_EQ(BytesOf(other), "bare");
    ASSERT_EQ(m_events.size(), 2u);
    EXPECT_EQ(m_events[1].id, id);  // the older request sits deeper in the list
    EXPECT_EQ(m_events[1].status, 1);
    EXPECT_EQ(Error("buffer_delete", {Number(target)}), "");

    // A file found nowhere turns the status to 0.
    Real("buffer_load_async", {Number(other), Text("nowhere.txt"), Number(0), Number(-1)});
    Async_ProcessRequests();
    EXPECT_EQ(m_events.back().status, 0);
}

TEST_F(BufferFiles, LoadGroupsMustNotMixProgramAndSaveFiles) {
    m_folders.WriteProgram("p1.txt", "1");
    m_folders.WriteProgram("p2.txt", "2");
    m_folders.WriteSave("s.txt", "3");
    const double buffer = Real("buffer_create", {Number(0), Number(BUFFER_GROW), Number(1)});
    Call("buffer_async_group_begin", {Text("bundle")});
    Call("buffer_load_async", {Number(buffer), Text("p1.txt"), Number(0), Number(-1)});
    Call("buffer_load_async", {Number(buffer), Text("p2.txt"), Number(1), Number(-1)});
    EXPECT_GE(Real("buffer_async_group_end", {}), 0);
    Async_ProcessRequests();
    EXPECT_EQ(BytesOf(buffer), "12");

    Call("buffer_async_group_begin", {Text("mixed")});
    Call("buffer_load_async", {Number(buffer), Text("p1.txt"), Number(0), Number(-1)});
    Call("buffer_load_async", {Number(buffer), Text("s.txt"), Number(0), Number(-1)});
    testing::internal::CaptureStdout();
    EXPECT_EQ(Error("buffer_async_group_end", {}), "Do not mix buffer loads from bundle and savedata in one group.");
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("LOAD: numFiles 2, numBundleFiles 1"), std::string::npos) << log;
    // The refused loads gave their references back.
    EXPECT_EQ(Buffer_Get(static_cast<int32_t>(buffer))->m_references, 0);
}

TEST_F(BufferFiles, GroupMisuseRaises) {
    const double buffer = BufferOf("x");
    EXPECT_EQ(Error("buffer_async_group_end", {}), "no matching buffer_group_begin");
    EXPECT_EQ(Error("buffer_async_group_begin", {Text("a/b")}),
              "Group name should not contain whitespace or slash characters.");
    Call("buffer_async_group_begin", {Text("g")});
    EXPECT_EQ(Error("buffer_async_group_begin", {Text("h")}), "only one buffer group at a time");
    Call("buffer_save_async", {Number(buffer), Text("a"), Number(0), Number(1)});
    EXPECT_EQ(Error("buffer_load_async", {Number(buffer), Text("b"), Number(0), Number(1)}),
              "mixing async save and loads in the same group");
    EXPECT_EQ(Buffer_Get(static_cast<int32_t>(buffer))->m_references, 0);
    EXPECT_EQ(Error("buffer_save_async", {Number(42), Text("a"), Number(0), Number(1)}), "Illegal Buffer Index 42");
    Call("buffer_async_group_end", {});
    Call("buffer_async_group_begin", {Text("g")});
    EXPECT_EQ(Error("buffer_async_group_end", {}), "no content in group to save");
}

TEST_F(BufferFiles, GroupOptions) {
    const struct {
        const char* option;
        RValue value;
        double result;
    } cases[] = {
        {"subtitle", Text("s"), 1}, {"slottitle", Text("t"), 1},  {"showdialog", Number(1), 1},
        {"savepadindex", Number(2), 0}, {"accountindex", Number(3), 0}, {"Subtitle", Text("s"), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Real("buffer_async_group_option", {Text(c.option), c.value}), c.result);

    // Only a folder inside the save folder joins the whitelist.
    const std::string outside = m_folders.Temp() + "/elsewhere";
    EXPECT_EQ(Real("buffer_async_group_option", {Text("temprloc"), Text(outside.c_str())}), 0);
    EXPECT_FALSE(FileWhitelist_HasFolderOf(FileWhitelistSide::Save, (outside + "/x").c_str()));
    const std::string inside = m_folders.Save() + "slots";
    Call("buffer_async_group_option", {Text("temprloc"), Text(inside.c_str())});
    EXPECT_TRUE(FileWhitelist_HasFolderOf(FileWhitelistSide::Save, (inside + "/x").c_str()));
}

}  // namespace
