#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Files/Steam/Steam_ScriptedClient.h"
#include "support/Test_AsyncMaps.h"

namespace {

class SteamServicesTest : public storetest::StoreTest {};

TEST_F(SteamServicesTest, CloudFileReadsEndAtTheFirstZeroAndRefuseShortOrMissingFiles) {
    m_client.files["save"] = std::string("abc\0def", 7);
    m_client.files["empty"] = "";
    EXPECT_EQ(Text("steam_file_read", {"save"}), "abc");
    EXPECT_EQ(Logged([&] { EXPECT_EQ(Text("steam_file_read", {"missing"}), ""); }),
              "File read failed: file does not exist\n");
    EXPECT_EQ(Logged([&] { EXPECT_EQ(Text("steam_file_read", {"empty"}), ""); }), "");
    m_client.readShortBy = 1;
    EXPECT_EQ(Text("steam_file_read", {"save"}), "");
}

TEST_F(SteamServicesTest, CloudFileWritesClampTheLengthToTheText) {
    const struct {
        double length;
        const char* stored;
    } cases[] = {{3, "hel"}, {1000, "hello"}, {-5, ""}};
    for (const auto& c : cases) {
        m_client.calls.clear();
        EXPECT_EQ(Real("steam_file_write", {"f", "hello", c.length}), 1.0);
        EXPECT_EQ(m_client.files["f"], c.stored) << c.length;
        EXPECT_EQ(
            m_client.calls,
            (std::vector<std::string>{
                "forget f", "write f " + std::to_string(std::strlen(c.stored)), "sync f -1"}));
    }
    EXPECT_EQ(Real("steam_get_quota_total", {}), 1000.0);
    EXPECT_EQ(Real("steam_get_quota_free", {}), 250.0);
    EXPECT_EQ(Real("steam_is_cloud_enabled_for_app", {}), 0.0);
}

TEST_F(SteamServicesTest, OverlayTableAndScreenshotAndOverlayFlags) {
    const struct {
        double index;
        double result;
        const char* opened;  // null: nothing opened
    } cases[] = {{0, 1, "overlay Friends"},
                 {5, 1, "overlay Achievements"},
                 {6, 0, nullptr},
                 {-1, 0, nullptr}};
    for (const auto& c : cases) {
        m_client.calls.clear();
        EXPECT_EQ(Real("steam_activate_overlay", {c.index}), c.result) << c.index;
        const std::vector<std::string> opened =
            c.opened != nullptr ? std::vector<std::string>{c.opened} : std::vector<std::string>{};
        EXPECT_EQ(m_client.calls, opened) << c.index;
    }

    Fire(2302, ScreenshotRequested_t{});
    Fire(2302, ScreenshotRequested_t{});
    EXPECT_EQ(Real("steam_is_screenshot_requested", {}), 1.0);
    EXPECT_EQ(Real("steam_is_screenshot_requested", {}), 0.0);

    EXPECT_EQ(Logged([&] { Fire(331, GameOverlayActivated_t{1}); }), "Steam overlay now active\n");
    EXPECT_EQ(Real("steam_is_overlay_activated", {}), 1.0);
    EXPECT_EQ(Logged([&] { Fire(331, GameOverlayActivated_t{0}); }),
              "Steam overlay now inactive\n");
    EXPECT_EQ(Real("steam_is_overlay_activated", {}), 0.0);
}

TEST_F(SteamServicesTest, IdentityAndLanguages) {
    EXPECT_EQ(Real("steam_get_user_account_id", {}), 4294967295.0);
    const RValue& id = Call("steam_get_user_steam_id", {});
    ASSERT_EQ(RValue_KindOf(&id), KIND_INT64);
    EXPECT_EQ(static_cast<uint64_t>(id.i64), m_client.steamId);
    EXPECT_EQ(Text("steam_get_persona_name", {}), "Ada");
    EXPECT_EQ(Real("steam_get_app_id", {}), 480.0);
    EXPECT_EQ(Text("steam_current_game_language", {}), "english");
    EXPECT_EQ(Text("steam_current_game_language", {"ignored"}), "english");
    EXPECT_EQ(Real("steam_send_screenshot", {"nowhere.png", 4, 4}), -1.0);
}

TEST_F(SteamServicesTest, StatisticsWaitForTheirDeliveryAndAPendingStoreIsRetriedEachFrame) {
    EXPECT_EQ(Real("steam_set_achievement", {"WIN"}), 0.0);
    EXPECT_EQ(Real("steam_get_stat_int", {"runs"}), 0.0);
    EXPECT_EQ(Real("steam_stats_ready", {}), 0.0);
    // Another game's statistics (high word set) are not this game's.
    EXPECT_EQ(Logged([&] { Fire(1101, UserStatsReceived_t{(1ull << 32) | 480u, 1}); }), "");
    EXPECT_EQ(Real("steam_stats_ready", {}), 0.0);
    EXPECT_EQ(Logged([&] {
                  Fire(1101, UserStatsReceived_t{480u, 1});
              }),
              "Received stats and achievements from Steam\n");
    EXPECT_EQ(Real("steam_stats_ready", {}), 1.0);
    EXPECT_EQ(Real("steam_get_stat_int", {"runs"}), 12.0);
    EXPECT_EQ(Real("steam_get_stat_avg_rate", {"rate"}), 2.5);

    EXPECT_EQ(m_client.calls, std::vector<std::string>{});  // nothing reached the platform before
    EXPECT_EQ(Real("steam_set_achievement", {"WIN"}), 1.0);
    EXPECT_EQ(Logged([] { Steam_Tick(); }), "StoreStats called\n");
    EXPECT_EQ(Logged([] { Steam_Tick(); }), "StoreStats called\n");
    m_client.storeAccepts = true;
    Steam_Tick();
    EXPECT_EQ(Logged([] { Steam_Tick(); }), "");
    EXPECT_EQ(m_client.calls, (std::vector<std::string>{"achieve WIN", "store", "store", "store"}));
    EXPECT_EQ(Logged([&] {
                  Fire(1102, UserStatsStored_t{480u, 8});
              }),
              "StoreStats - some failed to validate\n");
}

TEST_F(SteamServicesTest, APersonaNameRequestPostsItsMapOnlyWhenTheNameIsKnown) {
    const double fetching = Real("steam_get_user_persona_name", {7});
    const double known = Real("steam_get_user_persona_name", {5});
    EXPECT_EQ(known, fetching + 1);
    EXPECT_GT(Async_PeekNextId(), known);
    std::vector<std::string> posted;
    for (int32_t map = 0; map < 64; ++map) {
        if (asynctest::MapText(map, "event_type") != "user_persona_name") continue;
        const RValue* steamId = asynctest::MapEntry(map, "steamid");
        ASSERT_NE(steamId, nullptr);
        EXPECT_EQ(RValue_KindOf(steamId), KIND_INT64);
        posted.push_back(std::to_string(int(asynctest::MapReal(map, "id"))) + " " +
                         asynctest::MapText(map, "persona_name") + " " +
                         std::to_string(steamId->i64));
    }
    EXPECT_EQ(posted, std::vector<std::string>{std::to_string(int(known)) + " Bob 5"});
}

}  // namespace
