#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/Time.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiInput.h"
#include "game/flow/GlobalController.h"
#include "game/flow/LegControls.h"
#include "game/flow/RaceSession.h"
#include "game/race/FinishLineController.h"
#include "game/race/RaceManager.h"

namespace flow_test {

/// A clock a test sets: the lane draw's second and the date of records.
class SettableClock : public game::DeviceClock {
  public:
    int second = 17;
    std::string date = "3/14/2024";
    int currentSecond() const override { return second; }
    std::string dateText() const override { return date; }
};

/// Notes each racer's first crossing of the finish line in a race (the race tick of the
/// step it crossed in), whether or not the race counts it.
class CrossingRecorder : public engine::Component {
  public:
    struct Crossing {
        std::string id;
        std::string tag;
        std::int32_t tick = 0;
    };
    const game::RaceManager* rm = nullptr;
    std::vector<Crossing> crossings;

    void onTriggerEnter(engine::Collider& other) override {
        if (!other.gameObject().compareTag(game::RaceVocabulary::CHEST_TAG) ||
            rm->raceTime <= game::RaceManager::MINIMUM_FINISH_RACE_TIME) {
            return;
        }
        const engine::GameObject* racer = game::RacerOfCollider(other);
        const auto& att = *racer->getComponent<game::PlayerAttributes>();
        for (const Crossing& c : crossings) {
            if (c.id == att.id) {
                return;
            }
        }
        crossings.push_back({att.id, racer->tag, rm->raceTick});
    }
};

/// Reads each first-time tip and closes it with its OK button, as a player would, a few
/// frames after it shows (the countdown waits for it at the marks).
class TipReader : public engine::Component {
  public:
    static constexpr int READING_FRAMES = 5;
    const engine::GameObject* tipsWindow = nullptr;
    int tipsRead = 0;

    void update() override {
        if (!tipsWindow->activeSelf()) {
            shownFor_ = 0;
            return;
        }
        if (++shownFor_ >= READING_FRAMES &&
            engine::ui::clickButton(scene(), game::screen_names::TIPS_OK_BUTTON)) {
            ++tipsRead;
            shownFor_ = 0;
        }
    }

  private:
    int shownFor_ = 0;
};

/// The whole game headless over a store file: the session as the app builds it (the real
/// offline services unless a test gives others), the scripted player on the leg buttons, a
/// reader of the first-time tips (unless a test switches it off), and presses by button
/// name that wait, as a person would, for the cover and the buttons' cooldown.
class GameHarness {
  public:
    explicit GameHarness(const std::filesystem::path& storeFile,
                         game::FlowServices* services = nullptr, std::int32_t seed = 5)
        : store(storeFile.string()) {
        game::RaceSessionSettings settings;
        settings.store = &store;
        settings.clock = &clock;
        settings.services = services;
        settings.seed = seed;
        session = std::make_unique<game::RaceSession>(settings);
        ui = std::make_unique<engine::UiInput>(session->scene());
        player =
            &session->scene().createObject("ScriptedPlayer").addComponent<game::ScriptedPlayer>();
        player->script = game::scriptedPlayer;
        player->raceManager = &session->raceManager();
        player->raceScreen = session->screens().RaceScreen;
        player->legButtons = session->screens().controls.root;
        recorder = &session->stadium().finishLine->gameObject().addComponent<CrossingRecorder>();
        recorder->rm = &session->raceManager();
        tipReader = &session->scene().createObject("TipReader").addComponent<TipReader>();
        tipReader->tipsWindow = session->screens().tipsWindow.root;
    }

    game::GlobalController& gc() { return session->gc(); }
    game::RaceManager& rm() { return session->raceManager(); }
    const game::ScreenSet& screens() const { return session->screens(); }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            session->runFrame(engine::Time::kHeadlessFrameTime);
        }
    }
    /// Runs frames until `condition` holds; false when `limit` frames pass first.
    bool runUntil(const std::function<bool()>& condition, int limit = 60 * 120) {
        for (int i = 0; i < limit && !condition(); ++i) {
            frames(1);
        }
        return condition();
    }
    static bool shows(const engine::GameObject* screen) { return screen->activeSelf(); }

    /// Clicks `button` once the screens take input and the buttons' cooldown is over.
    [[nodiscard]] bool tap(std::string_view button) {
        game::GlobalController& g = gc();
        if (!runUntil([&g] {
                return g.allowInput &&
                       g.timeSinceButtonpress > game::GlobalController::COOLDOWN_BUTTON_PRESS;
            })) {
            return false;
        }
        return engine::ui::clickButton(session->scene(), button);
    }
    void type(std::string_view text) { ui->type(text); }

    /// Runs until the live race's player has finished and the finish screen shows.
    bool runRace() {
        return runUntil([this] {
            return shows(screens().FinishScreen) && rm().playerAnim != nullptr &&
                   rm().playerAnim->finished;
        });
    }

    SettableClock clock;
    engine::PreferenceStore store;
    std::unique_ptr<game::RaceSession> session;
    std::unique_ptr<engine::UiInput> ui;
    CrossingRecorder* recorder = nullptr;
    /// The scripted player on the leg buttons; disable it to play otherwise.
    game::ScriptedPlayer* player = nullptr;
    /// Disable it (setEnabled(false)) to leave the tips to the test.
    TipReader* tipReader = nullptr;
};

}  // namespace flow_test
