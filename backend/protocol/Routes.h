/*
 * Names the service's paths and credential headers in one place, so that both ends of a request
 * share one spelling.
 */
#pragma once

namespace backend::routes {

/// Every path the service answers, and the headers that carry credentials.
inline constexpr const char* kLogin = "/v1/login";
inline constexpr const char* kTime = "/v1/time";
inline constexpr const char* kDisplayName = "/v1/display-name";
inline constexpr const char* kTitleData = "/v1/title-data";
inline constexpr const char* kPlayerDataRead = "/v1/player-data/read";
inline constexpr const char* kPlayerDataWrite = "/v1/player-data/write";
inline constexpr const char* kStatisticsUpdate = "/v1/statistics/update";
inline constexpr const char* kLeaderboard = "/v1/leaderboard";
// This path begins with the whole of kLeaderboard, so paths have to be matched in full, not by
// prefix.
inline constexpr const char* kLeaderboardAround = "/v1/leaderboard/around";

inline constexpr const char* kAdminTitleDataSet = "/v1/admin/title-data/set";
inline constexpr const char* kAdminTitleDataDelete = "/v1/admin/title-data/delete";
inline constexpr const char* kAdminStatisticDelete = "/v1/admin/statistics/delete";
inline constexpr const char* kAdminPlayerDataSet = "/v1/admin/player-data/set";

// These are plain pointers: compare them through std::string_view or std::string, since == between
// two pointers compares addresses.
inline constexpr const char* kTicketHeader = "X-Session-Ticket";
inline constexpr const char* kOperatorTokenHeader = "X-Operator-Token";

}  // namespace backend::routes
