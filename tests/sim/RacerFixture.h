#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/core/PlayerAttributes.h"
#include "game/scene/AirResistance.h"
#include "game/scene/RacerTemplate.h"
#include "game/sim/Controls.h"
#include "game/sim/GravityModifier.h"
#include "game/sim/HurdleManager.h"
#include "game/sim/PlayerAnimationV2.h"
#include "game/sim/RaceContext.h"
#include "game/sim/TimerController.h"

namespace sim_test {

/// A race as a racer sees it, with the calls it makes counted.
struct FakeRace : game::RaceContext {
    game::RaceMode mode = game::RaceVocabulary::RACE_MODE_LIVE;
    game::RaceEvent event = game::RaceVocabulary::RACE_EVENT_100M;
    engine::Vec3 finish{0.0f};
    float raceTime = 0.0f;
    int falseStarts = 0;
    int kickedLane = 0;
    const game::HurdleManager* hurdleManager = nullptr;
    std::vector<int> sounds;
    const engine::ProfanityCensor* censor = nullptr;
    const engine::GameObject* firstPersonOf = nullptr;

    game::RaceMode currentRaceMode() const override { return mode; }
    game::RaceEvent currentRaceEvent() const override { return event; }
    float currentRaceTime() const override { return raceTime; }
    void beginFalseStart() override { ++falseStarts; }
    void kickStartingBlock(int lane) override { kickedLane = lane; }
    engine::Vec3 finishLinePosition() const override { return finish; }
    const game::HurdleManager* hurdles() const override { return hurdleManager; }
    void playSound(int soundId) override { sounds.push_back(soundId); }
    const engine::ProfanityCensor* nameCensor() const override { return censor; }
    bool seenInFirstPerson(const engine::GameObject& racer) const override {
        return firstPersonOf == &racer;
    }
};

/// One racer from the template, with default stats and fresh paths, initialised for an
/// event and held in the air (no ground), so only the tested code moves it.
class RacerFixture : public ::testing::Test {
  protected:
    game::PlayerAnimationV2& makeRacer(
        const std::string& tag, game::RaceEvent event = game::RaceVocabulary::RACE_EVENT_100M) {
        engine::GameObject& object = game::makeRacerFromTemplate(scene, "racer", tag);
        auto& att = *object.getComponent<game::PlayerAttributes>();
        att.setBodyProportions(game::PlayerAttributes::DEFAULT, -1);
        att.setStats(game::PlayerAttributes::DEFAULT, -1);
        att.setAnimations(game::PlayerAttributes::DEFAULT, -1);
        att.setPaths(game::PlayerAttributes::DEFAULT_PATH_LENGTH);
        auto& anim = *object.getComponent<game::PlayerAnimationV2>();
        anim.raceManager = &race;
        anim.controls = &controls;
        race.event = event;
        anim.init(event);
        anim.mode = game::PlayerAnimationV2::Set;
        anim.energy = 100.0f;
        anim.rb->setUseGravity(false);
        object.getComponent<game::GravityModifier>()->magnitude = 0.0f;
        // The tests weigh the running model's own forces; the air would blur them.
        object.getComponent<game::AirResistance>()->coefficient = 0.0f;
        return anim;
    }

    /// A hurdle of `lane` in the race's hurdle set (the manager and the set are made at the
    /// first call): the racers' forward probes look at their own lane's hurdles only.
    engine::GameObject& laneHurdle(int lane) {
        if (hurdleManager == nullptr) {
            hurdleManager = &scene.createObject("Hurdles").addComponent<game::HurdleManager>();
            hurdleManager->currentHurdlesSet = &scene.createObject("HurdlesSet");
            race.hurdleManager = hurdleManager;
        }
        ++hurdlesMade;
        return scene.createObject(
            "Hurdle (" + std::to_string(lane) + ") " + std::to_string(hurdlesMade),
            hurdleManager->currentHurdlesSet);
    }

    engine::Scene scene;
    FakeRace race;
    game::HurdleManager* hurdleManager = nullptr;
    int hurdlesMade = 0;
    engine::GameObject& controlsObject = scene.createObject("Controls");
    game::Controls& controls = controlsObject.addComponent<game::Controls>();
};

}  // namespace sim_test
