#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Support/Support_Base64.h"
#include "engine/Files/Steam/Steam_ScriptedClient.h"
#include "support/Test_AsyncMaps.h"

namespace {

constexpr uint64_t kLeaderboardTestBoard = 55;

std::vector<std::string> LeaderboardSorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

class SteamLeaderboardTest : public storetest::StoreTest {
  protected:
    void TearDown() override {
        Buffer_FreeAll();
        StoreTest::TearDown();
    }

    // A buffer whose bytes are 1, 2, 3, ... with its position at the given byte.
    int32_t LeaderboardBuffer(int32_t position) {
        const int32_t handle = Buffer_Create(512, BUFFER_GROW, 1);
        IBuffer* buffer = Buffer_Get(handle);
        for (int32_t i = 0; i < 512; ++i) buffer->m_data[i] = static_cast<uint8_t>(i + 1);
        buffer->m_position = position;
        return handle;
    }

    // Looks the board up through a create and answers it as found.
    void FindLeaderboardBoard(const char* name) {
        m_client.boardNames[kLeaderboardTestBoard] = name;
        ASSERT_EQ(Real("steam_create_leaderboard", {name, 1, 0}), 1.0);
        ASSERT_EQ(m_client.calls.back(), std::string("create ") + name + " 1 0");
        Logged([&] {
            FireResult(m_client.callHandles.back(),
                       LeaderboardFindResult_t{kLeaderboardTestBoard, 1});
        });
    }

    // "event_type id status lb_name num_entries" of every ready leaderboard download, with its
    // entries text kept by id.
    std::vector<std::string> ReadyDownloads() {
        std::vector<std::string> lines;
        ForEachReadyEvent([&](int32_t event, int32_t map) {
            if (asynctest::MapText(map, "event_type") != "leaderboard_download") return;
            EXPECT_EQ(event, 69);
            const int32_t id = static_cast<int32_t>(asynctest::MapReal(map, "id"));
            const RValue* name = asynctest::MapEntry(map, "lb_name");
            const std::string nameText = RValue_KindOf(name) == KIND_STRING
                                             ? RValue_GetCStringOrEmpty(name)
                                             : std::to_string(int(name->real));
            lines.push_back(
                std::to_string(id) + " " + std::to_string(int(asynctest::MapReal(map, "status"))) +
                " " + nameText + " " + std::to_string(int(asynctest::MapReal(map, "num_entries"))));
            const RValue* entries = asynctest::MapEntry(map, "entries");
            m_entries[id] = RValue_KindOf(entries) == KIND_STRING
                                ? RValue_GetCStringOrEmpty(entries)
                                : std::to_string(int(entries->real));
        });
        return lines;
    }

    std::map<int32_t, std::string> m_entries;
};

TEST_F(SteamLeaderboardTest, DownloadsForANewBoardShareOneLookupAndAreSentNewestFirst) {
    m_client.boardNames[kLeaderboardTestBoard] = "board";
    const int32_t first = int(Real("steam_download_scores", {"board", 1, 10}));
    const int32_t second = int(Real("steam_download_scores_around_user", {"board", -2, 2}));
    EXPECT_EQ(m_client.calls, std::vector<std::string>{"find board"});

    // An I/O failure repeats the lookup, as often as it happens.
    EXPECT_EQ(Logged([&] {
                  FireResult(m_client.callHandles[0], LeaderboardFindResult_t{0, 0}, true);
              }),
              "IO Error finding leaderboard \"board\" - retrying\n");
    ASSERT_EQ(m_client.calls, (std::vector<std::string>{"find board", "find board"}));

    EXPECT_EQ(
        Logged([&] {
            FireResult(m_client.callHandles[1], LeaderboardFindResult_t{kLeaderboardTestBoard, 1});
        }),
        "found leaderboard: board\n"
        "Sending queued LB get: board, " +
            std::to_string(second) +
            ", 1, -2, 2 \n"
            "Sending queued LB get: board, " +
            std::to_string(first) + ", 0, 1, 10 \n");
    // A found board is asked at once.
    Real("steam_download_friends_scores", {"board"});
    EXPECT_EQ(m_client.calls,
              (std::vector<std::string>{"find board", "find board", "download board 1 -2 2",
                                        "download board 0 1 10", "download board 2 0 0"}));

    // An I/O failure of a download completes it with status -1.
    m_client.entries = {{1, 5, 1, {}}};
    Logged([&] {
        FireResult(m_client.callHandles[2], LeaderboardScoresDownloaded_t{55, 900, 1}, true);
        FireResult(m_client.callHandles[3], LeaderboardScoresDownloaded_t{55, 900, 1});
    });
    EXPECT_EQ(LeaderboardSorted(ReadyDownloads()),
              LeaderboardSorted(
                  {std::to_string(first) + " 0 board 1", std::to_string(second) + " -1 0 0"}));
}

TEST_F(SteamLeaderboardTest, ABoardThatDoesNotExistCompletesItsGetsWithStatusMinusOne) {
    m_client.boardNames[kLeaderboardTestBoard] = "nope";
    const int32_t id = int(Real("steam_download_scores", {"nope", 0, 5}));
    EXPECT_EQ(Real("steam_upload_score", {"nope", 7}), 1.0);
    EXPECT_EQ(Logged([&] {
                  FireResult(m_client.callHandles[0], LeaderboardFindResult_t{0, 0});
              }),
              "Failed to find leaderboard \"nope\"\n");
    EXPECT_EQ(ReadyDownloads(), std::vector<std::string>{std::to_string(id) + " -1 0 0"});
    EXPECT_EQ(m_entries[id], "0");
    int32_t uploads = 0;
    ForEachReadyEvent([&](int32_t, int32_t map) {
        uploads += asynctest::MapText(map, "event_type") == "leaderboard_upload";
    });
    EXPECT_EQ(uploads, 0);
    // The failed name left the table, so it is looked up again.
    Real("steam_download_scores", {"nope", 0, 5});
    EXPECT_EQ(m_client.calls, (std::vector<std::string>{"find nope", "find nope"}));
}

TEST_F(SteamLeaderboardTest, NamesTakePartOnTheirFirst128BytesAndStayTerminated) {
    const std::string stem(128, 'a');
    m_client.boardNames[kLeaderboardTestBoard] = stem + std::string(72, 'b');  // no end in 128
    const int32_t id = int(Real("steam_download_scores", {stem + "X", 0, 1}));
    Real("steam_upload_score", {stem + "Y", 3});
    EXPECT_EQ(m_client.calls, std::vector<std::string>{"find " + stem});
    EXPECT_EQ(
        Logged([&] {
            FireResult(m_client.callHandles[0], LeaderboardFindResult_t{kLeaderboardTestBoard, 1});
        }),
        "found leaderboard: " + stem + "\nSending queued LB post: " + stem +
            ", 3 \nSending queued LB get: " + stem + ", " + std::to_string(id) + ", 0, 0, 1 \n");
    m_client.entries = {};
    Logged([&] {
        FireResult(m_client.callHandles.back(),
                   LeaderboardScoresDownloaded_t{kLeaderboardTestBoard, 900, 0});
    });
    EXPECT_EQ(ReadyDownloads(), std::vector<std::string>{std::to_string(id) + " 0 " + stem + " 0"});
}

TEST_F(SteamLeaderboardTest, PostIdsCountLoggedOnPostsAndDetailsAreTheBufferUpToItsPosition) {
    FindLeaderboardBoard("runs");
    const int32_t buffer250 = LeaderboardBuffer(250);
    EXPECT_EQ(Real("steam_upload_score_buffer", {"runs", 12.9, buffer250}), 1.0);
    EXPECT_EQ(m_client.calls.back(), "upload runs 1 12 63");
    ASSERT_EQ(m_client.uploadedDetails.size(), 63u);
    EXPECT_EQ(static_cast<uint32_t>(m_client.uploadedDetails[0]), 0x04030201u);
    EXPECT_EQ(static_cast<uint32_t>(m_client.uploadedDetails[62]), 0x0000FAF9u);
    const uint64_t firstPost = m_client.callHandles.back();

    m_client.loggedOn = false;
    EXPECT_EQ(Logged([&] {
                  EXPECT_EQ(Real("steam_upload_score", {"runs", 1}), -1.0);
              }),
              "Upload score failed: must be logged on\n");
    m_client.loggedOn = true;

    const int32_t buffer300 = LeaderboardBuffer(300);
    EXPECT_EQ(
        Logged([&] {
            EXPECT_EQ(Real("steam_upload_score_buffer_ext", {"runs", -3.7, buffer300, 1}), 2.0);
        }),
        "steam_upload_score_buffer: requested upload of 300 bytes was truncated to max of "
        "256 bytes\n");
    EXPECT_EQ(m_client.calls.back(), "upload runs 2 -3 64");
    for (const double missing : {-1.0, 99.0}) {
        Real("steam_upload_score_buffer", {"runs", 4, missing});
        EXPECT_EQ(m_client.calls.back(), "upload runs 1 4 0") << missing;
    }

    EXPECT_EQ(
        Logged([&] {
            FireResult(firstPost, LeaderboardScoreUploaded_t{1, kLeaderboardTestBoard, 12, 1});
        }),
        "uploaded score 12 to lb runs - score was updated\n");
    std::vector<std::string> posted;
    ForEachReadyEvent([&](int32_t, int32_t map) {
        if (asynctest::MapText(map, "event_type") != "leaderboard_upload") return;
        posted.push_back(asynctest::MapText(map, "lb_name") + " " +
                         std::to_string(int(asynctest::MapReal(map, "success"))) +
                         std::to_string(int(asynctest::MapReal(map, "updated"))) + " " +
                         std::to_string(int(asynctest::MapReal(map, "post_id"))) + " " +
                         std::to_string(int(asynctest::MapReal(map, "score"))));
    });
    EXPECT_EQ(posted, std::vector<std::string>{"runs 11 1 12"});
}

TEST_F(SteamLeaderboardTest, TheEntriesTextEscapesNamesAndCarriesDetailsAsBase64) {
    FindLeaderboardBoard("runs");
    Real("steam_upload_score_buffer", {"runs", 12, LeaderboardBuffer(250)});
    m_client.personaNames = {{1, "Q\"u\\o\x01t"}, {2, "Plain"}};
    m_client.entries = {{1, 12, 1, m_client.uploadedDetails}, {2, -3, 2, {}}};
    const int32_t id = int(Real("steam_download_scores", {"runs", 1, 2}));
    EXPECT_EQ(Logged([&] {
                  FireResult(m_client.callHandles.back(),
                             LeaderboardScoresDownloaded_t{kLeaderboardTestBoard, 900, 2});
              }),
              "got scores for lb:runs 2 entries\n");

    uint8_t bytes[252] = {};
    for (int32_t i = 0; i < 250; ++i) bytes[i] = static_cast<uint8_t>(i + 1);
    char data[4 * 84 + 1];
    Base64_Encode(bytes, 252, data);
    EXPECT_EQ(ReadyDownloads(), std::vector<std::string>{std::to_string(id) + " 0 runs 2"});
    EXPECT_EQ(m_entries[id], std::string("{\n\"entries\": [\n"
                                         "{ \"name\":\"Q\\\"u\\\\o\\u0001t\" , \"score\":12 , "
                                         "\"rank\":1, \"data\":\"") +
                                 data +
                                 "\" },\n"
                                 "{ \"name\":\"Plain\" , \"score\":-3 , \"rank\":2 }\n]}");
}

TEST_F(SteamLeaderboardTest, ClientCountsAreCappedAndAnEmptyDownloadIsAnEmptyList) {
    FindLeaderboardBoard("runs");
    m_client.entries.assign(150, storetest::ScriptedEntry{3, 1, 1, std::vector<int32_t>(70, 7)});
    const int32_t capped = int(Real("steam_download_scores", {"runs", 1, 150}));
    Logged([&] {
        FireResult(m_client.callHandles.back(),
                   LeaderboardScoresDownloaded_t{kLeaderboardTestBoard, 900, 150});
    });
    const int32_t empty = int(Real("steam_download_scores", {"runs", 1, 150}));
    Logged([&] {
        FireResult(m_client.callHandles.back(),
                   LeaderboardScoresDownloaded_t{kLeaderboardTestBoard, 900, 0});
    });
    EXPECT_EQ(LeaderboardSorted(ReadyDownloads()),
              LeaderboardSorted(
                  {std::to_string(capped) + " 0 runs 100", std::to_string(empty) + " 0 runs 0"}));
    EXPECT_EQ(m_entries[empty], "{\n\"entries\": [\n]}");
    // 64 words of 7: 256 bytes, 344 base64 characters.
    const std::string& text = m_entries[capped];
    const size_t data = text.find("\"data\":\"") + 8;
    EXPECT_EQ(text.find('"', data) - data, 344u);
}

}  // namespace
