#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "Files/Code/Code_Array.h"
#include "Files/Function/Function_Achievements.h"
#include "Files/Function/Function_ConsoleStubs.h"
#include "Files/Function/Function_Vantor.h"
#include "Files/Graphics/Graphics_AppSurface.h"
#include "Files/Graphics/Graphics_View.h"
#include "Files/IO/IO_Input.h"
#include "Files/Support/Support_DataStructures.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Files/Variable/Variable_BuiltinRegistry.h"
#include "Win32/Win32_OsServices.h"
#include "engine/Files/Function/Function_TestSupport.h"
#include "support/Test_GameFolders.h"

namespace {

class VantorBuiltinTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        m_countBefore = Function_Count();
        VantorFunctions_Register();
        Vantor_ResetState();
        IO_VirtualKeys_ClearAll();
        View_GUISettings() = GUISettings{};
    }
    void TearDown() override {
        OpenURL_SetOpener(nullptr);
        AchievementCache_Clear();
        BuiltinTest::TearDown();
    }

    // The routine and argument count a name was registered with by the platform group.
    QKBuiltinRoutine RoutineOf(const char* name, int32_t* argCount) {
        const int32_t index = Function_FindBuiltin(name);
        EXPECT_GE(index, m_countBefore) << name;
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine routine = nullptr;
        if (index < 0 || !Function_GetEntry(index, &entry, &routine, argCount)) return nullptr;
        return routine;
    }

    int32_t m_countBefore = 0;
};

TEST_F(VantorBuiltinTest, TheGroupRegistersItsNamesWithTheirCountsAndSharedRoutines) {
    EXPECT_EQ(Function_Count() - m_countBefore, 528);
    struct RowCase {
        const char* name;
        const char* sharesWith;  // null: checked alone
        int32_t argCount;
    };
    const RowCase cases[] = {
        {"os_get_config", "Vantor_GetConfig", 0},
        {"get_timer", "Vantor_GetTimer", 0},
        {"virtual_key_add", "Vantor_AddVirtualKey", 5},
        {"display_set_gui_maximize", "display_set_gui_maximise", 2},
        {"url_open_full", "Vantor_OpenURL_full", 3},
        {"device_mouse_check_button_released", "Vantor_MouseCheckButtonReleased", 2},
        {"achievement_post_score", "Vantor_PostScore", 2},
        {"Vantor_EnableAds", nullptr, 5},
        {"Vantor_DisableAds", nullptr, 0},
        {"analytics_event_ext", nullptr, -1},
        {"winphone_tile_cycle_images", nullptr, -1},
        {"window_has_focus", nullptr, 0},
        {"md5_file", nullptr, 1},
        {"clickable_add_ext", nullptr, 8},
    };
    for (const RowCase& c : cases) {
        int32_t count = 0;
        const QKBuiltinRoutine routine = RoutineOf(c.name, &count);
        EXPECT_EQ(count, c.argCount) << c.name;
        if (c.sharesWith == nullptr) continue;
        int32_t otherCount = 0;
        EXPECT_EQ(RoutineOf(c.sharesWith, &otherCount), routine) << c.name;
        EXPECT_EQ(otherCount, c.argCount) << c.sharesWith;
    }
    // The shell and push groups register apart from the platform group.
    EXPECT_EQ(Function_FindBuiltin("win8_search_enable"), -1);
    EXPECT_EQ(Function_FindBuiltin("push_local_notification"), -1);
}

TEST_F(VantorBuiltinTest, FixedAnswersAndSimpleQueries) {
    EXPECT_EQ(Real("code_is_compiled", {}), 1.0);
    EXPECT_EQ(Real("Vantor_GetDevice", {}), -1.0);
    EXPECT_EQ(Real("device_get_tilt_z", {}), 0.0);
    EXPECT_EQ(Real("os_lock_orientation", {1}), 0.0);
    EXPECT_EQ(Real("device_mouse_raw_x", {10}), 0.0);
    EXPECT_EQ(Real("device_mouse_raw_y", {-1}), 0.0);
    EXPECT_EQ(Text("url_get_domain", {"anything"}), "localhost");
    EXPECT_EQ(Text("openfeint_accept_challenge", {}), "");
    EXPECT_EQ(Text("os_get_language", {}), Platform_GetLanguage());
    EXPECT_EQ(Stub_ReturnZero(), 0.0);
    const double first = Real("get_timer", {});
    EXPECT_GE(Real("get_timer", {}), first);
    // The to-GUI forms leave the result unset for a device outside 0-9.
    EXPECT_EQ(RValue_KindOf(&Call("device_mouse_x_to_gui", {10})), KIND_UNDEFINED);
}

TEST_F(VantorBuiltinTest, Base64TextStopsAtTheFirstZeroByte) {
    EXPECT_EQ(Text("base64_encode", {"hello"}), "aGVsbG8=");
    EXPECT_EQ(Text("base64_encode", {""}), "");
    EXPECT_EQ(Text("base64_decode", {"aGVsbG8="}), "hello");
    EXPECT_EQ(Text("base64_decode", {"YQBi"}), "a");  // "a\0b"
    EXPECT_EQ(Text("base64_decode", {"!!"}), "");
}

TEST_F(VantorBuiltinTest, GuiSizeAndMaximise) {
    Call("display_set_gui_size", {320, 200});
    EXPECT_EQ(Real("display_get_gui_width", {}), 320.0);
    EXPECT_EQ(Real("display_get_gui_height", {}), 200.0);
    Call("display_set_gui_maximize", {2, 2});
    const GUISettings& gui = View_GUISettings();
    EXPECT_TRUE(gui.maximise);
    EXPECT_EQ(gui.maximiseScaleX, 2.0f);
    EXPECT_EQ(gui.maximiseOffsetX, 2147483648.0);
    EXPECT_EQ(gui.maximiseOffsetY, 2147483648.0);
    EXPECT_EQ(gui.width, -1);
    Call("display_set_gui_maximise", {1, 3, 10, 20});
    EXPECT_EQ(gui.maximiseScaleY, 3.0f);
    EXPECT_EQ(gui.maximiseOffsetY, 20.0);
}

TEST_F(VantorBuiltinTest, ApplicationSurfaceSwitches) {
    AppSurface_Switches() = AppSurfaceSwitches{};
    AppSurface_Switches().width = 320;
    AppSurface_Switches().height = 200;
    EXPECT_EQ(Real("application_surface_is_enabled", {}), 1.0);
    Call("application_surface_enable", {0.4});
    EXPECT_EQ(Real("application_surface_is_enabled", {}), 0.0);
    AppSurface_Switches().width = 640;  // the screen's size while it is off
    Call("application_surface_enable", {1});
    EXPECT_EQ(AppSurface_Switches().requestedWidth, 320);
    EXPECT_EQ(AppSurface_Switches().requestedHeight, 200);
    Call("application_surface_draw_enable", {0});
    EXPECT_FALSE(AppSurface_Switches().drawEnabled);
    AppSurface_Switches() = AppSurfaceSwitches{};
    Call("tsl_release_mode", {1});
    EXPECT_FALSE(Vantor_State().debugChecks);
    const RValue& corners = Call("application_get_position", {});
    EXPECT_EQ(RValue_KindOf(&corners), KIND_ARRAY);
}

TEST_F(VantorBuiltinTest, VirtualKeysFillTheTableAndCheckTheirHandles) {
    for (int i = 1; i <= kIOVirtualKeyCount; ++i) {
        ASSERT_EQ(Real("virtual_key_add", {i, 10, 20, 30, 65}), i);
    }
    EXPECT_EQ(Real("virtual_key_add", {0, 0, 1, 1, 65}), -1.0);
    const VirtualKey* key = IO_VirtualKey_At(2);
    EXPECT_EQ(key->right, 3 + 20);
    EXPECT_EQ(key->bottom, 10 + 30);
    EXPECT_EQ(key->flags, kVirtualKeyActive);
    Call("virtual_key_show", {3});
    EXPECT_EQ(key->flags, kVirtualKeyActive | kVirtualKeyShown);
    Call("virtual_key_hide", {3});
    EXPECT_EQ(key->flags, kVirtualKeyActive);
    Call("virtual_key_delete", {3});
    EXPECT_EQ(Real("virtual_key_add", {0, 0, 1, 1, 65}), 3.0);
    for (double handle : {0.0, 129.0, -1.0}) {
        EXPECT_EQ(Error("virtual_key_delete", {handle}), "Illegal virtual key handle") << handle;
        EXPECT_EQ(Error("virtual_key_show", {handle}), "Illegal virtual key handle") << handle;
    }
}

TEST_F(VantorBuiltinTest, PauseAnswersForExactlyOneFrame) {
    PauseEvent_Register();
    EXPECT_EQ(Real("os_is_paused", {}), 0.0);
    testing::internal::CaptureStdout();
    VantorFunctions_Tick();
    EXPECT_EQ(Real("os_is_paused", {}), 1.0);
    VantorFunctions_Tick();
    EXPECT_EQ(Real("os_is_paused", {}), 0.0);
    VantorFunctions_Tick();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Pause event has been registered for this frame\n"), std::string::npos);
    EXPECT_NE(log.find("Pause event has been unregistered\n"), std::string::npos);
}

TEST_F(VantorBuiltinTest, MachineInformationMap) {
    const double index = Real("os_get_info", {});
    DsMutexHold hold;
    CDS_Map* map = DS_MapGetById(static_cast<int32_t>(index));
    ASSERT_NE(map, nullptr);
    TestValues keys;
    for (const char* key : {"video_adapter_description", "video_adapter_vendorid", "video_adapter_sharedsystemmemory",
                            "video_d3d11_device", "video_d3d11_swapchain", "udid", "is64bit"}) {
        const RValue name = keys.String(key);
        EXPECT_TRUE(map->Exists(&name)) << key;
    }
    const RValue udid = keys.String("udid");
    EXPECT_EQ(std::string(RValue_GetCStringOrEmpty(&map->Find(&udid)->value)), Platform_GetMachineGuid());
    DS_MapDestroyById(static_cast<int32_t>(index));
}

TEST(PlatformVariables, ReadOnlyAnswersOfThisPlatform) {
    BuiltinVar_InitTable();
    PlatformVariables_Register();
    struct VariableCase {
        const char* name;
        double value;
    };
    for (const VariableCase& c : {VariableCase{"os_type", 0}, {"os_device", -1}, {"os_browser", -1},
                                  {"browser_width", 640}, {"browser_height", 480},
                                  {"os_version", Platform_GetOSVersion()}}) {
        const int32_t index = BuiltinVar_Find(c.name);
        ASSERT_GE(index, 0) << c.name;
        RValue value{};
        ASSERT_TRUE(BuiltinVar_Get(nullptr, index, 0, &value)) << c.name;
        EXPECT_EQ(value.real, c.value) << c.name;
        EXPECT_FALSE(BuiltinVar_CanSet(index)) << c.name;
    }
    BuiltinVar_FreeAll();
}

// A launcher that records the address it was given, and a game with its folders.
class UrlOpenTest : public VantorBuiltinTest {
protected:
    void SetUp() override {
        VantorBuiltinTest::SetUp();
        m_record = m_folders.Temp() + "/opened.txt";
        const std::string opener = m_folders.Temp() + "/opener.sh";
        TestGameFolders::Write(opener, "#!/bin/sh\nprintf '%s' \"$1\" > \"" + m_record + ".tmp\"\nmv \"" +
                                           m_record + ".tmp\" \"" + m_record + "\"\n");
        chmod(opener.c_str(), 0700);
        OpenURL_SetOpener(opener.c_str());
    }

    std::string Opened() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Test_ReadFile(m_record).empty() && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return Test_ReadFile(m_record);
    }

    TestGameFolders m_folders;
    std::string m_record;
};

TEST_F(UrlOpenTest, ArgumentAndSchemeErrors) {
    const std::string missing =
        "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or included file.";
    EXPECT_EQ(Error("url_open", {"nothing-here.html"}), missing);
    EXPECT_EQ(Error("url_open", {"c:nothing.html"}), missing);
    EXPECT_EQ(Error("url_open", {"FiLe:/etc/passwd"}), "file URI protocol not support.");
    EXPECT_EQ(Error("url_open", {1}), "Illegal argument type");
    EXPECT_EQ(Error("url_open", {"a", "b"}), "Illegal argument count");
    EXPECT_EQ(Error("url_open_ext", {"file:///x", "_blank"}), "file URI protocol not support.");
}

TEST_F(UrlOpenTest, AWebAddressIsLaunchedUnchanged) {
    EXPECT_EQ(Real("url_open", {"https://example.com/a?b=c"}), 0.0);
    EXPECT_EQ(Opened(), "https://example.com/a?b=c");
}

TEST_F(UrlOpenTest, AFileInTheSaveFolderOpensByItsFullPath) {
    m_folders.WriteSave("page.html", "<p>");
    m_folders.WriteProgram("page.html", "<p>");
    EXPECT_EQ(Real("url_open", {"page.html"}), 0.0);
    EXPECT_EQ(Opened(), "file:/" + m_folders.Save() + "page.html");
}

}  // namespace
