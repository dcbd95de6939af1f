// The manual link: the operator hands one account's records and racers to another, whose
// game adopts them once at its next login, event by event.
#include "backend/client/OperatorClient.h"
#include "game/flow/RacerIds.h"
#include "game/race/ScoreCalculator.h"
#include "game/race/UserRecords.h"
#include "tests/online/OnlineFixture.h"

namespace online_test {
namespace {

using game::RaceVocabulary;
constexpr game::RaceEvent k100m = RaceVocabulary::RACE_EVENT_100M;
constexpr game::RaceEvent k200m = RaceVocabulary::RACE_EVENT_200M;
constexpr game::RaceEvent k400m = RaceVocabulary::RACE_EVENT_400M;

class ManualLinkTest : public OnlineTest {
  protected:
    std::unique_ptr<Installation> loggedIn(const std::string& name) {
        // Cleared at each start, so the log counts in the tests cover that one start alone.
        engine::Log::clear();
        auto game = startGame(name);
        // Being logged in is not enough: the link is worked on after the login, and records or
        // ghosts read earlier could be half adopted.
        EXPECT_TRUE(game->runUntil([&] {
            return game->tallyhub().loggedIn &&
                   !game->services().LinkedAccountToTallyhubIDProcessing &&
                   !game->services().isRoutineRunning("handleLogin");
        }));
        return game;
    }
    static float record(Installation& game, game::RaceEvent event) {
        // Read from the store, so it shows what was saved; an event without a record gives
        // DEFAULT_RECORD_TIME.
        return game::UserRecords(game.store()).getUserRecordTime(event);
    }
    /// The player's own stored ghost of `event`, or null.
    static engine::GameObject* ownGhost(Installation& game, game::RaceEvent event) {
        // The ghost's id is built from the racer in slot 0 and the event, so a ghost adopted under
        // another racer's id would not be found here.
        const std::string id = game::RacerIds::playerGhostId(
            game::readKey(game.store(), game::keys::customRacerSlot(0)), event);
        return game.gc().loadRacer(id, event, RaceVocabulary::GHOST_BACK_END_TAG, false, false);
    }
};

TEST_P(ManualLinkTest, TheLinkedAccountsEventsBecomeThePlayersOnceAndTheOthersStay) {
    // Each block destroys its game before the next one starts; the account ids are what is carried
    // over.
    std::string oldAccount;
    {
        auto old = loggedIn("old");
        // The old account runs the 100 m and 400 m but not the 200 m, which the new player will
        // have alone.
        ASSERT_TRUE(old->finishRace(k100m, 11.0f));
        ASSERT_TRUE(old->finishRace(k400m, 50.5f));
        oldAccount = old->tallyhub().thisUserTallyhubId;
    }
    std::string newAccount;
    {
        auto fresh = loggedIn("new");
        newAccount = fresh->tallyhub().thisUserTallyhubId;
        // Looking and finding nothing must not count as applied, or the next start would miss the
        // link made below.
        EXPECT_EQ(engine::Log::count("No manually linked Tallyhub ID specified in title data: "),
                  1);
        // This stores a time without a race, so there is a 200 m record but no ghost to go with
        // it.
        ASSERT_TRUE(game::UserRecords(fresh->store()).setUserRecord(k200m, 25.0f, "3/1/2026"));
    }
    backend::OperatorClient operatorClient(url(), kOperatorToken);
    // The receiving account comes first, the one whose records are handed over second.
    ASSERT_TRUE(operatorClient.linkAccount(newAccount, oldAccount).ok());

    {
        auto linked = loggedIn("new");
        EXPECT_EQ(engine::Log::count("Manually linking Tallyhub ID: " + oldAccount), 1);
        EXPECT_EQ(engine::Log::count("Begin saving all ghosts of racer"), 1);
        EXPECT_EQ(engine::Log::count("Done saving all ghosts of racer"), 1);
        // One for each event the old account ran.
        EXPECT_EQ(engine::Log::count("  --> playerGhostId: "), 2);
        EXPECT_EQ(engine::Log::count("login/account create success"), 2) << "and a login after";
        EXPECT_FLOAT_EQ(record(*linked, k100m), 11.0f);
        EXPECT_FLOAT_EQ(record(*linked, k400m), 50.5f);
        EXPECT_FLOAT_EQ(record(*linked, k200m), 25.0f) << "an event the account never ran stays";
        EXPECT_EQ(record(*linked, RaceVocabulary::RACE_EVENT_60M),
                  game::UserRecords::DEFAULT_RECORD_TIME);
        for (const auto& [event, time] : {std::pair{k100m, 11.0f}, std::pair{k400m, 50.5f}}) {
            engine::GameObject* ghost = ownGhost(*linked, event);
            ASSERT_NE(ghost, nullptr) << event;
            const auto& att = *ghost->getComponent<game::PlayerAttributes>();
            // The ghost must carry the adopted time and a recorded path, not just exist under the
            // right id.
            EXPECT_FLOAT_EQ(att.personalBests[static_cast<std::size_t>(event)], time);
            EXPECT_GT(att.pathLength, 0);
        }
        EXPECT_EQ(ownGhost(*linked, k200m), nullptr);
        EXPECT_EQ(game::readKey(linked->store(), game::keys::manuallyLinkedId), oldAccount);
        EXPECT_EQ(game::readKey(linked->store(), game::keys::manualLinkApplied), 1);
        // The total is worked out anew from the merged records, the player's own 200 m included.
        EXPECT_EQ(game::readKey(linked->store(), game::keys::totalScore),
                  game::ScoreCalculator::calculateScore_user(game::UserRecords(linked->store())));
    }
    // Once applied, no start looks for a link again.
    auto again = loggedIn("new");
    EXPECT_EQ(engine::Log::count("Manually linking Tallyhub ID"), 0);
    EXPECT_EQ(engine::Log::count("No manually linked Tallyhub ID"), 0);
    EXPECT_EQ(engine::Log::count("Begin saving all ghosts of racer"), 0);
}

TEST_P(ManualLinkTest, ALinkCutShortIsAppliedAtTheNextLogin) {
    std::string oldAccount;
    {
        auto old = loggedIn("old");
        ASSERT_TRUE(old->finishRace(k100m, 11.0f));
        oldAccount = old->tallyhub().thisUserTallyhubId;
    }
    {
        // A start that found the link and was killed before it had applied it.
        auto cut = installGame("cut");
        // Storing the id without manualLinkApplied is the state between finding a link and
        // finishing it.
        ASSERT_TRUE(game::writeKey(cut->store(), game::keys::manuallyLinkedId, oldAccount));
    }
    // The operator made no link for this account, so the old id can come from the store alone.
    auto resumed = loggedIn("cut");
    EXPECT_EQ(engine::Log::count("Begin saving all ghosts of racer"), 1);
    EXPECT_FLOAT_EQ(record(*resumed, k100m), 11.0f);
    EXPECT_EQ(game::readKey(resumed->store(), game::keys::manualLinkApplied), 1);
}

INSTANTIATE_TEST_SUITE_P(EmbeddedService, ManualLinkTest, ::testing::Values(ServiceKind::Embedded));

}  // namespace
}  // namespace online_test
