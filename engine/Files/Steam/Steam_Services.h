// The store platform's cloud files, overlay, screenshots, user identity and languages: the
// operations behind their builtins, run only while the store platform is initialised. Each
// writes its result and returns true, or returns false when its interface is missing, and the
// builtin then gives its failure value.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

using SteamOperation = bool (*)(RValue* result, const RValue* args);

// Start-ups and releases of the areas with callbacks.
void Steam_Screenshots_Init();
void Steam_Screenshots_Release();
void Steam_Friends_Init();
void Steam_Friends_Release();
void Steam_RemoteStorage_Release();
void Steam_UserStats_Init();
void Steam_UserStats_Tick();
void Steam_UserStats_Shutdown();
// The leaderboard table, queue and post counter, started and freed with the statistics.
void Steam_Leaderboards_Init();
void Steam_Leaderboards_Release();
void Steam_UGC_Init();
void Steam_UGC_Release();

bool SteamCloud_IsEnabledForAccount(RValue* result, const RValue* args);
bool SteamCloud_IsEnabledForApp(RValue* result, const RValue* args);
bool SteamCloud_FileExists(RValue* result, const RValue* args);
bool SteamCloud_FilePersisted(RValue* result, const RValue* args);
bool SteamCloud_FileSize(RValue* result, const RValue* args);
bool SteamCloud_FileDelete(RValue* result, const RValue* args);
bool SteamCloud_QuotaTotal(RValue* result, const RValue* args);
bool SteamCloud_QuotaFree(RValue* result, const RValue* args);
bool SteamCloud_FileRead(RValue* result, const RValue* args);
bool SteamCloud_FileWrite(RValue* result, const RValue* args);
bool SteamCloud_FileWriteFile(RValue* result, const RValue* args);
bool SteamCloud_FileShare(RValue* result, const RValue* args);

bool SteamFriends_PersonaName(RValue* result, const RValue* args);
bool SteamFriends_UserPersonaName(RValue* result, const RValue* args);
bool SteamUser_SteamId(RValue* result, const RValue* args);
bool SteamUser_AccountId(RValue* result, const RValue* args);
bool SteamUser_IsLoggedOn(RValue* result, const RValue* args);
bool SteamUtils_AppId(RValue* result, const RValue* args);
bool SteamOverlay_IsEnabled(RValue* result, const RValue* args);
bool SteamOverlay_IsActivated(RValue* result, const RValue* args);
bool SteamOverlay_Activate(RValue* result, const RValue* args);
bool SteamOverlay_ActivateBrowser(RValue* result, const RValue* args);
bool SteamOverlay_ActivateStore(RValue* result, const RValue* args);
bool SteamOverlay_ActivateUser(RValue* result, const RValue* args);
bool SteamScreenshot_IsRequested(RValue* result, const RValue* args);
bool SteamScreenshot_Send(RValue* result, const RValue* args);
bool SteamApps_CurrentLanguage(RValue* result, const RValue* args);
bool SteamApps_AvailableLanguages(RValue* result, const RValue* args);

bool SteamStats_SetAchievement(RValue* result, const RValue* args);
bool SteamStats_ClearAchievement(RValue* result, const RValue* args);
bool SteamStats_GetAchievement(RValue* result, const RValue* args);
bool SteamStats_SetStatInt(RValue* result, const RValue* args);
bool SteamStats_SetStatFloat(RValue* result, const RValue* args);
bool SteamStats_SetStatAvgRate(RValue* result, const RValue* args);
bool SteamStats_GetStatInt(RValue* result, const RValue* args);
bool SteamStats_GetStatFloat(RValue* result, const RValue* args);
bool SteamStats_ResetAll(RValue* result, const RValue* args);
bool SteamStats_ResetAllWithAchievements(RValue* result, const RValue* args);
bool SteamStats_Ready(RValue* result, const RValue* args);

bool SteamLeaderboard_Create(RValue* result, const RValue* args);
bool SteamLeaderboard_DownloadScores(RValue* result, const RValue* args);
bool SteamLeaderboard_DownloadScoresAroundUser(RValue* result, const RValue* args);
bool SteamLeaderboard_DownloadFriendsScores(RValue* result, const RValue* args);
bool SteamLeaderboard_UploadScore(RValue* result, const RValue* args);
bool SteamLeaderboard_UploadScoreExt(RValue* result, const RValue* args);
bool SteamLeaderboard_UploadScoreBuffer(RValue* result, const RValue* args);
bool SteamLeaderboard_UploadScoreBufferExt(RValue* result, const RValue* args);

bool SteamUGC_Download(RValue* result, const RValue* args);
bool SteamUGC_CreateItem(RValue* result, const RValue* args);
bool SteamUGC_StartItemUpdate(RValue* result, const RValue* args);
bool SteamUGC_SetItemTitle(RValue* result, const RValue* args);
bool SteamUGC_SetItemDescription(RValue* result, const RValue* args);
bool SteamUGC_SetItemVisibility(RValue* result, const RValue* args);
bool SteamUGC_SetItemTags(RValue* result, const RValue* args);
bool SteamUGC_SetItemContent(RValue* result, const RValue* args);
bool SteamUGC_SetItemPreview(RValue* result, const RValue* args);
bool SteamUGC_SubmitItemUpdate(RValue* result, const RValue* args);
bool SteamUGC_GetItemUpdateProgress(RValue* result, const RValue* args);
bool SteamUGC_SubscribeItem(RValue* result, const RValue* args);
bool SteamUGC_UnsubscribeItem(RValue* result, const RValue* args);
bool SteamUGC_NumSubscribedItems(RValue* result, const RValue* args);
bool SteamUGC_GetSubscribedItems(RValue* result, const RValue* args);
bool SteamUGC_GetItemInstallInfo(RValue* result, const RValue* args);
bool SteamUGC_GetItemUpdateInfo(RValue* result, const RValue* args);
bool SteamUGC_RequestItemDetails(RValue* result, const RValue* args);
bool SteamUGC_CreateQueryUser(RValue* result, const RValue* args);
bool SteamUGC_CreateQueryUserEx(RValue* result, const RValue* args);
bool SteamUGC_CreateQueryAll(RValue* result, const RValue* args);
bool SteamUGC_CreateQueryAllEx(RValue* result, const RValue* args);
bool SteamUGC_QuerySetCloudFileNameFilter(RValue* result, const RValue* args);
bool SteamUGC_QuerySetMatchAnyTag(RValue* result, const RValue* args);
bool SteamUGC_QuerySetSearchText(RValue* result, const RValue* args);
bool SteamUGC_QuerySetRankedByTrendDays(RValue* result, const RValue* args);
bool SteamUGC_QueryAddRequiredTag(RValue* result, const RValue* args);
bool SteamUGC_QueryAddExcludedTag(RValue* result, const RValue* args);
bool SteamUGC_QuerySetReturnLongDescription(RValue* result, const RValue* args);
bool SteamUGC_QuerySetReturnTotalOnly(RValue* result, const RValue* args);
bool SteamUGC_QuerySetAllowCachedResponse(RValue* result, const RValue* args);
bool SteamUGC_SendQuery(RValue* result, const RValue* args);
