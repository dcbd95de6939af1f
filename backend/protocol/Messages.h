#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace backend {

/// Request and reply bodies of the service operations. Maps are ordered so that the JSON the
/// service writes is the same for the same state.
using StringMap = std::map<std::string, std::string>;

struct LoginRequest {
    std::string customId;
    /// Create the account when no account has this custom id.
    bool create = true;
};
struct LoginReply {
    std::string accountId;
    /// Session ticket for X-Session-Ticket: 64 hex digits.
    std::string ticket;
};

struct ServerTimeReply {
    /// UTC, "YYYY-MM-DDTHH:MM:SSZ".
    std::string time;
};

struct DisplayNameRequest {
    std::string displayName;
};
struct DisplayNameReply {
    /// The name as the service stored it.
    std::string displayName;
};

struct TitleDataRequest {};
struct TitleDataReply {
    StringMap data;
};

struct PlayerDataReadRequest {
    std::string accountId;
    /// Absent: every key the account has.
    std::optional<std::vector<std::string>> keys;
};
struct PlayerDataRecord {
    std::string value;
};
struct PlayerDataReadReply {
    /// Only the keys that exist; an account without data gives an empty map.
    std::map<std::string, PlayerDataRecord> data;
};

struct PlayerDataWriteRequest {
    /// Replaces these keys only; other keys of the account stay as they are.
    StringMap data;
    /// Only "public" exists.
    std::string permission = "public";
};

struct StatisticUpdate {
    std::string name;
    std::int32_t value = 0;
    /// The run the value comes from, as a ghost text: a board of race times takes a value
    /// only with its run, and only when the service races the run again to the same time.
    std::optional<std::string> run = std::nullopt;
};
struct StatisticsUpdateRequest {
    std::vector<StatisticUpdate> statistics;
};

struct LeaderboardRequest {
    std::string statistic;
    /// First position wanted, from 0.
    std::int64_t start = 0;
    std::int64_t max = 10;
};
struct LeaderboardAroundRequest {
    std::string accountId;
    std::string statistic;
    std::int64_t max = 1;
};
struct BoardEntry {
    std::string accountId;
    std::string displayName;
    /// From 0, highest value first.
    std::int64_t position = 0;
    std::int32_t value = 0;
};
struct LeaderboardReply {
    std::vector<BoardEntry> entries;
};

/// Replies that carry nothing.
struct EmptyReply {};

struct TitleDataSetRequest {
    std::string key;
    std::string value;
};
struct TitleDataDeleteRequest {
    std::string key;
};
struct StatisticDeleteRequest {
    std::string accountId;
    std::string statistic;
};
struct PlayerDataSetRequest {
    std::string accountId;
    std::string key;
    std::string value;
};

}  // namespace backend
