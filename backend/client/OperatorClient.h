#pragma once

#include <memory>
#include <string>

#include "backend/protocol/Messages.h"
#include "backend/protocol/Result.h"

namespace backend {

/// The operator's calls, made one at a time and waited for: what `sprintline-server admin`
/// runs. Not for the game, which never holds an operator token.
class OperatorClient {
  public:
    /// `url` is the service ("http://host:port"); `token` goes in X-Operator-Token.
    OperatorClient(std::string url, std::string token);
    ~OperatorClient();
    OperatorClient(const OperatorClient&) = delete;
    OperatorClient& operator=(const OperatorClient&) = delete;

    [[nodiscard]] Result<Done> setTitleData(const TitleDataSetRequest& request);
    [[nodiscard]] Result<Done> deleteTitleData(const TitleDataDeleteRequest& request);
    /// Deletes the account's value on one board.
    [[nodiscard]] Result<Done> deleteStatistic(const StatisticDeleteRequest& request);
    /// Sets one key of a player's data, such as an operator-set link key.
    [[nodiscard]] Result<Done> setPlayerData(const PlayerDataSetRequest& request);
    /// Hands the records and racers of account `linkedAccountId` to account `accountId`: its
    /// game adopts them once, at its next login (the manual link key of its player data).
    [[nodiscard]] Result<Done> linkAccount(const std::string& accountId,
                                           const std::string& linkedAccountId);

  private:
    struct Impl;
    [[nodiscard]] Result<Done> post(const char* path, const std::string& body);
    std::unique_ptr<Impl> impl_;
};

}  // namespace backend
