#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Support/Support_DataStructures.h"
#include "Files/Support/Support_DataStructures_List.h"
#include "Win32/Win32_Platform.h"
#include "engine/Files/Steam/Steam_ScriptedClient.h"
#include "support/Test_AsyncMaps.h"

namespace {

class SteamWorkshopTest : public storetest::StoreTest {
  protected:
    void TearDown() override {
        FileWhitelist_Reset();
        g_GameData.header.gameName.clear();
        Platform_ResetGamePaths();
        unsetenv("XDG_DATA_HOME");
        StoreTest::TearDown();
    }

    // The posted maps of one event type, in posting order.
    std::vector<int32_t> ReadyWorkshopMaps(const char* eventType) {
        std::vector<int32_t> maps;
        ForEachReadyEvent([&](int32_t event, int32_t map) {
            if (asynctest::MapText(map, "event_type") != eventType) return;
            EXPECT_EQ(event, 69);
            maps.push_back(map);
        });
        return maps;
    }

    static int64_t WorkshopInt64(int32_t map, const char* key) {
        const RValue* value = asynctest::MapEntry(map, key);
        EXPECT_TRUE(value != nullptr && RValue_KindOf(value) == KIND_INT64) << key;
        return value != nullptr ? value->i64 : 0;
    }
};

TEST_F(SteamWorkshopTest, AQueryListsTheResultsTheClientGivesOnlyWhenItSucceededWithSome) {
    const RValue& query = Call("steam_ugc_create_query_all", {0, 1, 3});
    ASSERT_EQ(RValue_KindOf(&query), KIND_INT64);
    EXPECT_EQ(m_client.calls.back(), "query all 480 3");

    SteamUGCDetails_t item{};
    item.publishedFileId = 0x123456789ull;
    item.result = 1;
    std::snprintf(item.title, sizeof(item.title), "Crypt");
    std::memset(item.url, 'u', sizeof(item.url));  // no terminator: read up to the field's end
    item.steamIdOwner = 0x0110000100000007ull;
    m_client.queryResults = {item};  // the second result the platform reports cannot be read

    struct {
        int32_t result;
        uint32_t count;
        bool ioFailure;
        double mapResult;
        bool listed;
    } cases[] = {{1, 2, false, 1, true},
                 {1, 0, false, 1, false},
                 {1, 2, true, 0, false},
                 {2, 2, false, 2, false}};
    for (const auto& c : cases) {
        const int32_t expectedId = Async_PeekNextId();
        EXPECT_EQ(Real("steam_ugc_send_query", {query}), expectedId);
        FireResult(m_client.callHandles.back(),
                   SteamUGCQueryCompleted_t{0x200000002ull, c.result, c.count, 9, true},
                   c.ioFailure);
        EXPECT_EQ(m_client.calls.back(), "release 8589934594");
    }

    const std::vector<int32_t> maps = ReadyWorkshopMaps("ugc_query");
    ASSERT_EQ(maps.size(), std::size(cases));
    for (size_t i = 0; i < maps.size(); ++i) {
        const int32_t map = maps[i];
        EXPECT_EQ(asynctest::MapReal(map, "result"), cases[i].mapResult) << i;
        EXPECT_EQ(asynctest::MapReal(map, "num_results"), cases[i].count) << i;
        EXPECT_EQ(asynctest::MapReal(map, "total_matching"), 9) << i;
        EXPECT_EQ(WorkshopInt64(map, "ugc_query_handle"), 0x200000002ll) << i;
        EXPECT_EQ(asynctest::MapReal(map, "cached_data"), 1) << i;
        EXPECT_EQ(asynctest::MapEntry(map, "results_list") != nullptr, cases[i].listed) << i;
    }

    DsMutexHold hold;
    CDS_List* list =
        DS_ListGetOrError(static_cast<int32_t>(asynctest::MapEntry(maps[0], "results_list")->real));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Size(), 1);
    const auto details = static_cast<int32_t>(list->Get(0)->real);
    EXPECT_EQ(WorkshopInt64(details, "published_file_id"), 0x123456789ll);
    EXPECT_EQ(WorkshopInt64(details, "steam_id_owner"), 0x0110000100000007ll);
    EXPECT_EQ(asynctest::MapText(details, "title"), "Crypt");
    EXPECT_EQ(asynctest::MapText(details, "url"), std::string(sizeof(item.url), 'u'));
    EXPECT_EQ(asynctest::MapReal(details, "account_id_owner"), 7);
}

TEST_F(SteamWorkshopTest, TagsComeOnlyFromStringsAndUpdateProgressNamesItsStatus) {
    RefDynamicArrayOfRValue* numbers = Array_New();
    Array_Resize(numbers, 2);
    RefDynamicArrayOfRValue* mixed = Array_New();
    Array_Resize(mixed, 3);
    RValue_SetString(Array_ElementAt(mixed, 0), "dungeon");
    RValue_SetString(Array_ElementAt(mixed, 2), "hard");
    EXPECT_EQ(Real("steam_ugc_set_item_tags", {Int64(5), ArrayValue(numbers)}), 0.0);
    EXPECT_TRUE(m_client.calls.empty());
    EXPECT_EQ(Real("steam_ugc_set_item_tags", {Int64(5), ArrayValue(mixed)}), 1.0);
    EXPECT_EQ(m_client.calls, std::vector<std::string>{"tags dungeon hard"});
    Array_DecRef(numbers);
    Array_DecRef(mixed);

    const int32_t map = static_cast<int32_t>(DS_MapCreateDirect());
    for (const auto& [status, name] : std::vector<std::pair<int32_t, std::string>>{
             {3, "UploadingContent"}, {9, "unknown"}, {-1, "unknown"}}) {
        m_client.updateStatus = status;
        EXPECT_EQ(Real("steam_ugc_get_item_update_progress", {Int64(5), map}), 1.0);
        EXPECT_EQ(asynctest::MapText(map, "status_string"), name) << status;
        EXPECT_EQ(asynctest::MapReal(map, "bytes_total"), 40) << status;
    }
    // Without its map index the call fills no map.
    DS_MapClearByBuiltin(map);
    EXPECT_EQ(Real("steam_ugc_get_item_update_progress", {Int64(5)}), 1.0);
    EXPECT_EQ(asynctest::MapEntry(map, "status_string"), nullptr);

    m_client.subscribed = {11, 12};
    EXPECT_EQ(Real("steam_ugc_get_subscribed_items", {-1}), 0.0);
}

TEST_F(SteamWorkshopTest, InstalledFoldersJoinTheReadWhitelistOnceWithLegacyItemsByTheirFolder) {
    const std::string items = m_folder.Path() + "/items";
    m_client.itemStates = {{42, 2 | 4}, {43, 4}};
    m_client.itemFolders = {{42, items + "/42/legacy.bin"}, {43, items + "/42/sub"}};
    const int32_t map = static_cast<int32_t>(DS_MapCreateDirect());
    EXPECT_EQ(Logged([&] {
                  EXPECT_EQ(Real("steam_ugc_get_item_install_info", {Int64(42), map}), 1.0);
              }),
              "Adding Workshop Item to whitelist: " + items + "/42\n");
    EXPECT_EQ(asynctest::MapReal(map, "legacy_item"), 1);
    EXPECT_EQ(asynctest::MapText(map, "folder"), items + "/42/legacy.bin");
    EXPECT_TRUE(FileWhitelist_HasFolderOf(FileWhitelistSide::Read, (items + "/42/x").c_str()));
    EXPECT_FALSE(FileWhitelist_HasFolderOf(FileWhitelistSide::Read, (items + "/4").c_str()));

    // Covered by the folder already listed: no second entry, no line.
    EXPECT_EQ(Logged([&] {
                  Fire(3405, ItemInstalled_t{480, 43});
              }),
              "SteamUGC - an item was installed (2b)\n");
    // Another app's item is not this game's.
    EXPECT_EQ(Logged([&] { Fire(3405, ItemInstalled_t{7, 43}); }), "");
    const std::vector<int32_t> installed = ReadyWorkshopMaps("ugc_item_installed");
    ASSERT_EQ(installed.size(), 1u);
    EXPECT_EQ(WorkshopInt64(installed[0], "published_file_id"), 43);

    // An item that is not installed clears the map and fills nothing.
    EXPECT_EQ(Real("steam_ugc_get_item_install_info", {Int64(44), map}), 0.0);
    EXPECT_EQ(asynctest::MapEntry(map, "folder"), nullptr);
}

TEST_F(SteamWorkshopTest, ContentDownloadsLandInTheSaveFolderOnly) {
    std::filesystem::create_directories(m_folder.File("data/WorkshopGame"));
    setenv("XDG_DATA_HOME", m_folder.File("data").c_str(), 1);
    g_GameData.header.gameName = "WorkshopGame";
    Platform_ResetGamePaths();
    const std::string saveFolder = LoadSave_SaveFolder();
    ASSERT_EQ(saveFolder, m_folder.File("data/WorkshopGame/"));

    Logged([&] { EXPECT_EQ(Real("steam_ugc_download", {Int64(9), "../../escape.bin"}), -1.0); });
    EXPECT_TRUE(m_client.calls.empty());
    const int32_t id = int(Real("steam_ugc_download", {Int64(9), "mods/a.bin"}));
    EXPECT_EQ(m_client.calls,
              std::vector<std::string>{"ugc download 9 " + saveFolder + "mods/a.bin"});
    RemoteStorageDownloadUGCResult_t done{1, 9, "a.bin"};
    FireResult(m_client.callHandles.back(), done);

    const std::vector<int32_t> maps = ReadyWorkshopMaps("ugc_download");
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(asynctest::MapReal(maps[0], "id"), id);
    EXPECT_EQ(asynctest::MapReal(maps[0], "result"), 1);
    EXPECT_EQ(asynctest::MapText(maps[0], "original_filename"), "a.bin");
    EXPECT_EQ(asynctest::MapText(maps[0], "dest_filename"), "mods/a.bin");
    EXPECT_EQ(WorkshopInt64(maps[0], "ugc_handle"), 9);
}

}  // namespace
