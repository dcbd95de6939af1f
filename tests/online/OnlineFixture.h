#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/server/EmbeddedServer.h"
#include "engine/log/Log.h"
#include "engine/store/PreferenceStore.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/RaceSession.h"
#include "game/flow/SetupManager.h"
#include "game/online/LeaderboardManager.h"
#include "game/online/OnlineSession.h"
#include "game/race/RaceManager.h"
#include "game/race/ResultSheet.h"
#include "tests/online/ServiceDoubles.h"

namespace online_test {

/// The device clock of every installation here; the service's date differs from it.
class DeviceClock : public game::DeviceClock {
  public:
    int currentSecond() const override { return 0; }
    std::string dateText() const override { return "3/14/2024"; }
};

/// One installation of the game: its own store file and login id, a race session with the
/// online parts against a service, started as the game starts.
class Installation {
  public:
    Installation(const std::filesystem::path& dir, const std::string& url,
                 const std::string& loginId,
                 std::chrono::milliseconds limit = std::chrono::milliseconds(3000));
    ~Installation();

    /// Runs frames (1/60 s of game time each, with a short real pause between them, as the
    /// service answers in real time) until `done` holds; false when it still did not after a
    /// generous while.
    bool runUntil(const std::function<bool()>& done);
    /// Runs `count` frames.
    void runFrames(int count);
    /// The user finishing a live race of `raceEvent` in `time` s (the daily challenge when
    /// `daily`): bests and tags as the result sheet gives them, then the end-of-race flow;
    /// returns once its tasks (the save and the send) are over.
    bool finishRace(game::RaceEvent raceEvent, float time, bool daily = false);
    /// The same with a real run: the user's racer and its recording from `ghostText`, finishing
    /// in `time` s (the run's own time, or a forged one).
    bool finishRun(game::RaceEvent raceEvent, const std::string& ghostText, float time);

    engine::PreferenceStore& store() { return *store_; }
    game::RaceSession& session() { return *session_; }
    game::GlobalController& gc() { return session_->gc(); }
    game::TallyhubManager& tallyhub() { return parts_->tallyhub; }
    game::OnlineServices& services() { return parts_->services; }
    game::TimeManager& timeManager() { return parts_->timeManager; }
    game::LeaderboardManager& leaderboards() { return parts_->leaderboards; }

  private:
    /// The end of a live race of `raceEvent` with `racer` as the user's, finished in `time` s.
    bool finishWith(game::RaceEvent raceEvent, float time, bool daily, engine::GameObject& racer);

    std::unique_ptr<engine::PreferenceStore> store_;
    DeviceClock clock_;
    std::unique_ptr<game::RaceSession> session_;
    std::optional<game::OnlineParts> parts_;
};

/// Which real service a test plays against.
enum class ServiceKind { Embedded, Process };

/// The real service on loopback (in this process, on a clock the test moves, or as a
/// separate sprintline-server process) and installations of the game against it.
class OnlineTest : public ::testing::TestWithParam<ServiceKind> {
  protected:
    /// 2026-03-14T12:00:00Z.
    static constexpr std::int64_t kServiceStart = 1773489600;

    void SetUp() override;
    void TearDown() override;

    /// Starts the service of `kind` over the test's database (the embedded one on the port it
    /// had before, if it ran before).
    void startService(ServiceKind kind);
    void stopService();
    std::string url() const;
    ServiceReader reader() const { return ServiceReader(url()); }
    /// Installation `name` (its store and login id kept between starts) against the service,
    /// or `serviceUrl`, not started yet.
    std::unique_ptr<Installation> installGame(
        const std::string& name, const std::string& serviceUrl = "",
        std::chrono::milliseconds limit = std::chrono::milliseconds(3000));
    /// A new start of the game on installation `name`.
    std::unique_ptr<Installation> startGame(const std::string& name,
                                            const std::string& serviceUrl = "");
    /// Moves the embedded service's clock.
    void setServiceTime(std::int64_t unixSeconds) { now_->store(unixSeconds); }
    /// Set before startService (in SetUp, before the fixture's): the service races every
    /// run sent with a time again, as a shared service and the local world do.
    bool verifiedRuns_ = false;

    std::filesystem::path dir_;
    std::unique_ptr<backend::EmbeddedServer> embedded_;
    std::unique_ptr<ServerProcess> process_;

  private:
    std::shared_ptr<std::atomic<std::int64_t>> now_ =
        std::make_shared<std::atomic<std::int64_t>>(kServiceStart);
    int embeddedPort_ = 0;
};

}  // namespace online_test
