/*
 * Runs the service and the game against it for one test, and moves the game on frame by frame.
 * SetUp gives the test its own directory and starts the service over a database there; an
 * Installation then builds its store, session and online parts in that order. Waiting goes through
 * runUntil, which keeps the frames running so that the game's routines can progress. finishRace
 * and finishRun each prepare a racer and meet in finishWith, which sets the race state, evaluates
 * the finish and waits for the results flow.
 */
#include "tests/online/OnlineFixture.h"

#include <unistd.h>

#include <thread>

#include "backend/verifier/GameRunVerifier.h"
#include "game/core/GhostText.h"
#include "game/core/RaceVocabulary.h"
#include "game/flow/RacerTexts.h"
#include "game/flow/TaskManager.h"
#include "game/race/UserRecords.h"
#include "game/scene/RacerTemplate.h"

namespace online_test {
namespace {

/// Upper bound on any wait, so that a routine that never ends fails its test instead of
/// hanging it; no assertion depends on how long a wait takes.
constexpr auto kGiveUp = std::chrono::seconds(90);

}  // namespace

// The session is given raw pointers to the store and the clock, and the online parts are installed
// on the session. The members are declared in the same order, so they are destroyed in reverse and
// the store goes last.
Installation::Installation(const std::filesystem::path& dir, const std::string& url,
                           const std::string& loginId, std::chrono::milliseconds limit) {
    std::filesystem::create_directories(dir);
    store_ = std::make_unique<engine::PreferenceStore>((dir / "prefs.db").string());
    game::RaceSessionSettings settings;
    settings.store = store_.get();
    settings.clock = &clock_;
    settings.seed = 7;
    settings.coverTransitions = false;
    session_ = std::make_unique<game::RaceSession>(settings);
    game::OnlineSettings online;
    online.connection = {url, limit, limit, limit};
    online.loginId = loginId;
    parts_.emplace(game::installOnline(*session_, online));
}

// The daily status is set through a static call and belongs to no installation, so it is put back
// here; otherwise a daily race would carry over into the next test.
Installation::~Installation() {
    game::RaceVocabulary::SetDailyChallengeStatus(false);
}

// The condition is tested before the first frame, so one that already holds runs none. A stale log
// line can therefore end a wait at once.
bool Installation::runUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + kGiveUp;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        session_->runFrame(engine::Time::kHeadlessFrameTime);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Has no real pause between frames, so it moves game time on but gives the service hardly any time
// to answer; a wait for an answer belongs in runUntil.
void Installation::runFrames(int count) {
    for (int i = 0; i < count; ++i) {
        session_->runFrame(engine::Time::kHeadlessFrameTime);
    }
}

bool Installation::finishRun(game::RaceEvent raceEvent, const std::string& ghostText, float time) {
    engine::GameObject& racer = game::makeRacerFromTemplate(
        session_->scene(), "Player", std::string(game::RaceVocabulary::PLAYER_TAG));
    const game::Decoded<game::GhostTextParts> parts = game::splitGhostText(ghostText);
    if (!parts ||
        !game::applyRacerTexts(racer, parts->racerData, parts->pathData, raceEvent, std::nullopt)) {
        ADD_FAILURE() << "the run does not load";
        return false;
    }
    return finishWith(raceEvent, time, false, racer);
}

bool Installation::finishRace(game::RaceEvent raceEvent, float time, bool daily) {
    using game::RaceVocabulary;
    engine::GameObject& racer = game::makeRacerFromTemplate(
        session_->scene(), "Player", std::string(RaceVocabulary::PLAYER_TAG));
    auto& att = *racer.getComponent<game::PlayerAttributes>();
    att.id = "racer-" + std::to_string(raceEvent);
    att.racerName = "Ada";
    att.flagNumber = 12;
    constexpr std::int32_t kTicks = 4;
    // setPaths comes first because the loop below writes through the path members. The four ticks
    // get z positions 0, 0.5, 1 and 1.5 and right inputs 0, 1, 0 and 1.
    att.setPaths(kTicks);
    att.pathLength = kTicks;
    for (std::int32_t t = 0; t < kTicks; ++t) {
        (*att.posPathZ)[static_cast<std::size_t>(t)] = 0.5f * static_cast<float>(t);
        (*att.rightInputPath)[static_cast<std::size_t>(t)] = t % 2;
    }
    return finishWith(raceEvent, time, daily, racer);
}

bool Installation::finishWith(game::RaceEvent raceEvent, float time, bool daily,
                              engine::GameObject& racer) {
    using game::RaceVocabulary;
    game::GlobalController& controller = gc();
    game::RaceManager& rm = session_->raceManager();
    RaceVocabulary::SetDailyChallengeStatus(daily);
    controller.setupManager->setSelectedRaceEvent(raceEvent);
    rm.raceEvent = raceEvent;
    rm.raceMode = RaceVocabulary::RACE_MODE_LIVE;
    rm.cancelSaveGhost = false;
    rm.userPB = rm.userDPB = false;
    const game::UserRecords records(*store_);
    // The bests to beat come fresh from the store, so a second finish in one session is measured
    // against the first one's saved time.
    rm.userPB_time = records.getUserRecordTime(raceEvent);
    rm.userDPB_time = records.getUserDailyRecord();

    auto& att = *racer.getComponent<game::PlayerAttributes>();
    att.finishTime = time;
    rm.player = &racer;
    rm.playerAtt = &att;

    // The evaluation comes first because it decides the bests and the tag that the results flow
    // then works with.
    session_->resultSheet().evaluateUserFinish(time);
    controller.showResultsScreen();
    game::FlowServices* services = controller.services;
    return runUntil([&] {
        return !controller.isRoutineRunning("endRace") && !controller.isRoutineRunning("doTasks") &&
               services->scoreSendFinished(raceEvent, daily);
    });
}

void OnlineTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // A parameterised test's names contain slashes, which would split the path:
    // EmbeddedService/OnlineFaultTest becomes EmbeddedService_OnlineFaultTest. The cast keeps
    // isalnum off negative values, for which it is undefined.
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    dir_ = std::filesystem::temp_directory_path() /
           ("sprintline-online-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Log::clear();
    engine::Log::setEcho(false);
    startService(GetParam());
}

void OnlineTest::TearDown() {
    stopService();
    engine::Log::setEcho(true);
    std::filesystem::remove_all(dir_);
}

void OnlineTest::startService(ServiceKind kind) {
    stopService();
    const std::filesystem::path database = dir_ / "service.db";
    if (kind == ServiceKind::Process) {
        process_ = std::make_unique<ServerProcess>(SPRINTLINE_SERVER, database, verifiedRuns_);
        return;
    }
    backend::EmbeddedServerSettings settings;
    settings.databasePath = database.string();
    settings.operatorToken = kOperatorToken;
    // Zero on the first start, then the port that start reported, so a game that kept the old
    // address finds the service again.
    settings.http.port = embeddedPort_;
    // The lambda shares ownership of the time value, so setServiceTime takes effect at the
    // service's next reading, without a restart.
    settings.clock = [now = now_] {
        return std::chrono::system_clock::time_point(std::chrono::seconds(now->load()));
    };
    settings.log = [](std::string_view line) { engine::log(line); };
    if (verifiedRuns_) {
        settings.runVerifier = std::make_shared<backend::GameRunVerifier>();
    }
    backend::WorldSettings world;
    world.latestVersion = std::string(game::keys::thisAppVersion());
    world.rotationPoll = std::chrono::hours(1);
    settings.world = world;
    auto started = backend::EmbeddedServer::start(std::move(settings));
    // On failure this returns with embedded_ still empty. Called from SetUp, the fatal failure
    // also keeps GoogleTest from running the test body.
    ASSERT_TRUE(started.ok()) << started.error().report();
    embedded_ = std::move(started.value());
    embeddedPort_ = embedded_->port();
}

void OnlineTest::stopService() {
    embedded_.reset();
    process_.reset();
}

std::string OnlineTest::url() const {
    if (embedded_) {
        return embedded_->url();
    }
    if (process_) {
        return process_->url();
    }
    return "http://127.0.0.1:" + std::to_string(embeddedPort_);
}

std::unique_ptr<Installation> OnlineTest::installGame(const std::string& name,
                                                      const std::string& serviceUrl,
                                                      std::chrono::milliseconds limit) {
    return std::make_unique<Installation>(dir_ / name, serviceUrl.empty() ? url() : serviceUrl,
                                          "install-" + name, limit);
}

std::unique_ptr<Installation> OnlineTest::startGame(const std::string& name,
                                                    const std::string& serviceUrl) {
    auto game = installGame(name, serviceUrl);
    game->session().startGame();
    return game;
}

}  // namespace online_test
