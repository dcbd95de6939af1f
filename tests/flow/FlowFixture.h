#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "game/flow/GlobalController.h"
#include "game/flow/RaceSession.h"
#include "game/flow/SetupManager.h"
#include "game/race/SetupHooks.h"
#include "game/scene/RacerTemplate.h"

namespace flow_test {

/// The parts above the main controller, as plain values a test sets.
class FakeServices : public game::FlowServices {
  public:
    struct Submission {
        std::string package;
        game::RaceEvent raceEvent = 0;
        std::string overrideDate;
        bool dailyChallenge = false;
    };

    std::string login = "LOGIN42";
    std::string name = "Ada";
    std::int32_t flag = 12;
    std::optional<std::string> ghostText;
    std::vector<Submission> submissions;
    std::vector<std::string> namesSent;
    /// Whether the sends and the ghost search have ended, as a backend would say.
    bool sendsFinished = true;
    bool onlineOpponents = false;
    int ghostFetches = 0;
    bool fetchFinished = true;
    bool searchFailed = false;
    bool dailyInfoSucceeded = false;
    bool dailyInfoFailed = false;
    std::int32_t dailyIteration = 0;
    std::int32_t lastIteration = 0;
    int dailyPlayersLoaded = 0;
    int logins = 0;
    int dailyStarts = 0;

    std::string loginId() const override { return login; }
    std::string displayName() const override { return name; }
    std::int32_t GetFlagNumber() const override { return flag; }
    void setUserDisplayName(const std::string& sent) override { namesSent.push_back(sent); }
    void handleLogin(bool, bool) override { ++logins; }
    void submitScore(const std::string& package, game::RaceEvent raceEvent,
                     std::string_view overrideDate, bool dailyChallenge) override {
        submissions.push_back({package, raceEvent, std::string(overrideDate), dailyChallenge});
    }
    bool scoreSendFinished(game::RaceEvent, bool) const override { return sendsFinished; }
    bool onlineOpponentsAvailable() const override { return onlineOpponents; }
    void FetchNewGhosts(game::RaceEvent, bool) override { ++ghostFetches; }
    bool ghostFetchFinished() const override { return fetchFinished; }
    bool ghostSearchFailed(game::RaceEvent) const override { return searchFailed; }
    std::optional<std::string> downloadedGhostText(game::RaceEvent, int) const override {
        return ghostText;
    }
    void StartDailyChallenge() override { ++dailyStarts; }
    void LoadDailyChallengePlayer() override { ++dailyPlayersLoaded; }
    void UpdateDailyChallengeInfo() override {}
    bool dailyChallengeInfoSucceeded() const override { return dailyInfoSucceeded; }
    bool dailyChallengeInfoFailed() const override { return dailyInfoFailed; }
    std::int32_t dailyChallengeIteration() const override { return dailyIteration; }
    std::int32_t lastParticipatedIteration() const override { return lastIteration; }
    void setLastParticipatedIteration(std::int32_t iteration) override {
        lastIteration = iteration;
    }
};

class FixedClock : public game::DeviceClock {
  public:
    int currentSecond() const override { return 0; }
    std::string dateText() const override { return "3/14/2024"; }
};

/// A store file whose writes can be made to fail after a number of them, as a full disk or
/// a killed process would leave it: a trigger in the file counts writes down and aborts the
/// one that finds the budget spent. The store under test sees only refused writes.
class FailingStoreFile {
  public:
    explicit FailingStoreFile(const std::string& path) : path_(path) {}

    /// From now on `writes` more writes succeed, then every write is refused.
    void failAfter(int writes) {
        exec(
            "CREATE TABLE IF NOT EXISTS budget (n INTEGER NOT NULL);"
            "DELETE FROM budget; INSERT INTO budget VALUES (" +
            std::to_string(writes) +
            ");"
            "CREATE TRIGGER IF NOT EXISTS spend_insert BEFORE INSERT ON prefs BEGIN"
            " SELECT RAISE(ABORT, 'disk full') WHERE (SELECT n FROM budget) <= 0;"
            " UPDATE budget SET n = n - 1; END;"
            "CREATE TRIGGER IF NOT EXISTS spend_delete BEFORE DELETE ON prefs BEGIN"
            " SELECT RAISE(ABORT, 'disk full') WHERE (SELECT n FROM budget) <= 0;"
            " UPDATE budget SET n = n - 1; END;");
    }
    /// Writes succeed again.
    void heal() {
        exec("DROP TRIGGER IF EXISTS spend_insert; DROP TRIGGER IF EXISTS spend_delete;");
    }

  private:
    void exec(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        const std::string message = error != nullptr ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }

    std::string path_;
};

/// A race session over a store file, with fake services and a fixed clock; the game is not
/// started (tests start it, or call the main controller's parts on their own).
class FlowFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              (std::string("flow_") + info->test_suite_name() + "_" + info->name() + "_" +
               std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        openStore();
        engine::Log::clear();
    }
    void TearDown() override {
        session.reset();
        store.reset();
        std::filesystem::remove_all(dir);
    }

    std::string storePath() const { return (dir / "prefs.db").string(); }

    /// A new game start: a fresh session over the same file.
    void openStore() {
        session.reset();
        store.reset();
        store = std::make_unique<engine::PreferenceStore>(storePath());
        game::RaceSessionSettings settings;
        settings.store = store.get();
        settings.clock = &clock;
        settings.services = &services;
        // Every start draws anew, as a new start of the game would.
        settings.seed = 7 + starts++;
        settings.coverTransitions = false;
        session = std::make_unique<game::RaceSession>(settings);
        scene = &session->scene();
        gc = &session->gc();
        setup = &session->setup();
        // The first-time flags as this store holds them, whatever an earlier test left.
        gc->readFirstTimeFlags();
    }

    /// An inactive racer with a short recording for `raceEvent`.
    engine::GameObject& recordedRacer(const std::string& id, game::RaceEvent raceEvent,
                                      std::int32_t ticks = 3) {
        engine::GameObject& racer = game::makeRacerFromTemplate(*scene, id, "Player");
        racer.setActive(false);
        auto& att = *racer.getComponent<game::PlayerAttributes>();
        att.id = id;
        att.racerName = "Ada";
        att.flagNumber = 12;
        att.setPaths(ticks);
        att.pathLength = ticks;
        for (std::int32_t t = 0; t < ticks; ++t) {
            (*att.posPathZ)[static_cast<std::size_t>(t)] = 0.5f * static_cast<float>(t);
            (*att.rightInputPath)[static_cast<std::size_t>(t)] = t % 2;
        }
        att.finishTime = 11.25f;
        att.personalBests[static_cast<std::size_t>(raceEvent)] = 11.25f;
        return racer;
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::PreferenceStore> store;
    std::unique_ptr<game::RaceSession> session;
    engine::Scene* scene = nullptr;
    int starts = 0;
    game::GlobalController* gc = nullptr;
    game::SetupManager* setup = nullptr;
    FakeServices services;
    FixedClock clock;
};

}  // namespace flow_test
