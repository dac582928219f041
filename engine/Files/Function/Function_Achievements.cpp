#include "Files/Function/Function_Achievements.h"

#include <cstring>
#include <iterator>
#include <list>
#include <mutex>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Args.h"
#include "Files/Function/Function_Vantor.h"
#include "Files/IO/IO_AsyncRequests.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Support/Support_Console.h"
#include "Win32/Win32_OsServices.h"

namespace {

// Frames the step waits after a dropped or refused post.
constexpr int32_t kAchievementRetryFrames = 600;

enum class AchievementStepState { Idle, Posted, Accepted, Refused, Waiting };

struct AchievementCacheState {
    std::recursive_mutex lock;  // "comsachievementcache"
    std::list<AchievementCacheRecord> records;
    AchievementStepState step = AchievementStepState::Idle;
    bool hasCurrent = false;  // the head record is being posted
    int32_t wait = 0;
};

AchievementCacheState g_AchievementCache;

void AchievementCache_PutWord(std::string& out, uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((word >> shift) & 0xFF);
}

uint32_t AchievementCache_GetWord(const std::string& bytes, size_t at) {
    uint32_t word = 0;
    for (int i = 3; i >= 0; --i) word = (word << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return word;
}

// The platform's posting hooks: this build has no achievement service, so they do nothing.
void AchievementCache_PostHook(const AchievementCacheRecord&) {}

}  // namespace

std::string AchievementCache_FileName() {
    return std::string(Platform_GetDefaultUserName()) + "achievementcache.dat";
}

void AchievementCache_Save() {
    std::lock_guard<std::recursive_mutex> hold(g_AchievementCache.lock);
    std::string bytes;
    for (const AchievementCacheRecord& record : g_AchievementCache.records) {
        AchievementCache_PutWord(bytes, record.type);
        bytes += record.text;
        bytes += '\0';
        AchievementCache_PutWord(bytes, record.value);
    }
    // An empty list writes an empty file, so posts already sent do not come back next run.
    File_WriteToSave(AchievementCache_FileName().c_str(), bytes.data(), bytes.size());
}

void AchievementCache_Add(uint32_t type, const std::string& text, uint32_t value) {
    std::lock_guard<std::recursive_mutex> hold(g_AchievementCache.lock);
    if (g_AchievementCache.records.size() > static_cast<size_t>(kAchievementCacheLimit)) return;
    g_AchievementCache.records.push_back({type, text, value});
    AchievementCache_Save();
}

void AchievementCache_Load() {
    std::lock_guard<std::recursive_mutex> hold(g_AchievementCache.lock);
    if (!g_AchievementCache.records.empty()) return;
    std::string bytes;
    if (!File_ReadFromSave(AchievementCache_FileName().c_str(), bytes)) return;
    size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 4) break;
        const size_t textStart = at + 4;
        const size_t textEnd = bytes.find('\0', textStart);
        if (textEnd == std::string::npos || bytes.size() - textEnd - 1 < 4) break;
        const uint32_t type = AchievementCache_GetWord(bytes, at);
        const uint32_t value = AchievementCache_GetWord(bytes, textEnd + 1);
        AchievementCache_Add(type, bytes.substr(textStart, textEnd - textStart), value);
        at = textEnd + 5;
    }
}

void AchievementCache_Flush() { AchievementCache_Save(); }

void AchievementCache_Clear() {
    std::lock_guard<std::recursive_mutex> hold(g_AchievementCache.lock);
    g_AchievementCache.records.clear();
    g_AchievementCache.step = AchievementStepState::Idle;
    g_AchievementCache.hasCurrent = false;
    g_AchievementCache.wait = 0;
}

std::vector<AchievementCacheRecord> AchievementCache_Records() {
    std::lock_guard<std::recursive_mutex> hold(g_AchievementCache.lock);
    return {g_AchievementCache.records.begin(), g_AchievementCache.records.end()};
}

void AchievementCache_PostAnswered(bool accepted) {
    std::lock_guard<std::recursive_mutex> hold(g_AchievementCache.lock);
    if (g_AchievementCache.step == AchievementStepState::Posted) {
        g_AchievementCache.step = accepted ? AchievementStepState::Accepted : AchievementStepState::Refused;
    }
}

void AchievementCache_Step() {
    std::lock_guard<std::recursive_mutex> hold(g_AchievementCache.lock);
    AchievementCacheState& cache = g_AchievementCache;
    if (!Vantor_State().achievementsAvailable || cache.records.empty()) return;
    switch (cache.step) {
    case AchievementStepState::Idle: {
        const AchievementCacheRecord& head = cache.records.front();
        if (head.type >= 1 && head.type <= 3) {
            cache.hasCurrent = true;
            cache.step = AchievementStepState::Posted;
            AchievementCache_PostHook(head);
        } else {
            cache.records.pop_front();
            AchievementCache_Save();
            cache.wait = kAchievementRetryFrames;
            cache.step = AchievementStepState::Waiting;
        }
        break;
    }
    case AchievementStepState::Posted:
        break;
    case AchievementStepState::Accepted:
        if (cache.hasCurrent) cache.records.pop_front();
        cache.hasCurrent = false;
        AchievementCache_Save();
        cache.step = AchievementStepState::Idle;
        break;
    case AchievementStepState::Refused:
        if (cache.hasCurrent) cache.records.splice(cache.records.end(), cache.records, cache.records.begin());
        cache.hasCurrent = false;
        AchievementCache_Save();
        cache.wait = kAchievementRetryFrames;
        cache.step = AchievementStepState::Waiting;
        break;
    case AchievementStepState::Waiting:
        if (cache.wait > 0) --cache.wait;
        if (cache.wait == 0) cache.step = AchievementStepState::Idle;
        break;
    }
}

namespace {

QK_BUILTIN(F_AchievementReturnZero) { Builtin_ReturnReal(result, 0.0); }
QK_BUILTIN(F_AchievementNoEffect) {}

QK_BUILTIN(F_achievement_available) {
    Builtin_ReturnReal(result, Vantor_State().achievementsAvailable ? 1.0 : 0.0);
}

// The checks of the posting builtins: exactly a name and a number.
bool AchievementPostArguments(int32_t argc, RValue* args) {
    if (argc != 2) {
        Code_Error("Illegal argument count");
        return false;
    }
    if (RValue_KindOf(&args[0]) != KIND_STRING || RValue_KindOf(&args[1]) != KIND_NUMBER) {
        Code_Error("Illegal argument type");
        return false;
    }
    return true;
}

// Posting reaches the platform's hooks only while achievements are available; this build has
// no service behind them, so a valid post is accepted and goes no further.
QK_BUILTIN(F_achievement_post) {
    Builtin_ReturnReal(result, 0.0);
    AchievementPostArguments(argc, args);
}

QK_BUILTIN(F_achievement_event) {
    Builtin_ReturnReal(result, 0.0);
    Console_Debug().Output("Calling F_Vantor_AchievementEvent\n");
}

QK_BUILTIN(F_openfeint_accept_challenge) { RValue_SetString(result, ""); }

void AchievementCheckAdSlot(int32_t slot) {
    if (slot < 0 || slot > 4) Code_Error("Illegal advertising slot number");
}

QK_BUILTIN(F_ads_enable) {
    for (int32_t i = 0; i < argc; ++i) QKGetInt32(args, i);
}

QK_BUILTIN(F_ads_disable) {
    if (argc > 0) AchievementCheckAdSlot(QKGetInt32(args, 0));
}

QK_BUILTIN(F_ads_get_display_size) {
    CBuiltinArgs<1> a(argc, args);
    AchievementCheckAdSlot(QKGetInt32(a.Values(), 0));
    if (!Code_ErrorPending()) Builtin_ReturnReal(result, 0.0);
}

QK_BUILTIN(F_ads_move) {
    CBuiltinArgs<3> a(argc, args);
    AchievementCheckAdSlot(QKGetInt32(a.Values(), 2));
}

QK_BUILTIN(F_shop_leave_rating) {
    CBuiltinArgs<4> a(argc, args);
    for (int32_t i = 0; i < 4; ++i) QKGetString(a.Values(), i);
}

QK_BUILTIN(F_analytics_event_ext) {
    bool malformed = false;
    for (int32_t key = 1; key + 1 < argc; key += 2) {
        if (RValue_KindOf(&args[key]) != KIND_STRING || RValue_KindOf(&args[key + 1]) != KIND_NUMBER) malformed = true;
    }
    if (malformed) Code_Error("malformed analytics parameter must be string, number pair");
}

// The checks of the cloud saves: exactly two arguments, at least one a string.
bool AchievementCloudArguments(int32_t argc, RValue* args) {
    if (argc != 2) {
        Code_Error("Illegal argument count");
        return false;
    }
    if (RValue_KindOf(&args[0]) != KIND_STRING && RValue_KindOf(&args[1]) != KIND_STRING) {
        Code_Error("Illegal argument type");
        return false;
    }
    return true;
}

QK_BUILTIN(F_cloud_file_save) {
    Builtin_ReturnReal(result, 0.0);
    if (!AchievementCloudArguments(argc, args)) return;
    const char* name = QKGetString(args, 0);
    std::string path;
    if (File_ExistsInSave(name)) {
        Path_ResolveSave(name, path);
    } else if (File_ExistsInBundle(name)) {
        Path_ResolveBundle(name, path);
    } else {
        Console_Debug().Output("ERROR!!! :: Failed to open file: %s\n", name);
        return;
    }
    std::string bytes;
    if (!File_ReadAll(path.c_str(), bytes)) {
        Console_Debug().Output("ERROR!!! :: Failed to open file: %s\n", path.c_str());
        return;
    }
    // The cloud-save hook has no service behind it on this build.
    Builtin_ReturnReal(result, Async_PeekNextId());
}

QK_BUILTIN(F_cloud_string_save) {
    Builtin_ReturnReal(result, 0.0);
    if (!AchievementCloudArguments(argc, args)) return;
    Builtin_ReturnReal(result, Async_PeekNextId());
}

QK_BUILTIN(F_cloud_synchronise) { Builtin_ReturnReal(result, Async_PeekNextId()); }

constexpr const char* kWinPhoneNotSupported = "Windows Phone functionality not supported on this platform\n";

// The twelve tile setters: result 0, one string argument or their own line.
template <const char* const* Line>
QK_BUILTIN(F_winphone_tile_text) {
    Builtin_ReturnReal(result, 0.0);
    const bool oneText = argc == 1 && RValue_KindOf(&args[0]) == KIND_STRING;
    Console_Debug().Output("%s", oneText ? kWinPhoneNotSupported : *Line);
}

QK_BUILTIN(F_winphone_not_supported) { Console_Debug().Output("%s", kWinPhoneNotSupported); }

QK_BUILTIN(F_winphone_tile_wide_content) {
    Builtin_ReturnReal(result, 0.0);
    Console_Debug().Output("%s", kWinPhoneNotSupported);
}

QK_BUILTIN(F_winphone_tile_cycle_images) {
    Builtin_ReturnReal(result, 0.0);
    if (argc >= 1 && argc <= 9 && RValue_KindOf(&args[0]) == KIND_STRING) {
        Console_Debug().Output("%s", kWinPhoneNotSupported);
        return;
    }
    Console_Debug().Output("incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n");
    Code_Error("Illegal argument count");
}

#define QK_WINPHONE_LINE(name, argument) \
    constexpr const char* kWinPhoneLine_##name = "incorrect arguments to " #name "( " #argument " )\n";
QK_WINPHONE_LINE(winphone_tile_title, title)
QK_WINPHONE_LINE(winphone_tile_back_title, title)
QK_WINPHONE_LINE(winphone_tile_back_content, content)
QK_WINPHONE_LINE(winphone_tile_back_content_wide, content)
QK_WINPHONE_LINE(winphone_tile_front_image, filename)
QK_WINPHONE_LINE(winphone_tile_front_image_small, filename)
QK_WINPHONE_LINE(winphone_tile_front_image_wide, filename)
QK_WINPHONE_LINE(winphone_tile_back_image, filename)
QK_WINPHONE_LINE(winphone_tile_back_image_wide, filename)
QK_WINPHONE_LINE(winphone_tile_icon_image, filename)
QK_WINPHONE_LINE(winphone_tile_small_icon_image, filename)
QK_WINPHONE_LINE(winphone_tile_small_background_image, filename)
#undef QK_WINPHONE_LINE
#define QK_WINPHONE_ROW(name) {#name, F_winphone_tile_text<&kWinPhoneLine_##name>, 1}

const BuiltinTableEntry kAchievementBuiltins[] = {
    {"achievement_available", F_achievement_available, 0},
    {"Vantor_AchievementsAvailable", F_achievement_available, 0},
    {"achievement_login_status", F_AchievementReturnZero, 0},
    {"Vantor_OF_IsOnline", F_AchievementReturnZero, 0},
    {"achievement_post", F_achievement_post, 2},
    {"Vantor_PostAchievement", F_achievement_post, 2},
    {"achievement_increment", F_achievement_post, 2},
    {"achievement_post_score", F_achievement_post, 2},
    {"Vantor_PostScore", F_achievement_post, 2},
    {"achievement_event", F_achievement_event, 1},
    {"achievement_load_leaderboard", F_AchievementReturnZero, 4},
    {"achievement_load_progress", F_AchievementReturnZero, 0},
    {"achievement_send_challenge", F_AchievementReturnZero, 5},
    {"achievement_get_info", F_AchievementReturnZero, 1},
    {"achievement_login", F_AchievementNoEffect, 0},
    {"Vantor_LoginAchievements", F_AchievementNoEffect, 0},
    {"achievement_logout", F_AchievementNoEffect, 0},
    {"Vantor_LogoutAchievements", F_AchievementNoEffect, 0},
    {"achievement_reset", F_AchievementNoEffect, 0},
    {"achievement_show_achievements", F_AchievementNoEffect, 0},
    {"achievement_show_leaderboards", F_AchievementNoEffect, 0},
    {"achievement_load_friends", F_AchievementNoEffect, 0},
    {"achievement_get_challenges", F_AchievementNoEffect, 0},
    {"achievement_show", F_AchievementNoEffect, 2},
    {"achievement_get_pic", F_AchievementNoEffect, 1},
    {"achievement_show_challenge_notifications", F_AchievementNoEffect, 3},
    {"achievement_map_achievement", F_AchievementNoEffect, 2},
    {"Vantor_OF_AddAchievement", F_AchievementNoEffect, 2},
    {"achievement_map_leaderboard", F_AchievementNoEffect, 3},
    {"Vantor_OF_AddLeaderboard", F_AchievementNoEffect, 3},
    {"openfeint_start", F_AchievementNoEffect, 0},
    {"Vantor_OF_StartDashboard", F_AchievementNoEffect, 0},
    {"openfeint_send_challenge", F_AchievementNoEffect, 3},
    {"Vantor_OF_SendChallenge", F_AchievementNoEffect, 3},
    {"openfeint_send_invite", F_AchievementNoEffect, 1},
    {"Vantor_OF_SendInvite", F_AchievementNoEffect, 1},
    {"openfeint_send_social", F_AchievementNoEffect, 3},
    {"Vantor_OF_SendSocial", F_AchievementNoEffect, 3},
    {"openfeint_set_url", F_AchievementNoEffect, 1},
    {"Vantor_OF_SetURL", F_AchievementNoEffect, 1},
    {"openfeint_send_result", F_AchievementNoEffect, 2},
    {"Vantor_OF_SendChallengeResult", F_AchievementNoEffect, 2},
    {"openfeint_accept_challenge", F_openfeint_accept_challenge, 0},
    {"Vantor_OF_AcceptChallenge", F_openfeint_accept_challenge, 0},
    {"ads_enable", F_ads_enable, 3},
    {"Vantor_EnableAds", F_ads_enable, 5},
    {"ads_disable", F_ads_disable, 1},
    {"Vantor_DisableAds", F_ads_disable, 0},
    {"ads_get_display_width", F_ads_get_display_size, 1},
    {"ads_get_display_height", F_ads_get_display_size, 1},
    {"ads_move", F_ads_move, 3},
    {"ads_interstitial_available", F_AchievementReturnZero, 0},
    {"ads_interstitial_display", F_AchievementReturnZero, 0},
    {"ads_engagement_available", F_AchievementReturnZero, 1},
    {"ads_engagement_active", F_AchievementReturnZero, 1},
    {"ads_event", F_AchievementNoEffect, 1},
    {"ads_event_preload", F_AchievementNoEffect, 1},
    {"ads_engagement_launch", F_AchievementNoEffect, 1},
    {"ads_set_reward_callback", F_AchievementNoEffect, 1},
    {"ads_setup", F_AchievementNoEffect, 2},
    {"shop_leave_rating", F_shop_leave_rating, 4},
    {"Vantor_LeaveRating", F_shop_leave_rating, 4},
    {"analytics_event", F_AchievementNoEffect, 1},
    {"analytics_event_ext", F_analytics_event_ext, -1},
    {"cloud_file_save", F_cloud_file_save, 2},
    {"cloud_string_save", F_cloud_string_save, 2},
    {"cloud_synchronise", F_cloud_synchronise, 0},
    QK_WINPHONE_ROW(winphone_tile_title),
    QK_WINPHONE_ROW(winphone_tile_back_title),
    QK_WINPHONE_ROW(winphone_tile_back_content),
    QK_WINPHONE_ROW(winphone_tile_back_content_wide),
    QK_WINPHONE_ROW(winphone_tile_front_image),
    QK_WINPHONE_ROW(winphone_tile_front_image_small),
    QK_WINPHONE_ROW(winphone_tile_front_image_wide),
    QK_WINPHONE_ROW(winphone_tile_back_image),
    QK_WINPHONE_ROW(winphone_tile_back_image_wide),
    QK_WINPHONE_ROW(winphone_tile_icon_image),
    QK_WINPHONE_ROW(winphone_tile_small_icon_image),
    QK_WINPHONE_ROW(winphone_tile_small_background_image),
    {"winphone_tile_count", F_winphone_not_supported, 1},
    {"winphone_tile_background_color", F_winphone_not_supported, 1},
    {"winphone_tile_background_colour", F_winphone_not_supported, 1},
    {"winphone_tile_wide_content", F_winphone_tile_wide_content, 2},
    {"winphone_tile_cycle_images", F_winphone_tile_cycle_images, -1},
};
#undef QK_WINPHONE_ROW

}  // namespace

void Achievements_RegisterBuiltins() { Function_AddTable(kAchievementBuiltins); }
