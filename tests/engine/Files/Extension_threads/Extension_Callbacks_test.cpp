// A library's RegisterCallbacks entry receives the engine's map entry points; what it posts
// from its own thread arrives at the next asynchronous pass, and bad handles and keys from that
// thread are refused.
#include <gtest/gtest.h>

#include <string>

#include "Files/Extension/Extension_DLL.h"
#include "engine/Files/Extension/Extension_TestLibrary.h"
#include "engine/Files/Code/Code_TestSupport.h"
#include "support/Test_AsyncMaps.h"

namespace {

class ExtensionCallbacksTest : public asynctest::EventWorld {
protected:
    void SetUp() override {
        EventWorld::SetUp();
        m_folders.PlaceLibrary("program/extcall.so");
        m_onEvent = [this](int32_t number, int32_t map) {
            m_number = number;
            m_n = asynctest::MapReal(map, "n");
            m_source = asynctest::MapText(map, "source");
        };
    }

    ExtensionTestFolders m_folders;
    int32_t m_number = -1;
    double m_n = 0.0;
    std::string m_source;
};

TEST_F(ExtensionCallbacksTest, AMapPostedFromALibraryThreadIsDeliveredAtTheNextPass) {
    ASSERT_GE(DLL_Define("extcall.so", "extcall_RegisterCallbacks", 0, 4, nullptr, false), 0);
    const int32_t post = DLL_Define("extcall.so", "extcall_post_from_thread", 0, 2, nullptr, false);
    ASSERT_GE(post, 0);
    RValue args[2] = {Number(17), Number(70)};
    RValue refused = Number(-1);
    DLL_Call(post, 2, args, &refused);
    EXPECT_EQ(refused.real, 0) << "a bad map handle, key or count was accepted";
    EXPECT_EQ(m_number, -1);  // nothing runs before the pass
    ASSERT_TRUE(PumpUntil([this] { return m_number != -1; }));
    EXPECT_EQ(m_number, 70);
    EXPECT_EQ(m_n, 17);
    EXPECT_EQ(m_source, "extcall");
}

}  // namespace
