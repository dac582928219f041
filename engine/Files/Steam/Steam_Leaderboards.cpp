// Leaderboards of the store platform: each board name is looked up once and its handle kept for
// the run; downloads and score posts for a board whose lookup is still running wait in a queue
// and are sent when it is found. Downloads complete a request of the asynchronous request list;
// posts report through a posted map.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Function/Function_Args.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/IO/IO_AsyncRequests.h"
#include "Files/Steam/Steam_Callbacks.h"
#include "Files/Steam/Steam_Init.h"
#include "Files/Steam/Steam_Services.h"
#include "Files/Support/Support_Base64.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "layers/store/Store_Interfaces.h"

namespace {

constexpr int32_t kLeaderboardWebEvent = 69;  // ev_web_steam
// Board names are compared and kept on their first 128 bytes.
constexpr size_t kLeaderboardNameBytes = 128;
constexpr int32_t kLeaderboardTableStep = 64;
constexpr int32_t kLeaderboardMaxEntries = 100;
constexpr int32_t kLeaderboardMaxDetails = 64;
constexpr int32_t kLeaderboardMaxDetailBytes = kLeaderboardMaxDetails * 4;
constexpr int32_t kLeaderboardKeepBest = 1;
constexpr int32_t kLeaderboardForceUpdate = 2;

struct SteamLeaderboard {
    uint64_t handle = 0;
    std::string name;
    bool found = false;
    bool createRequested = false;
};

// Work waiting for a board whose lookup is running.
struct SteamLeaderboardOp {
    std::string name;
    bool isGet = false;
    // A get.
    int32_t requestType = 0;
    int32_t rangeStart = 0;
    int32_t rangeEnd = 0;
    int32_t requestId = 0;
    // A post.
    int32_t score = 0;
    int32_t postId = 0;
    int32_t method = kLeaderboardKeepBest;
    std::vector<int32_t> details;
};

// A lookup in flight, kept so that it can be repeated.
struct SteamLeaderboardFind {
    std::string name;
    bool create = false;
    int32_t sortMethod = 0;
    int32_t displayType = 0;
};

struct SteamLeaderboardScoreEntry {
    LeaderboardEntry_t entry{};
    int32_t details[kLeaderboardMaxDetails] = {};
};

// The data of a download request.
struct SteamLeaderboardScores {
    uint64_t handle = 0;
    std::string name;
    std::vector<SteamLeaderboardScoreEntry> entries;
};

int32_t Steam_LeaderboardDownloadResult(HTTP_REQ_CONTEXT* request, void*, int32_t* mapIndex);

class SteamLeaderboardDownload : public HTTP_REQ_CONTEXT {
  public:
    SteamLeaderboardDownload()
        : HTTP_REQ_CONTEXT(nullptr, 0, Steam_LeaderboardDownloadResult, nullptr, nullptr, false) {}
    SteamLeaderboardScores scores;
};

// In order of first use; a failed lookup moves the last entry into its place.
std::vector<SteamLeaderboard> g_leaderboards;
// New operations go in front; the queue is walked from the front.
std::deque<SteamLeaderboardOp> g_leaderboardQueue;
int32_t g_leaderboardNextPostId = 1;

StoreUserStats* SteamLeaderboard_Stats() {
    return static_cast<StoreUserStats*>(Steam_Interface(kSteamUserStats));
}

bool SteamLeaderboard_LoggedOn() {
    auto* user = static_cast<StoreUser*>(Steam_Interface(kSteamUser));
    return user != nullptr && user->BLoggedOn();
}

// A name bounded to its field: the client's texts need not be terminated within it.
std::string SteamLeaderboard_Name(const char* text) {
    return text != nullptr ? std::string(text, strnlen(text, kLeaderboardNameBytes)) : "";
}

std::string SteamLeaderboard_PlatformName(StoreUserStats* stats, uint64_t handle) {
    return SteamLeaderboard_Name(stats->GetLeaderboardName(handle));
}

SteamLeaderboard* SteamLeaderboard_Entry(const std::string& name) {
    for (SteamLeaderboard& board : g_leaderboards)
        if (board.name == name) return &board;
    return nullptr;
}

// The table grows by a step whenever an addition fills it, so one free entry always follows
// the last.
SteamLeaderboard& SteamLeaderboard_Append(const std::string& name) {
    g_leaderboards.push_back(SteamLeaderboard{0, name, false, false});
    if (g_leaderboards.size() == g_leaderboards.capacity())
        g_leaderboards.reserve(g_leaderboards.capacity() + kLeaderboardTableStep);
    return g_leaderboards.back();
}

void SteamLeaderboard_Remove(const std::string& name) {
    for (size_t i = 0; i < g_leaderboards.size(); ++i) {
        if (g_leaderboards[i].name != name) continue;
        if (i + 1 != g_leaderboards.size()) g_leaderboards[i] = std::move(g_leaderboards.back());
        g_leaderboards.pop_back();
        return;
    }
}

void SteamLeaderboard_IssueFind(const SteamLeaderboardFind& find);

// Completes the download request with the id: status -1 without scores, else 1 with them.
void SteamLeaderboard_CompleteDownload(int32_t id, SteamLeaderboardScores* scores) {
    Async_Lock();
    for (HTTP_REQ_CONTEXT* request = Async_ListHead(); request != nullptr;
         request = request->m_next) {
        if (request->m_id != id || request->m_process != Steam_LeaderboardDownloadResult) continue;
        auto* download = static_cast<SteamLeaderboardDownload*>(request);
        download->m_httpStatus = scores != nullptr ? 1 : -1;
        if (scores != nullptr) download->scores = std::move(*scores);
        download->m_state = ASYNC_STATE_COMPLETE;
        break;
    }
    Async_Unlock();
}

bool SteamLeaderboard_HasDownload(int32_t id) {
    Async_Lock();
    bool listed = false;
    for (HTTP_REQ_CONTEXT* request = Async_ListHead(); request != nullptr && !listed;
         request = request->m_next)
        listed = request->m_id == id && request->m_process == Steam_LeaderboardDownloadResult;
    Async_Unlock();
    return listed;
}

// Download completion (call result 1105).
void SteamLeaderboard_OnDownloaded(int32_t id, const LeaderboardScoresDownloaded_t& data,
                                   bool ioFailure) {
    if (!SteamLeaderboard_HasDownload(id)) {
        Console_Debug().Output(
            "ERROR: failed to identify context for leaderboard download result\n");
        return;
    }
    StoreUserStats* stats = SteamLeaderboard_Stats();
    if (ioFailure || stats == nullptr) {
        Console_Debug().Output("Download leaderboard scores: IO Failure\n");
        SteamLeaderboard_CompleteDownload(id, nullptr);
        return;
    }
    SteamLeaderboardScores scores;
    const int32_t count = std::clamp(data.entryCount, 0, kLeaderboardMaxEntries);
    scores.handle = data.leaderboard;
    scores.name = SteamLeaderboard_PlatformName(stats, data.leaderboard);
    Console_Debug().Output("got scores for lb:%s %d entries\n", scores.name.c_str(), count);
    scores.entries.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        SteamLeaderboardScoreEntry& kept = scores.entries[static_cast<size_t>(i)];
        stats->GetDownloadedLeaderboardEntry(data.entries, i, kept.entry, kept.details,
                                             kLeaderboardMaxDetails);
        kept.entry.details = std::clamp(kept.entry.details, 0, kLeaderboardMaxDetails);
    }
    SteamLeaderboard_CompleteDownload(id, &scores);
}

// Post completion (call result 1106).
void SteamLeaderboard_OnUploaded(int32_t postId, const LeaderboardScoreUploaded_t& data,
                                 bool ioFailure) {
    StoreUserStats* stats = SteamLeaderboard_Stats();
    const std::string name =
        stats != nullptr ? SteamLeaderboard_PlatformName(stats, data.leaderboard) : "";
    bool success = false;
    bool updated = false;
    if (ioFailure) {
        Console_Debug().Output("IO Error uploading score %d to \"%s\"\n", data.score, name.c_str());
    } else if (data.success == 0) {
        Console_Debug().Output("Failed to upload score %d to \"%s\"\n", data.score, name.c_str());
    } else {
        success = true;
        updated = data.scoreChanged != 0;
        Console_Debug().Output(updated ? "uploaded score %d to lb %s - score was updated\n"
                                       : "uploaded score %d to lb %s - score was not updated\n",
                               data.score, name.c_str());
    }
    const DSMapPair pairs[] = {
        {"event_type", 0, "leaderboard_upload"},
        {"lb_name", 0, name.c_str()},
        {"success", success ? 1.0 : 0.0, nullptr},
        {"updated", updated ? 1.0 : 0.0, nullptr},
        {"post_id", static_cast<double>(postId), nullptr},
        {"score", static_cast<double>(data.score), nullptr},
    };
    Async_PostMapEvent(DS_MapCreateFromPairs(6, pairs), kLeaderboardWebEvent);
}

void SteamLeaderboard_SendDownload(StoreUserStats* stats, uint64_t handle,
                                   const SteamLeaderboardOp& get) {
    const int32_t id = get.requestId;
    Steam_ArmCallResult<LeaderboardScoresDownloaded_t>(
        stats->DownloadLeaderboardEntries(handle, get.requestType, get.rangeStart, get.rangeEnd),
        [id](const LeaderboardScoresDownloaded_t& data, bool ioFailure) {
            SteamLeaderboard_OnDownloaded(id, data, ioFailure);
        });
}

void SteamLeaderboard_SendPost(StoreUserStats* stats, uint64_t handle,
                               const SteamLeaderboardOp& post) {
    const int32_t postId = post.postId;
    Steam_ArmCallResult<LeaderboardScoreUploaded_t>(
        stats->UploadLeaderboardScore(handle, post.method, post.score, post.details.data(),
                                      static_cast<int32_t>(post.details.size())),
        [postId](const LeaderboardScoreUploaded_t& data, bool ioFailure) {
            SteamLeaderboard_OnUploaded(postId, data, ioFailure);
        });
}

// After a successful lookup: every queued operation whose board is found is sent and removed;
// the others keep their order.
void Steam_SendQueuedOps(StoreUserStats* stats) {
    for (auto op = g_leaderboardQueue.begin(); op != g_leaderboardQueue.end();) {
        const SteamLeaderboard* board = SteamLeaderboard_Entry(op->name);
        if (board == nullptr || !board->found) {
            ++op;
            continue;
        }
        const std::string name = SteamLeaderboard_PlatformName(stats, board->handle);
        if (op->isGet) {
            Console_Debug().Output("Sending queued LB get: %s, %d, %d, %d, %d \n", name.c_str(),
                                   op->requestId, op->requestType, op->rangeStart, op->rangeEnd);
            SteamLeaderboard_SendDownload(stats, board->handle, *op);
        } else {
            Console_Debug().Output("Sending queued LB post: %s, %d \n", name.c_str(), op->score);
            SteamLeaderboard_SendPost(stats, board->handle, *op);
        }
        op = g_leaderboardQueue.erase(op);
    }
}

// After a lookup found no board: its queued gets complete with status -1, its posts vanish.
void Steam_DropQueuedOps(const std::string& name) {
    for (auto op = g_leaderboardQueue.begin(); op != g_leaderboardQueue.end();) {
        if (op->name != name) {
            ++op;
            continue;
        }
        if (op->isGet) SteamLeaderboard_CompleteDownload(op->requestId, nullptr);
        op = g_leaderboardQueue.erase(op);
    }
}

// Find result (call result 1104).
void SteamLeaderboard_OnFound(const SteamLeaderboardFind& find, const LeaderboardFindResult_t& data,
                              bool ioFailure) {
    SteamLeaderboard* board = SteamLeaderboard_Entry(find.name);
    if (board == nullptr) {
        Console_Debug().Output("ERROR: failed to find entry for leaderboard: %s\n",
                               find.name.c_str());
        return;
    }
    if (ioFailure) {
        Console_Debug().Output("IO Error finding leaderboard \"%s\" - retrying\n",
                               find.name.c_str());
        SteamLeaderboard_IssueFind(find);
        return;
    }
    StoreUserStats* stats = SteamLeaderboard_Stats();
    if (data.leaderboardFound != 0 && stats != nullptr) {
        Console_Debug().Output("found leaderboard: %s\n", find.name.c_str());
        board->handle = data.leaderboard;
        board->found = true;
        Steam_SendQueuedOps(stats);
        return;
    }
    Console_Debug().Output("Failed to find leaderboard \"%s\"\n", find.name.c_str());
    Steam_DropQueuedOps(find.name);
    SteamLeaderboard_Remove(find.name);
}

void SteamLeaderboard_IssueFind(const SteamLeaderboardFind& find) {
    StoreUserStats* stats = SteamLeaderboard_Stats();
    if (stats == nullptr) return;
    const uint64_t call = find.create ? stats->FindOrCreateLeaderboard(
                                            find.name.c_str(), find.sortMethod, find.displayType)
                                      : stats->FindLeaderboard(find.name.c_str());
    Steam_ArmCallResult<LeaderboardFindResult_t>(
        call, [find](const LeaderboardFindResult_t& data, bool ioFailure) {
            SteamLeaderboard_OnFound(find, data, ioFailure);
        });
}

// The board's handle, or null while its lookup runs (a new name starts one).
const SteamLeaderboard* Steam_FindLeaderboard(const std::string& name) {
    if (const SteamLeaderboard* board = SteamLeaderboard_Entry(name))
        return board->found ? board : nullptr;
    SteamLeaderboard_Append(name);
    SteamLeaderboard_IssueFind(SteamLeaderboardFind{name, false, 0, 0});
    return nullptr;
}

// Downloads: type 0 (a range), 1 (around the user), 2 (friends).
bool Steam_DownloadScores(RValue* result, const RValue* args, int32_t requestType, bool range) {
    StoreUserStats* stats = SteamLeaderboard_Stats();
    if (stats == nullptr) return false;
    const std::string name = SteamLeaderboard_Name(QKGetString(args, 0));
    const int32_t start = range ? QKGetInt32(args, 1) : 0;
    const int32_t end = range ? QKGetInt32(args, 2) : 0;
    if (!SteamLeaderboard_LoggedOn()) {
        Console_Debug().Output("Download scores failed: must be logged on\n");
        Builtin_ReturnReal(result, -1);
        return true;
    }
    const int32_t id = (new SteamLeaderboardDownload())->m_id;
    SteamLeaderboardOp get;
    get.name = name;
    get.isGet = true;
    get.requestType = requestType;
    get.rangeStart = start;
    get.rangeEnd = end;
    get.requestId = id;
    if (const SteamLeaderboard* board = Steam_FindLeaderboard(name)) {
        SteamLeaderboard_SendDownload(stats, board->handle, get);
    } else {
        g_leaderboardQueue.push_front(std::move(get));
    }
    Builtin_ReturnReal(result, id);
    return true;
}

// The details of a post: the buffer's bytes from its start to its position, at most 256,
// sent as little-endian words with the last one padded with zero bytes.
std::vector<int32_t> SteamLeaderboard_DetailsFromBuffer(int32_t bufferIndex) {
    if (bufferIndex < 0) return {};
    IBuffer* buffer = Buffer_Get(bufferIndex);
    if (buffer == nullptr) {
        Console_Debug().Output("buffer index %d does not exist - no data will be uploaded\n",
                               bufferIndex);
        return {};
    }
    // The position may lie beyond the buffer's bytes; only bytes the buffer holds are read.
    int32_t count = std::clamp(buffer->m_position, 0, buffer->m_size);
    if (count > kLeaderboardMaxDetailBytes) {
        Console_Debug().Output(
            "steam_upload_score_buffer: requested upload of %d bytes was truncated to max of 256 "
            "bytes\n",
            count);
        count = kLeaderboardMaxDetailBytes;
    }
    uint8_t bytes[kLeaderboardMaxDetailBytes] = {};
    if (count > 0) std::memcpy(bytes, buffer->m_data, static_cast<size_t>(count));
    std::vector<int32_t> words(static_cast<size_t>((count + 3) / 4));
    for (size_t i = 0; i < words.size(); ++i) {
        const uint8_t* word = bytes + i * 4;
        words[i] = static_cast<int32_t>(
            static_cast<uint32_t>(word[0]) | static_cast<uint32_t>(word[1]) << 8 |
            static_cast<uint32_t>(word[2]) << 16 | static_cast<uint32_t>(word[3]) << 24);
    }
    return words;
}

bool Steam_UploadScore(RValue* result, const char* boardName, int32_t score, int32_t bufferIndex,
                       bool force) {
    StoreUserStats* stats = SteamLeaderboard_Stats();
    if (stats == nullptr) return false;
    if (!SteamLeaderboard_LoggedOn()) {
        Console_Debug().Output("Upload score failed: must be logged on\n");
        Builtin_ReturnReal(result, -1);
        return true;
    }
    SteamLeaderboardOp post;
    post.name = SteamLeaderboard_Name(boardName);
    post.score = score;
    post.postId = g_leaderboardNextPostId;
    post.method = force ? kLeaderboardForceUpdate : kLeaderboardKeepBest;
    post.details = SteamLeaderboard_DetailsFromBuffer(bufferIndex);
    if (const SteamLeaderboard* board = Steam_FindLeaderboard(post.name)) {
        SteamLeaderboard_SendPost(stats, board->handle, post);
    } else {
        g_leaderboardQueue.push_front(std::move(post));
    }
    Builtin_ReturnReal(result, g_leaderboardNextPostId++);
    return true;
}

// Writes a player's name as a JSON string body: quotes and backslashes escaped, and control
// characters as \u00XX so that one odd name cannot break the whole text.
void SteamLeaderboard_AppendEscapedName(std::string& text, const char* name) {
    if (name == nullptr) return;
    for (const char* at = name; *at != '\0'; ++at) {
        const auto byte = static_cast<unsigned char>(*at);
        if (byte == '"' || byte == '\\') {
            text += '\\';
            text += static_cast<char>(byte);
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", byte);
            text += escaped;
        } else {
            text += static_cast<char>(byte);
        }
    }
}

void SteamLeaderboard_AppendDetails(std::string& text, const SteamLeaderboardScoreEntry& kept) {
    const int32_t count = kept.entry.details;
    uint8_t bytes[kLeaderboardMaxDetailBytes];
    for (int32_t i = 0; i < count; ++i) {
        const auto word = static_cast<uint32_t>(kept.details[i]);
        for (int32_t b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<uint8_t>(word >> (8 * b));
    }
    char encoded[4 * ((kLeaderboardMaxDetailBytes + 2) / 3) + 1];
    Base64_Encode(bytes, count * 4, encoded);
    text += encoded;
}

// The entries text of a download: a JSON object with one member per entry, in order.
std::string SteamLeaderboard_EntriesText(const SteamLeaderboardScores& scores) {
    auto* friends = static_cast<StoreFriends*>(Steam_Interface(kSteamFriends));
    std::string text = "{\n\"entries\": [\n";
    for (size_t i = 0; i < scores.entries.size(); ++i) {
        const SteamLeaderboardScoreEntry& kept = scores.entries[i];
        text += "{ \"name\":\"";
        if (friends != nullptr)
            SteamLeaderboard_AppendEscapedName(
                text, friends->GetFriendPersonaName(kept.entry.steamIdUser));
        char numbers[64];
        std::snprintf(numbers, sizeof(numbers), "\" , \"score\":%d , \"rank\":%d", kept.entry.score,
                      kept.entry.globalRank);
        text += numbers;
        if (kept.entry.details > 0) {
            text += ", \"data\":\"";
            SteamLeaderboard_AppendDetails(text, kept);
            text += "\" }";
        } else {
            text += " }";
        }
        text += i + 1 < scores.entries.size() ? ",\n" : "\n";
    }
    return text + "]}";
}

// The event map of a finished download request (run by the request list's walk).
int32_t Steam_LeaderboardDownloadResult(HTTP_REQ_CONTEXT* request, void*, int32_t* mapIndex) {
    const auto* download = static_cast<SteamLeaderboardDownload*>(request);
    const double id = static_cast<double>(request->m_id);
    if (request->m_httpStatus < 0) {
        const DSMapPair pairs[] = {
            {"event_type", 0, "leaderboard_download"},
            {"id", id, nullptr},
            {"status", -1, nullptr},
            {"lb_name", 0, nullptr},
            {"num_entries", 0, nullptr},
            {"entries", 0, nullptr},
        };
        *mapIndex = DS_MapCreateFromPairs(6, pairs);
        return kLeaderboardWebEvent;
    }
    const SteamLeaderboardScores& scores = download->scores;
    const std::string entries = SteamLeaderboard_EntriesText(scores);
    const DSMapPair pairs[] = {
        {"event_type", 0, "leaderboard_download"},
        {"id", id, nullptr},
        {"status", 0, nullptr},
        {"lb_name", 0, scores.name.c_str()},
        {"num_entries", static_cast<double>(scores.entries.size()), nullptr},
        {"entries", 0, entries.c_str()},
    };
    *mapIndex = DS_MapCreateFromPairs(6, pairs);
    return kLeaderboardWebEvent;
}

}  // namespace

void Steam_Leaderboards_Init() {
    g_leaderboards.clear();
    g_leaderboards.reserve(kLeaderboardTableStep);
    g_leaderboardQueue.clear();
    g_leaderboardNextPostId = 1;
}

// The queued gets' requests stay in the request list as they are.
void Steam_Leaderboards_Release() {
    g_leaderboards = std::vector<SteamLeaderboard>{};
    g_leaderboardQueue.clear();
}

bool SteamLeaderboard_Create(RValue* result, const RValue* args) {
    StoreUserStats* stats = SteamLeaderboard_Stats();
    if (stats == nullptr) return false;
    const std::string name = SteamLeaderboard_Name(QKGetString(args, 0));
    const int32_t sortMethod = QKGetInt32(args, 1);
    const int32_t displayType = QKGetInt32(args, 2);
    if (!SteamLeaderboard_LoggedOn()) {
        Console_Debug().Output("Create leaderboard failed: must be logged on\n");
        Builtin_ReturnReal(result, 0);
        return true;
    }
    SteamLeaderboard* board = SteamLeaderboard_Entry(name);
    if (board == nullptr) board = &SteamLeaderboard_Append(name);
    if (!board->found && !board->createRequested) {
        board->createRequested = true;
        SteamLeaderboard_IssueFind(SteamLeaderboardFind{name, true, sortMethod, displayType});
    }
    Builtin_ReturnReal(result, 1);
    return true;
}

bool SteamLeaderboard_DownloadScores(RValue* result, const RValue* args) {
    return Steam_DownloadScores(result, args, 0, true);
}

bool SteamLeaderboard_DownloadScoresAroundUser(RValue* result, const RValue* args) {
    return Steam_DownloadScores(result, args, 1, true);
}

bool SteamLeaderboard_DownloadFriendsScores(RValue* result, const RValue* args) {
    return Steam_DownloadScores(result, args, 2, false);
}

bool SteamLeaderboard_UploadScore(RValue* result, const RValue* args) {
    return Steam_UploadScore(result, QKGetString(args, 0), QKGetInt32(args, 1), -1, false);
}

bool SteamLeaderboard_UploadScoreExt(RValue* result, const RValue* args) {
    return Steam_UploadScore(result, QKGetString(args, 0), QKGetInt32(args, 1), -1,
                             QKGetBool(args, 2));
}

bool SteamLeaderboard_UploadScoreBuffer(RValue* result, const RValue* args) {
    return Steam_UploadScore(result, QKGetString(args, 0), QKGetInt32(args, 1), QKGetInt32(args, 2),
                             false);
}

bool SteamLeaderboard_UploadScoreBufferExt(RValue* result, const RValue* args) {
    return Steam_UploadScore(result, QKGetString(args, 0), QKGetInt32(args, 1), QKGetInt32(args, 2),
                             QKGetBool(args, 3));
}
