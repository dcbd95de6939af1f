/*
 * Builds a race on a straight track without the real screens: a scene, a RaceManager and fakes
 * that record what the manager asks of them. The constructor does the wiring, enter adds racers
 * one at a time and files each under its kind, and steps moves the simulation on. Tests then read
 * the outcome from the manager and from the fakes' public fields.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/race/RaceManager.h"
#include "game/scene/RacerTemplate.h"
#include "game/scene/StraightTrack.h"
#include "game/sim/Controls.h"

namespace race_test {

struct FakeFlow : game::RaceFlow {
    int resultsScreens = 0;
    int setupScreens = 0;
    std::vector<int> tasks;
    bool reviewRequested = false;
    std::vector<engine::GameObject*> cleared;

    void showResultsScreen() override { ++resultsScreens; }
    void goSetupScreen() override { ++setupScreens; }
    // The list is copied before it is emptied. The copied pointers refer to objects already handed
    // to destroy, so their count is the only thing a test should read from them.
    void clearListAndObjects(std::vector<engine::GameObject*>& racers) override {
        cleared = racers;
        for (engine::GameObject* r : racers) {
            r->scene().destroy(*r);
        }
        racers.clear();
    }
    void addTask(int taskId) override { tasks.push_back(taskId); }
    bool HasRequestedAppStoreReview() const override { return reviewRequested; }
};

struct FakeCamera : game::RaceCamera {
    engine::GameObject* target = nullptr;
    int mode = 3;
    int startViews = 0;
    void setCameraFocus(engine::GameObject* t, int m) override {
        target = t;
        mode = m;
    }
    void setCameraFocusOnStart() override { ++startViews; }
    engine::GameObject* currentTarget() const override { return target; }
    const engine::GameObject* cameraObject() const override { return nullptr; }
    int currentCameraMode() const override { return mode; }
    // Differs from the starting mode of 3, so a test can tell a switch to the replay camera from
    // no change at all.
    int replayCameraMode() const override { return 7; }
};

struct FakeResults : game::RaceResults {
    std::vector<float> userFinishes;
    std::vector<std::pair<int, float>> lines;
    std::vector<std::pair<float, std::string>> clocks;
    void evaluateUserFinish(float x) override { userFinishes.push_back(x); }
    void addFinisherLine(engine::GameObject&, int place, float x) override {
        lines.emplace_back(place, x);
    }
    void SetClockText(float time, const std::string& name) override {
        clocks.emplace_back(time, name);
    }
    // A fixed name lets a test see that the name passed to SetClockText was taken from here.
    std::string GetDisplayName() const override { return "Ana"; }
    void startResultSheetHeader() override { ++headerStarts; }
    int headerStarts = 0;
};

/// A straight with its finish line and checkpoint, a race manager wired to fakes of the
/// screens, camera and results, and helpers that enter racers as the race setup does.
class RaceFixture : public ::testing::Test {
  protected:
    RaceFixture() {
        track = game::buildStraightTrack(scene);
        engine::GameObject& managerObject = scene.createObject("RaceManager");
        rm = &managerObject.addComponent<game::RaceManager>();
        rm->gc = &flow;
        rm->cameraController = &camera;
        rm->results = &results;
        rm->finishLineController = track.finishLine;
        rm->checkpointController = track.checkpoint;
        // The link runs both ways: the manager holds the finish line, and the finish line needs
        // the manager to have a crossing counted.
        track.finishLine->raceManager = rm;
        rm->speedText = &managerObject.addComponent<engine::Text>();
        rm->clockText = &managerObject.addComponent<engine::Text>();
        engine::GameObject& holder = scene.createObject("FinishPlaceHolder");
        // Nothing holds this object up, so gravity is turned off to keep it from falling. The
        // camera is pointed at it when the player has finished.
        holder.addComponent<engine::RigidBody>().setUseGravity(false);
        rm->finishPlaceHolder = &holder;
        controls = &scene.createObject("Controls").addComponent<game::Controls>();
        rm->controls = controls;
        rm->raceStatus = game::RaceManager::STATUS_MARKS;
    }

    /// Enters a racer of `tag` ("Player", "Bot", "Ghost") in `lane`, `metres` before the
    /// finish, as the race setup would.
    game::PlayerAnimationV2& enter(const std::string& tag, int lane, float metres = 100.0f) {
        engine::GameObject& racer =
            game::makeRacerFromTemplate(scene, tag + std::to_string(lane), tag);
        racer.setPosition({game::StraightTrack::laneCentreX(lane), 0.0f,
                           game::StraightTrack::startLineZ(metres)});
        auto& att = *racer.getComponent<game::PlayerAttributes>();
        // Racers of every kind get the same default body, stats and animations, so they differ
        // only in kind, lane and distance.
        att.setBodyProportions(game::PlayerAttributes::DEFAULT, -1);
        att.setStats(game::PlayerAttributes::DEFAULT, -1);
        att.setAnimations(game::PlayerAttributes::DEFAULT, -1);
        // Path lists are for racers that are recorded, and a ghost is driven without being
        // recorded.
        if (tag != "Ghost") {
            att.setPaths(game::PlayerAttributes::DEFAULT_PATH_LENGTH);
        }
        att.lane = lane;
        auto& anim = *racer.getComponent<game::PlayerAnimationV2>();
        anim.raceManager = rm;
        anim.controls = controls;
        anim.init(rm->raceEvent);
        // Mode and energy are set after init so that these values stand, whatever init chose.
        anim.mode = game::PlayerAnimationV2::Set;
        anim.energy = 100.0f;
        rm->racers.push_back(&racer);
        ++rm->racerCount;
        // There is room for one player: a second would take over these pointers while the first
        // stayed in racers and in the count.
        if (tag == "Player") {
            rm->player = &racer;
            rm->playerAtt = &att;
            rm->playerAnim = &anim;
            rm->playerRb = anim.rb;
            rm->playerTc = anim.tc;
            track.checkpoint->player = &racer;
            camera.target = &racer;
        } else if (tag == "Bot") {
            // The count before the increment is the new bot's index, so the first bot gets 0.
            // Entry i of bots, botAtts, botAnims and botTcs must belong to the same racer.
            const auto i = static_cast<std::size_t>(rm->opponentAddedCount++);
            rm->bots.push_back(&racer);
            rm->botAtts[i] = &att;
            rm->botAnims[i] = &anim;
            rm->botTcs[i] = anim.tc;
        } else {
            const auto i = static_cast<std::size_t>(rm->ghostCount++);
            rm->ghosts.push_back(&racer);
            rm->ghostAtts[i] = &att;
            rm->ghostAnims[i] = &anim;
        }
        return anim;
    }

    /// Runs fixed steps one at a time (frames of exactly one step).
    void steps(int n) {
        // At normal time scale a frame of one fixed step keeps frame updates and fixed updates one
        // to one, so steps(3) runs three of each.
        for (int i = 0; i < n; ++i) {
            scene.runFrame(engine::Time::kFixedDeltaTime);
        }
    }

    // Members are destroyed in reverse order, so the scene goes last and the fakes are gone by
    // then. A component must not call through gc, cameraController or results while it is being
    // destroyed.
    engine::Scene scene;
    game::StraightTrack track;
    FakeFlow flow;
    FakeCamera camera;
    FakeResults results;
    game::RaceManager* rm = nullptr;
    game::Controls* controls = nullptr;
};

}  // namespace race_test
