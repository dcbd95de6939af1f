/*
 * Turns typed calls into HTTP requests made on one worker thread, and turns the answers into
 * closures run on the owner's thread. A call is encoded and queued with the current ticket; the
 * worker sends it, decodes the reply and queues a closure holding the outcome. deliverReplies()
 * takes those closures and runs them, which is where the session and the pending count change. The
 * worker's mutex guards both queues, the stop flag, the active client and the failure record. The
 * session fields need no lock, because the worker does not touch them.
 */
#include "backend/client/BackendClient.h"

#include <pthread.h>

#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <type_traits>

#include <httplib.h>

#include "backend/protocol/Json.h"
#include "backend/protocol/Result.h"
#include "backend/protocol/Routes.h"

namespace backend {
namespace {

/// The longest reply body read: room for an account's whole player data (six ghost texts at
/// the service's value limit) with the JSON around it. A longer one is cut off unread.
constexpr std::size_t kMaxReplyBytes = 16 * 1024 * 1024;
/// The longest error message of a service that is kept (and logged).
constexpr std::size_t kMaxErrorMessage = 300;

struct Response {
    int status = 0;
    std::string body;
    /// Set when no HTTP reply arrived.
    std::string transportError;
    /// Set when the reply came but was refused unread (too large).
    bool tooLarge = false;
};

/// What the worker does with a response: decode it off the main thread and hand back the
/// closure that runs the right handler.
using Completion = std::function<std::function<void()>(Response)>;

// One queued call. The ticket is a copy taken when the call was made, so a later login does not
// change calls already waiting.
struct Job {
    std::string method;
    std::string path;
    std::string body;
    std::string ticket;
    Completion complete;
    /// How many calls had failed for the transport when this one was made.
    std::uint64_t transportFailuresBefore = 0;
};

}  // namespace

struct BackendClient::Worker {
    explicit Worker(ClientSettings clientSettings) : settings(std::move(clientSettings)) {
        // Started in the body, once all members are initialised, because run() uses them at once.
        thread = std::thread([this] { run(); });
    }

    // Sets the flag and cuts off the running request under one lock, then joins. If the worker has
    // not yet published its client, active is null and the worker sees the flag at its first wait.
    // Jobs still queued are not sent.
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            if (active) {
                active->stop();
            }
        }
        wake.notify_all();
        thread.join();
    }

    void enqueue(Job job) {
        {
            std::lock_guard lock(mutex);
            // Stamps the job with the failure count at this moment. run() compares it later to
            // tell whether the job was already waiting when a call failed.
            job.transportFailuresBefore = transportFailures;
            jobs.push_back(std::move(job));
        }
        wake.notify_all();
    }

    void reply(std::function<void()> delivery) {
        std::lock_guard lock(mutex);
        replies.push_back(std::move(delivery));
    }

    std::deque<std::function<void()>> takeReplies() {
        std::lock_guard lock(mutex);
        // Swaps in an empty queue, so the handlers run without the lock and replies they cause
        // land in the new queue.
        return std::exchange(replies, {});
    }

    Response perform(httplib::Client& client, const Job& job) {
        httplib::Request request;
        request.method = job.method;
        request.path = job.path;
        if (!job.ticket.empty()) {
            request.set_header(routes::kTicketHeader, job.ticket);
        }
        if (job.method != "GET") {
            request.body = job.body;
            request.set_header("Content-Type", "application/json");
        }
        // The body is counted as it comes, whatever the framing, and cut off at the limit.
        Response response;
        request.content_receiver = [&response](const char* data, std::size_t size, std::uint64_t,
                                               std::uint64_t) {
            if (response.body.size() + size > kMaxReplyBytes) {
                response.tooLarge = true;
                return false;
            }
            response.body.append(data, size);
            return true;
        };
        const httplib::Result result = client.send(request);
        // Checked before the result, because refusing the body also makes the library report an
        // error. The transport error stays empty, so an oversized reply does not fail the calls
        // waiting behind it.
        if (response.tooLarge) {
            response.body.clear();
            return response;
        }
        if (!result) {
            return {0, {}, httplib::to_string(result.error())};
        }
        response.status = result->status;
        return response;
    }

    void run() {
        // The HTTP library writes without MSG_NOSIGNAL: a service hanging up between its check
        // of the socket and a write would end the whole game with SIGPIPE. Blocked on this
        // thread, that write fails with EPIPE and the call ends as a transport failure.
        sigset_t brokenPipe;
        sigemptyset(&brokenPipe);
        sigaddset(&brokenPipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
        httplib::Client client(settings.url);
        client.set_connection_timeout(settings.connectTimeout);
        client.set_write_timeout(settings.writeTimeout);
        client.set_read_timeout(settings.readTimeout);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        // The lock is held from here on except while a call is performed and decoded; the wait
        // releases it as well.
        std::unique_lock lock(mutex);
        active = &client;
        while (true) {
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            // Stopping wins over queued jobs, so the destructor does not wait for the backlog.
            if (stopping) {
                break;
            }
            Job job = std::move(jobs.front());
            jobs.pop_front();
            // Made before a call that the service left unanswered: it would wait out its own
            // limits behind the same silence, so it shares that failure at once.
            if (job.transportFailuresBefore < transportFailures) {
                // Example: A, B and C are queued at count 0 and A times out, raising the count to
                // 1. B and C hold 0, less than 1, and fail here unsent; D, made afterwards, holds
                // 1 and is tried.
                replies.push_back(job.complete({0, {}, "not sent: " + lastTransportError}));
                continue;
            }
            // Released for the request and the decoding, so the owner's thread can queue calls and
            // take replies meanwhile.
            lock.unlock();
            Response response = perform(client, job);
            // Copied because the response is moved away on the next line.
            const std::string unanswered = response.transportError;
            std::function<void()> delivery = job.complete(std::move(response));
            lock.lock();
            if (!unanswered.empty()) {
                // Raised under the same lock and before the reply is queued, so a retry made from
                // the failure handler carries the new count and is really sent.
                ++transportFailures;
                lastTransportError = unanswered;
            }
            replies.push_back(std::move(delivery));
        }
        // The client is local to this function; the pointer is cleared under the lock before the
        // client goes away, so the destructor cannot stop a dead one.
        active = nullptr;
    }

    ClientSettings settings;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    std::deque<std::function<void()>> replies;
    httplib::Client* active = nullptr;
    bool stopping = false;
    std::uint64_t transportFailures = 0;
    std::string lastTransportError;
    std::thread thread;
};

BackendClient::BackendClient(ClientSettings settings)
    : worker_(std::make_unique<Worker>(std::move(settings))) {}

// Defined here, where Worker is complete, as unique_ptr needs for deleting it.
BackendClient::~BackendClient() = default;

template <class Reply, class Request>
void BackendClient::send(const char* method, const char* path, const Request& request,
                         SuccessHandler<Reply> onSuccess, FailureHandler onFailure) {
    // Refused calls are counted too, since their refusal passes through the same reply queue that
    // lowers the count.
    ++pending_;
    const bool isLogin = std::string_view(path) == routes::kLogin;
    if (!isLogin && !hasSession()) {
        // Queued rather than called directly, so the handler does not run inside the caller's own
        // call. The path is kept as a bare pointer; the callers pass route constants.
        worker_->reply([onFailure = std::move(onFailure), path] {
            if (onFailure) {
                onFailure(
                    {0, errc::kNotLoggedIn, std::string("refused before any login: ") + path});
            }
        });
        return;
    }
    // Runs on the worker, once per job, since it moves the handlers out into the closure it
    // returns. The captured this is used only inside that closure, on the owner's thread.
    Completion complete = [this, onSuccess = std::move(onSuccess),
                           onFailure = std::move(onFailure)](Response response) mutable {
        Result<Reply> reply = ApiError{};
        if (response.tooLarge) {
            reply =
                ApiError{0, errc::kBadReply,
                         "the reply is larger than " + std::to_string(kMaxReplyBytes) + " bytes"};
        } else if (!response.transportError.empty()) {
            reply = ApiError{0, errc::kTransport, response.transportError};
        } else if (response.status != 200) {
            ApiError error = decodeError(response.status, response.body);
            // A longer message keeps 300 bytes plus three dots, 303 in all.
            if (error.message.size() > kMaxErrorMessage) {
                error.message.resize(kMaxErrorMessage);
                error.message += "...";
            }
            reply = std::move(error);
        } else {
            reply = decode<Reply>(response.body);
            if (!reply) {
                // Status 200 is kept here, which tells an undecodable reply from one that did not
                // arrive, where the status is 0.
                reply = ApiError{response.status, errc::kBadReply, reply.error().message};
            }
        }
        return std::function<void()>([this, reply = std::move(reply),
                                      onSuccess = std::move(onSuccess),
                                      onFailure = std::move(onFailure)] {
            if (!reply) {
                if (onFailure) {
                    onFailure(reply.error());
                }
                return;
            }
            // Stored before the success handler runs, so that handler can already make calls that
            // need a session.
            if constexpr (std::is_same_v<Reply, LoginReply>) {
                ticket_ = reply.value().ticket;
                accountId_ = reply.value().accountId;
            }
            if (onSuccess) {
                onSuccess(reply.value());
            }
        });
    };
    worker_->enqueue({method, path, encode(request), ticket_, std::move(complete)});
}

int BackendClient::deliverReplies() {
    int delivered = 0;
    for (std::function<void()>& delivery : worker_->takeReplies()) {
        // Lowered before the handler runs, so a handler asking pendingCalls() does not count its
        // own call.
        --pending_;
        ++delivered;
        delivery();
    }
    return delivered;
}

std::size_t BackendClient::pendingCalls() const {
    return pending_;
}

void BackendClient::login(const LoginRequest& request, SuccessHandler<LoginReply> onSuccess,
                          FailureHandler onFailure) {
    send<LoginReply>("POST", routes::kLogin, request, std::move(onSuccess), std::move(onFailure));
}

void BackendClient::serverTime(SuccessHandler<ServerTimeReply> onSuccess,
                               FailureHandler onFailure) {
    // The empty value merely satisfies send(); perform() puts no body on a GET.
    send<ServerTimeReply>("GET", routes::kTime, EmptyReply{}, std::move(onSuccess),
                          std::move(onFailure));
}

void BackendClient::setDisplayName(const DisplayNameRequest& request,
                                   SuccessHandler<DisplayNameReply> onSuccess,
                                   FailureHandler onFailure) {
    send<DisplayNameReply>("POST", routes::kDisplayName, request, std::move(onSuccess),
                           std::move(onFailure));
}

void BackendClient::readTitleData(SuccessHandler<TitleDataReply> onSuccess,
                                  FailureHandler onFailure) {
    send<TitleDataReply>("POST", routes::kTitleData, TitleDataRequest{}, std::move(onSuccess),
                         std::move(onFailure));
}

void BackendClient::readPlayerData(const PlayerDataReadRequest& request,
                                   SuccessHandler<PlayerDataReadReply> onSuccess,
                                   FailureHandler onFailure) {
    send<PlayerDataReadReply>("POST", routes::kPlayerDataRead, request, std::move(onSuccess),
                              std::move(onFailure));
}

void BackendClient::writePlayerData(const PlayerDataWriteRequest& request,
                                    SuccessHandler<EmptyReply> onSuccess,
                                    FailureHandler onFailure) {
    send<EmptyReply>("POST", routes::kPlayerDataWrite, request, std::move(onSuccess),
                     std::move(onFailure));
}

void BackendClient::updateStatistics(const StatisticsUpdateRequest& request,
                                     SuccessHandler<EmptyReply> onSuccess,
                                     FailureHandler onFailure) {
    send<EmptyReply>("POST", routes::kStatisticsUpdate, request, std::move(onSuccess),
                     std::move(onFailure));
}

void BackendClient::leaderboard(const LeaderboardRequest& request,
                                SuccessHandler<LeaderboardReply> onSuccess,
                                FailureHandler onFailure) {
    send<LeaderboardReply>("POST", routes::kLeaderboard, request, std::move(onSuccess),
                           std::move(onFailure));
}

void BackendClient::leaderboardAround(const LeaderboardAroundRequest& request,
                                      SuccessHandler<LeaderboardReply> onSuccess,
                                      FailureHandler onFailure) {
    send<LeaderboardReply>("POST", routes::kLeaderboardAround, request, std::move(onSuccess),
                           std::move(onFailure));
}

}  // namespace backend
