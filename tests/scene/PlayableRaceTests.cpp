/*
 * Drives a whole playable race frame by frame and checks what a user would see, hear and control.
 * Each test first calls build(), since the race pointer is null until then, and then feeds the
 * race through key events, button events on its scene or a script of leg presses. The fixture
 * advances the race in fixed steps and collects the clips queued in each one, so a test can wait
 * for a phase and afterwards ask whether a sound was played.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/scene/Time.h"
#include "engine/text/RichText.h"
#include "engine/ui/UiDriver.h"
#include "game/race/RaceManager.h"
#include "game/scene/PlayableRace.h"
#include "game/scene/RaceSounds.h"
#include "game/sim/Controls.h"

namespace {

using game::PlayableRace;
using game::PlayableRaceSettings;
using game::RaceVocabulary;
namespace names = game::hud_names;

/// One playable race at the fixed frame time, with the sounds it queued kept for checks.
class PlayableRaceTest : public ::testing::Test {
  protected:
    // Replaces the race but leaves the collected sounds, so clips of an earlier race in the same
    // test would still count as heard.
    void build(PlayableRaceSettings settings = {}) {
        race = std::make_unique<PlayableRace>(settings);
    }

    // Takes the queued one-shots after every single frame, so the list holds the clips in the
    // order of the frames that queued them.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            race->runFrame(engine::Time::kHeadlessFrameTime);
            for (const engine::OneShot& shot : race->effects().takeOneShots()) {
                sounds.push_back(shot.clip);
            }
        }
    }
    /// Runs until the phase is reached or `limit` frames pass; true when it was reached.
    bool runUntil(PlayableRace::Phase phase, int limit = 60 * 40) {
        // The phase is tested before each frame, so a phase already current costs no frame. The
        // default limit is 60 * 40 = 2400 frames, and it turns a race that never gets there into a
        // failed assertion instead of an endless loop.
        for (int i = 0; i < limit && race->phase() != phase; ++i) {
            frames(1);
        }
        // Asks the phase again instead of looking at the counter, so a phase reached on the very
        // last allowed frame still counts.
        return race->phase() == phase;
    }
    bool heard(const std::string& clip) const {
        return std::find(sounds.begin(), sounds.end(), clip) != sounds.end();
    }
    // Dereferences a static pointer without a check, so call it only once build() has made the
    // race.
    game::Controls& controls() { return *game::Controls::instance; }

    std::unique_ptr<PlayableRace> race;
    std::vector<std::string> sounds;
};

TEST_F(PlayableRaceTest, AScriptedPlayerRunsTheHundredFromMarksToTheResultSheet) {
    PlayableRaceSettings settings;
    settings.script = game::scriptedPlayer;
    build(settings);
    // No frame has run yet: the countdown is the phase a race is built in.
    EXPECT_EQ(race->phase(), PlayableRace::Phase::Countdown);
    EXPECT_EQ(race->raceManager().racers.size(), 8u) << "the player and seven bots";
    EXPECT_FALSE(race->hud().controlsButtons->activeSelf()) << "no leg buttons before the gun";
    ASSERT_TRUE(runUntil(PlayableRace::Phase::Racing));
    EXPECT_TRUE(race->hud().controlsButtons->activeSelf());
    ASSERT_TRUE(runUntil(PlayableRace::Phase::Results));

    const auto& rm = race->raceManager();
    ASSERT_NE(rm.playerAtt, nullptr);
    // The bounds are wide on purpose of the check: they accept any plausible 100 m and reject a
    // missing or runaway time, while exact results are no matter here.
    EXPECT_GT(rm.playerAtt->finishTime, 9.0f);
    EXPECT_LT(rm.playerAtt->finishTime, 30.0f);
    EXPECT_FALSE(race->hud().controlsButtons->activeSelf()) << "the buttons leave at the finish";
    // The tags are stripped first, because markup inside the text could split the words searched
    // for.
    const std::string sheet = engine::stripTags(race->hud().resultsList->text);
    EXPECT_NE(sheet.find("Player"), std::string::npos) << sheet;
    EXPECT_NE(engine::stripTags(race->hud().clockText->text).find(" s"), std::string::npos);
    for (const char* clip : {game::clips::VOICE_MARKS, game::clips::VOICE_SET, game::clips::GUN,
                             game::clips::BLOCK_RATTLE, game::clips::BLOCK_EXIT,
                             game::clips::FOOTFALL, game::clips::QUICK_CHEER}) {
        EXPECT_TRUE(heard(clip)) << clip;
    }
}

TEST_F(PlayableRaceTest, KeysAndLegButtonsReachTheSameControls) {
    build();
    ASSERT_TRUE(runUntil(PlayableRace::Phase::Racing));
    game::Controls& c = controls();

    // Button events reach the controls at once, so the flags are checked without running a frame;
    // the key events below need one frame each before their effect shows.
    ASSERT_TRUE(engine::ui::pressButton(race->scene(), names::RIGHT_LEG_BUTTON));
    EXPECT_TRUE(c.rightInput);
    EXPECT_FLOAT_EQ(c.right->colors.normal.a, 0.5f) << "press feedback";
    ASSERT_TRUE(engine::ui::releaseButton(race->scene(), names::RIGHT_LEG_BUTTON));
    EXPECT_FALSE(c.rightInput);
    EXPECT_FLOAT_EQ(c.right->colors.normal.a, 0.0f);

    race->input().keyDown(engine::Key::A);
    frames(1);
    EXPECT_TRUE(c.leftInput);
    EXPECT_FLOAT_EQ(c.left->colors.normal.a, 0.5f);
    race->input().keyUp(engine::Key::A);
    // The release of one key and the press of another fall in the same frame, and both must be
    // seen in it.
    race->input().keyDown(engine::Key::RightArrow);
    frames(1);
    EXPECT_FALSE(c.leftInput);
    EXPECT_TRUE(c.rightInput);
    race->input().keyUp(engine::Key::RightArrow);

    // A drag on a leg button is the hurdle drag of that side, until it ends.
    ASSERT_TRUE(engine::ui::dragButton(race->scene(), names::LEFT_LEG_BUTTON, {0.0f, -40.0f}));
    EXPECT_TRUE(c.hurdleInputDragLeft);
    EXPECT_FALSE(c.hurdleInputDragRight);
    ASSERT_TRUE(engine::ui::releaseButton(race->scene(), names::LEFT_LEG_BUTTON));
    EXPECT_FALSE(c.hurdleInputDragLeft);
    race->input().keyDown(engine::Key::Space);
    frames(1);
    // Space stands for a drag on both sides at once, unlike a leg button, which sets only its own
    // side.
    EXPECT_TRUE(c.hurdleInputDragLeft && c.hurdleInputDragRight);
    race->input().keyUp(engine::Key::Space);
    frames(1);
    EXPECT_FALSE(c.hurdleInputDragLeft || c.hurdleInputDragRight);
}

TEST_F(PlayableRaceTest, TheFlashingHintRunsFromTheGunUntilTheFirstPress) {
    build();
    ASSERT_TRUE(runUntil(PlayableRace::Phase::Racing));
    frames(10);
    // The right button's alpha may have either sign on this frame, so only its being non-zero is
    // checked, and the left one must be its exact negative.
    const float flashing = controls().right->colors.normal.a;
    EXPECT_NE(flashing, 0.0f);
    EXPECT_FLOAT_EQ(controls().left->colors.normal.a, -flashing) << "the buttons blink in turn";
    ASSERT_TRUE(engine::ui::clickButton(race->scene(), names::LEFT_LEG_BUTTON));
    // The frames after the click show that the hint stays off and does not write its alpha again.
    frames(5);
    EXPECT_FLOAT_EQ(controls().right->colors.normal.a, 0.0f);
    EXPECT_FLOAT_EQ(controls().left->colors.normal.a, 0.0f);
}

TEST_F(PlayableRaceTest, RestartEventChoiceAndQuit) {
    PlayableRaceSettings settings;
    settings.script = game::scriptedPlayer;
    build(settings);
    ASSERT_TRUE(runUntil(PlayableRace::Phase::Results));

    // Restarting from the result sheet keeps the event and goes back to the marks.
    race->input().keyDown(engine::Key::R);
    frames(1);
    race->input().keyUp(engine::Key::R);
    EXPECT_EQ(race->phase(), PlayableRace::Phase::Countdown);
    EXPECT_EQ(race->raceManager().raceStatus, RaceVocabulary::STATUS_MARKS);
    EXPECT_EQ(race->currentEvent(), RaceVocabulary::RACE_EVENT_100M);
    EXPECT_FALSE(race->hud().resultsPanel->activeSelf());

    // The click changes the event at once; no frame runs before the next click, which therefore
    // falls inside the half second.
    ASSERT_TRUE(engine::ui::clickButton(race->scene(), "EventButton_60m"));
    EXPECT_EQ(race->currentEvent(), RaceVocabulary::RACE_EVENT_60M);
    EXPECT_EQ(race->raceManager().raceEvent, RaceVocabulary::RACE_EVENT_60M);
    // A second press within half a second is ignored.
    ASSERT_TRUE(engine::ui::clickButton(race->scene(), "EventButton_200m"));
    EXPECT_EQ(race->currentEvent(), RaceVocabulary::RACE_EVENT_60M);

    // The digit key is accepted just one frame after the ignored click, and it switches the event
    // in the middle of a countdown.
    race->input().keyDown(engine::Key::Digit5);
    frames(1);
    EXPECT_EQ(race->currentEvent(), RaceVocabulary::RACE_EVENT_110MH);
    // Allows 60 * 60 = 3600 frames instead of the default 2400.
    ASSERT_TRUE(runUntil(PlayableRace::Phase::Results, 60 * 60));
    EXPECT_EQ(race->raceManager().racers.size(), 8u);

    EXPECT_FALSE(race->quitRequested());
    race->input().keyDown(engine::Key::Escape);
    frames(1);
    EXPECT_TRUE(race->quitRequested());
}

TEST_F(PlayableRaceTest, AnEarlyPressIsAFalseStartAndTheFieldRunsAgain) {
    PlayableRaceSettings settings;
    bool once = true;
    // The script is called with the frames since the gun. The flag limits the early press to the
    // first attempt: when the count is 0 again in the repeated start, the normal script answers,
    // so the race can reach its results. The flag is captured by reference and must outlive the
    // frames run below.
    settings.script = [&once](int framesSinceGun) -> game::ScriptedLegs {
        if (framesSinceGun == 0 && once) {
            once = false;
            return {true, false};
        }
        return game::scriptedPlayer(framesSinceGun);
    };
    build(settings);
    ASSERT_TRUE(runUntil(PlayableRace::Phase::Results, 60 * 60));
    EXPECT_EQ(race->falseStarts(), 1);
}

}  // namespace
