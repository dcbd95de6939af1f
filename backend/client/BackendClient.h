#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "backend/protocol/ApiError.h"
#include "backend/protocol/Messages.h"

namespace backend {

/// The service and the time limits of a call. Each limit bounds one wait: making the
/// connection, handing the request to the system, and each wait for more of the reply (a slow
/// link that keeps sending goes on). A limit that passes ends the call as transport_failure.
struct ClientSettings {
    /// The service, "http://host:port".
    std::string url;
    std::chrono::milliseconds connectTimeout{3000};
    std::chrono::milliseconds writeTimeout{5000};
    std::chrono::milliseconds readTimeout{5000};
};

template <class Reply>
using SuccessHandler = std::function<void(const Reply&)>;
/// Receives the service's error object (or the client's own: not_logged_in,
/// transport_failure, invalid_reply); its report() is the text to log.
using FailureHandler = std::function<void(const ApiError&)>;

/// The client package: every call returns at once, one worker thread does the HTTP work in
/// call order, and each reply waits in a queue until the owner drains it with
/// deliverReplies(). Handlers therefore run on the thread that calls deliverReplies (the game
/// calls it from the engine's frame-start hook, so handlers run on the main thread between
/// frames), never inside a call and never on the worker.
///
/// Every call but login needs a session: before the first successful login has been
/// delivered, such a call is refused without reaching the service, and its failure handler
/// gets error not_logged_in at the next deliverReplies(). The session (ticket and account id)
/// is taken from a login reply just before its success handler runs; a later login replaces
/// it. All methods are for the owner's thread only.
///
/// A reply body larger than 16 MiB is cut off unread and its call fails with invalid_reply;
/// a service's error message is kept to its first 300 characters.
///
/// Every call ends, through one of its handlers, within about one set of time limits of the
/// moment the worker reaches it: when a call gets no answer in time (or cannot connect), the
/// calls made before that failure and still waiting behind it fail with the same error at
/// once, instead of each waiting out its own limits behind a service that does not answer.
/// Calls made after the failure are tried again.
class BackendClient {
  public:
    explicit BackendClient(ClientSettings settings);
    /// Stops the worker (a call in flight is cut off); replies not yet delivered are dropped
    /// and their handlers never run.
    ~BackendClient();
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    void login(const LoginRequest& request, SuccessHandler<LoginReply> onSuccess,
               FailureHandler onFailure);
    void serverTime(SuccessHandler<ServerTimeReply> onSuccess, FailureHandler onFailure);
    void setDisplayName(const DisplayNameRequest& request,
                        SuccessHandler<DisplayNameReply> onSuccess, FailureHandler onFailure);
    void readTitleData(SuccessHandler<TitleDataReply> onSuccess, FailureHandler onFailure);
    void readPlayerData(const PlayerDataReadRequest& request,
                        SuccessHandler<PlayerDataReadReply> onSuccess, FailureHandler onFailure);
    void writePlayerData(const PlayerDataWriteRequest& request,
                         SuccessHandler<EmptyReply> onSuccess, FailureHandler onFailure);
    void updateStatistics(const StatisticsUpdateRequest& request,
                          SuccessHandler<EmptyReply> onSuccess, FailureHandler onFailure);
    void leaderboard(const LeaderboardRequest& request, SuccessHandler<LeaderboardReply> onSuccess,
                     FailureHandler onFailure);
    void leaderboardAround(const LeaderboardAroundRequest& request,
                           SuccessHandler<LeaderboardReply> onSuccess, FailureHandler onFailure);

    /// Runs the handlers of the replies that have arrived, oldest first, and returns how many
    /// ran. Handlers may make new calls; their replies wait for a later drain. The game installs
    /// it once, so that replies arrive between frames on the main thread:
    ///     scene.addFrameStartHook([&client] { client.deliverReplies(); });
    int deliverReplies();
    /// Calls made whose handlers have not run yet.
    [[nodiscard]] std::size_t pendingCalls() const;
    /// Whether a login has succeeded (and been delivered).
    [[nodiscard]] bool hasSession() const { return !ticket_.empty(); }
    /// The account of the current session; empty without one.
    [[nodiscard]] const std::string& accountId() const { return accountId_; }

  private:
    struct Worker;
    template <class Reply, class Request>
    void send(const char* method, const char* path, const Request& request,
              SuccessHandler<Reply> onSuccess, FailureHandler onFailure);

    std::unique_ptr<Worker> worker_;
    std::string ticket_;
    std::string accountId_;
    std::size_t pending_ = 0;
};

}  // namespace backend
