/*
 * Gives race tests a race manager whose surroundings are scripted. One fake object stands in for
 * the screens, tips window, clock, setup choices and sound player; it returns values a test can
 * change and records the calls made to it. The fixture connects that fake and a fresh store to the
 * manager, and builds inactive template racers that tests hand to setupRace. It also sets the
 * static first-race and daily challenge flags before each test and clears them after, since they
 * outlive the fixture.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RaceFixture.h"
#include "engine/store/PreferenceStore.h"
#include "game/race/FirstTimeFlags.h"
#include "game/race/SetupHooks.h"

namespace race_test {

/// The main controller's side of the start, the tips window, the clock, the setup screen's
/// choices and the sound player, all scripted. goRaceScreen does what the race screen does.
struct FakeStage : game::RaceScreens,
                   game::TipsWindow,
                   game::DeviceClock,
                   game::SetupChoices,
                   game::SoundPlayer {
    // Must be set before goRaceScreen is called, which uses it unchecked; the fixture's
    // constructor does this.
    game::RaceManager* rm = nullptr;
    int raceScreens = 0, restarts = 0, falseStartFlashes = 0, falseStartFlashEnds = 0;
    int celebrations = 0;
    int replayIndex = 0;
    bool tipsShowing = false;
    // Tips in the order they were shown. Showing one does not turn tipsShowing on, so a test that
    // needs an open window sets that itself.
    std::vector<Tip> tipsShown;
    // Fixed clock and setup values, so that a race comes out the same on every run until a test
    // changes them.
    int second = 17;
    std::string today = "1/5/2024";
    int type = 1;
    float difficulty = 0.5f;
    std::vector<int> sounds;

    void goRaceScreen() override {
        ++raceScreens;
        // The status changes first, so the racers are set off in a race that is already going.
        rm->raceStatus = game::RaceManager::STATUS_GO;
        rm->setOffRacers();
    }
    void restartRace() override { ++restarts; }
    void FalseStartFlashStart() override { ++falseStartFlashes; }
    void FalseStartFlashEnd() override { ++falseStartFlashEnds; }
    void CelebratoryFlashStart() override { ++celebrations; }
    int replayPlayerIndex() const override { return replayIndex; }
    bool isShowing() const override { return tipsShowing; }
    void show(Tip tip) override { tipsShown.push_back(tip); }
    int currentSecond() const override { return second; }
    std::string dateText() const override { return today; }
    int currentOpponentType() const override { return type; }
    float GetOpponentDifficultySetting() const override { return difficulty; }
    void PlaySound(int soundId) override { sounds.push_back(soundId); }
};

/// A race fixture whose race manager builds its races through setupRace on the straight,
/// from template racers made here.
class SetupFixture : public RaceFixture {
  protected:
    SetupFixture() {
        // The track and racer factory have to be in place before a test calls setupRace, which
        // builds the race from them.
        track.installInto(*rm);
        rm->racerFactory = game::makeRacerFromTemplate;
        rm->store = &store;
        rm->screens = &stage;
        rm->tipsWindow = &stage;
        rm->deviceClock = &stage;
        rm->setupChoices = &stage;
        rm->sound = &stage;
        // Closes the loop: the manager calls the stage, and the stage calls back into the manager.
        stage.rm = rm;
        rm->RacersFieldParent = &scene.createObject("RacersField");
        backEndParent = &scene.createObject("RacersBackEnd");
        rm->raceStatus = game::RaceManager::STATUS_INACTIVE;
        // Tests start as if the first races were already behind the user. A test of first-race
        // behaviour turns the flag it needs off before acting.
        game::FirstTimeFlags::hasFirstRace = true;
        game::FirstTimeFlags::hasFirstRace_400m = true;
        game::FirstTimeFlags::hasFirstRace_hurdles = true;
        game::FirstTimeFlags::hasFirstRace_dailyChallenge = true;
        game::FirstTimeFlags::finishedFirstRace = true;
        game::RaceManager::DAILY_CHALLENGE = false;
    }
    ~SetupFixture() override {
        // These are statics, so a value left by one test would otherwise reach whichever runs next
        // in the process.
        game::FirstTimeFlags::hasFirstRace = false;
        game::FirstTimeFlags::hasFirstRace_400m = false;
        game::FirstTimeFlags::hasFirstRace_hurdles = false;
        game::FirstTimeFlags::hasFirstRace_dailyChallenge = false;
        game::FirstTimeFlags::finishedFirstRace = false;
        game::RaceManager::DAILY_CHALLENGE = false;
    }

    /// A hidden template racer of `kind` ("Player", "Bot", "Ghost") with default settings.
    engine::GameObject& makeTemplate(const std::string& kind, const std::string& name) {
        // The kind goes into the object's name, and the attributes below must exist on the result
        // because they are used without a null check.
        engine::GameObject& t = game::makeRacerFromTemplate(scene, name, kind + " (Back End)");
        t.setParent(backEndParent);
        auto& att = *t.getComponent<game::PlayerAttributes>();
        att.racerName = name;
        att.setBodyProportions(game::PlayerAttributes::DEFAULT, -1);
        att.setStats(game::PlayerAttributes::DEFAULT, -1);
        att.setAnimations(game::PlayerAttributes::DEFAULT, -1);
        att.setPaths(game::PlayerAttributes::DEFAULT_PATH_LENGTH);
        if (kind == "Bot") {
            att.pathLength = game::PlayerAttributes::DEFAULT_PATH_LENGTH;
        }
        // Templates stay inactive, so they take no part in the scene themselves.
        t.setActive(false);
        return t;
    }

    /// The player first, then `bots` bots.
    std::vector<engine::GameObject*> makeField(int bots) {
        // The player is always at index 0, and tests rely on racers[0] being the user in what
        // setupRace returns.
        std::vector<engine::GameObject*> field{&makeTemplate("Player", "Ana")};
        for (int i = 0; i < bots; ++i) {
            field.push_back(&makeTemplate("Bot", "Bot" + std::to_string(i)));
        }
        return field;
    }

    // The racer must carry PlayerAttributes; a null component is not handled.
    static int laneOf(const engine::GameObject* racer) {
        return racer->getComponent<game::PlayerAttributes>()->lane;
    }
    // Lanes come back in the order of the racers given, not sorted.
    static std::vector<int> lanesOf(const std::vector<engine::GameObject*>& racers) {
        std::vector<int> lanes;
        for (const engine::GameObject* r : racers) {
            lanes.push_back(laneOf(r));
        }
        return lanes;
    }

    // The manager holds the addresses of this store and the stage, not copies, so a test can
    // change either one in the middle of a race.
    engine::PreferenceStore store{":memory:"};
    FakeStage stage;
    engine::GameObject* backEndParent = nullptr;
};

}  // namespace race_test
