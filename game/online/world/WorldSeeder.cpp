/*
 * Fills a service with a simulated world and leaves a marker account as the sign that it is
 * complete. seedWorld looks for the marker, runs all races in memory, uploads the players over
 * several connections and makes the marker last. A failure or a stop before that point leaves the
 * marker unmade, so the next seeding starts over. The client answers through callbacks, which
 * awaitCall turns into plain results for the upload code.
 */
#include "game/online/world/WorldSeeder.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "backend/client/BackendClient.h"
#include "backend/protocol/Result.h"
#include "game/online/ScoreEncoding.h"

namespace game {
namespace {

using Clock = std::chrono::steady_clock;

// clientSettings applies this to connecting, writing and reading separately, so it does not bound
// a call as a whole.
constexpr std::chrono::milliseconds kCallLimit{20000};
constexpr std::chrono::microseconds kReplyPoll{200};

/// One call made and waited for: the seeding has no frames to wait in.
template <class Reply, class Call>
backend::Result<Reply> awaitCall(backend::BackendClient& client, Call call) {
    // The callbacks write into this local, so the function must not return before one of them has
    // run. The loop has no time limit of its own and ends only once a reply or an error is
    // delivered.
    std::optional<backend::Result<Reply>> answer;
    call([&answer](const Reply& reply) { answer.emplace(reply); },
         [&answer](const backend::ApiError& error) { answer.emplace(error); });
    while (!answer) {
        // Sleeps only when nothing was delivered; after a delivery the answer is checked at once.
        if (client.deliverReplies() == 0) {
            std::this_thread::sleep_for(kReplyPoll);
        }
    }
    return std::move(*answer);
}

// With `create` false an unknown id is refused, which lets seedWorld ask for the marker without
// making it.
backend::Result<backend::LoginReply> login(backend::BackendClient& client,
                                           const std::string& customId, bool create) {
    return awaitCall<backend::LoginReply>(client, [&](auto ok, auto failed) {
        client.login({customId, create}, ok, failed);
    });
}

// Seed 1 with 300 players gives "world-1-complete-300"; the word in the middle keeps it apart from
// player ids such as "world-1-299". Only seed and size enter, not the events or the date.
std::string markerId(const SimulatedWorldSettings& world) {
    return "world-" + std::to_string(world.seed) + "-complete-" + std::to_string(world.players);
}

/// Sends one player as the game would; the first refusal's report, or nothing.
std::optional<std::string> uploadPlayer(backend::BackendClient& client,
                                        const SimulatedPlayer& player) {
    // The requests that follow carry no player id and rely on this login, so a client serves one
    // player at a time.
    if (auto in = login(client, player.customId, true); !in) {
        return in.error().report();
    }
    // For calls whose success has nothing to tell: the result is the refusal's report, or nothing
    // when the call went through.
    const auto empty = [&client](auto send) -> std::optional<std::string> {
        auto done = awaitCall<backend::EmptyReply>(client, send);
        return done ? std::nullopt : std::optional<std::string>(done.error().report());
    };
    auto named = awaitCall<backend::DisplayNameReply>(client, [&](auto ok, auto failed) {
        client.setDisplayName({player.displayName}, ok, failed);
    });
    if (!named) {
        return named.error().report();
    }
    const std::string flag = std::to_string(player.flagNumber);
    std::string newest;
    for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        const auto& run = player.runs[static_cast<std::size_t>(e)];
        if (!run) {
            continue;
        }
        const std::string name = RaceVocabulary::RaceEventToString(e);
        // The time travels with its run, which the service keeps as the board's ghost; one
        // event a call, as a ghost text is large.
        backend::StatisticsUpdateRequest statistics;
        statistics.statistics.push_back(
            {name, ScoreEncoding::encodeTime(run->time), run->ghostText});
        if (auto refused = empty(
                [&](auto ok, auto failed) { client.updateStatistics(statistics, ok, failed); })) {
            return refused;
        }
        // Only once the time counts, as the game sends them.
        backend::PlayerDataWriteRequest data;
        data.data = {{"RacerName_" + name, player.racerName},
                     {"Date_" + name, run->date},
                     {"FlagNumber", flag}};
        if (auto refused =
                empty([&](auto ok, auto failed) { client.writePlayerData(data, ok, failed); })) {
            return refused;
        }
        newest = run->date;
    }
    // Still empty when the player has no run at all, and then there is no total to date or send.
    if (newest.empty()) {
        return std::nullopt;
    }
    backend::PlayerDataWriteRequest totals;
    totals.data = {{"UserTotalScore", std::to_string(player.totalScore)},
                   {"Date_UserTotalScore", newest}};
    if (auto refused =
            empty([&](auto ok, auto failed) { client.writePlayerData(totals, ok, failed); })) {
        return refused;
    }
    backend::StatisticsUpdateRequest total;
    // The total travels twice: as text in the player's data above, and as a number for the board
    // here.
    total.statistics.push_back({"Total Score", player.totalScore});
    return empty([&](auto ok, auto failed) { client.updateStatistics(total, ok, failed); });
}

backend::ClientSettings clientSettings(const std::string& url) {
    backend::ClientSettings settings{url};
    settings.connectTimeout = settings.writeTimeout = settings.readTimeout = kCallLimit;
    return settings;
}

}  // namespace

WorldSeedResult seedWorld(const WorldSeedSettings& settings) {
    WorldSeedResult result;
    {
        // The probe lives in this block only, so its client is gone before the races begin.
        backend::BackendClient probe(clientSettings(settings.url));
        auto marker = login(probe, markerId(settings.world), false);
        if (marker) {
            result.alreadySeeded = true;
            return result;
        }
        // Only a missing account means that the world is missing. Any other error ends the seeding
        // here, before time is spent on races.
        if (marker.error().code != backend::errc::kAccountNotFound) {
            result.error = "the service cannot be asked: " + marker.error().report();
            return result;
        }
    }

    const auto raceStart = Clock::now();
    // A copy, so that its progress callback can be replaced; the stop pointer is copied along and
    // still refers to the caller's flag.
    SimulatedWorldSettings world = settings.world;
    if (settings.progress) {
        world.progress = [&settings](int done, int total) {
            settings.progress("racing", done, total);
        };
    }
    const std::vector<SimulatedPlayer> players = simulatePlayers(world);
    const auto stopped = [&settings] {
        return settings.world.stop != nullptr && settings.world.stop->load();
    };
    // A stop during the races leaves players incomplete, so none of them is uploaded.
    if (stopped()) {
        result.error = "stopped";
        return result;
    }
    const auto uploadStart = Clock::now();
    result.raceSeconds = std::chrono::duration<double>(uploadStart - raceStart).count();

    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    int done = 0;
    const auto work = [&] {
        // One client per thread, as each thread is logged in as a different player.
        backend::BackendClient client(clientSettings(settings.url));
        // A stop takes effect between players; one whose upload has begun is still sent to its
        // end.
        for (std::size_t i = next++; i < players.size() && !stopped(); i = next++) {
            const std::optional<std::string> refused = uploadPlayer(client, players[i]);
            // Taken after the upload, so the network calls run side by side and only the
            // bookkeeping and the progress call wait for each other.
            const std::lock_guard lock(mutex);
            // Only the first refusal is kept. The remaining players are still tried, but the error
            // keeps the marker from being made.
            if (refused && result.error.empty()) {
                result.error = players[i].customId + ": " + *refused;
            }
            if (!refused) {
                ++result.playersUploaded;
            }
            if (settings.progress) {
                settings.progress("uploading", ++done, static_cast<int>(players.size()));
            }
        }
    };
    std::vector<std::thread> uploaders;
    // A count of zero or less still gets one uploader; the calling thread itself only waits.
    for (int i = 0; i < std::max(settings.connections, 1); ++i) {
        uploaders.emplace_back(work);
    }
    for (std::thread& uploader : uploaders) {
        uploader.join();
    }
    // Testing ok() first keeps a refusal from being overwritten by "stopped".
    if (result.ok() && stopped()) {
        result.error = "stopped";
    }
    if (result.ok()) {
        backend::BackendClient client(clientSettings(settings.url));
        if (auto marked = login(client, markerId(settings.world), true); !marked) {
            result.error = "the world's marker: " + marked.error().report();
        }
    }
    result.uploadSeconds = std::chrono::duration<double>(Clock::now() - uploadStart).count();
    return result;
}

}  // namespace game
