/*
 * Drives a session from the command line by clicking, typing and pressing keys through the game's
 * own interface. Before a frame runs it works on two schedules: the tips, the name and the event
 * are retried on every tenth frame while the game allows input, and the listed keys and clicks act
 * on their exact frames. The name has to be settled before the event is tried. Progress is read
 * from which screens are showing.
 */
#include "app/AutoPilot.h"

#include <cstdio>
#include <utility>

#include "engine/ui/UiDriver.h"
#include "game/flow/GlobalController.h"

namespace app {
namespace {

/// Frames between two tries of a step the game has not taken yet.
constexpr int kRetryFrames = 10;

// A screen that does not exist counts as not showing.
bool shows(const engine::GameObject* screen) {
    return screen != nullptr && screen->activeSelf();
}

}  // namespace

// An empty name counts as already entered, so the event can be started at the first try.
AutoPilot::AutoPilot(const Options& options, game::RaceSession& session, engine::UiInput& ui)
    : session_(session),
      ui_(ui),
      name_(options.name),
      nameDone_(options.name.empty()),
      event_(options.raceEvent),
      presses_(options.presses),
      keys_(options.keys),
      readsTips_(options.scriptedPlayer) {}

void AutoPilot::beforeFrame(int frame) {
    const game::GlobalController& gc = session_.gc();
    if (frame % kRetryFrames == 0 && gc.allowInput) {
        if (readsTips_) {
            readTips();
        }
        if (!nameDone_) {
            enterName();
        } else if (event_) {
            startEvent();
        }
    }
    engine::Input& input = session_.input();
    for (const KeyPress& press : keys_) {
        // Down for the frame asked, up again in the next.
        if (press.frame == frame) {
            // Shift goes down before the key and comes up after it, so that it is held for the
            // whole press.
            if (press.shift) {
                input.keyDown(engine::Key::LeftShift);
            }
            input.keyDown(press.key);
        } else if (press.frame + 1 == frame) {
            input.keyUp(press.key);
            if (press.shift) {
                input.keyUp(engine::Key::LeftShift);
            }
        }
    }
    for (const Press& press : presses_) {
        // A click gets one try on its frame; a missing button adds to the failures that decide the
        // exit status.
        if (press.frame == frame && !engine::ui::clickButton(session_.scene(), press.button)) {
            std::fprintf(stderr, "sprintline: frame %d: no button \"%s\" to click\n", frame,
                         press.button.c_str());
            ++failures_;
        }
    }
}

// Results are ignored because a window that stays open is clicked again at the next try.
void AutoPilot::readTips() {
    const game::ScreenSet& screens = session_.screens();
    for (const auto& [window, button] :
         {std::pair{screens.tipsWindow.root, game::screen_names::TIPS_OK_BUTTON},
          std::pair{screens.welcomeWindow.root, game::screen_names::WELCOME_CLOSE_BUTTON}}) {
        if (shows(window)) {
            static_cast<void>(engine::ui::clickButton(session_.scene(), button));
        }
    }
}

// One step per try, chosen by the screen showing: type the name, confirm it ten or more frames
// later, then leave the character creator. Reaching the setup screen ends the work, also when no
// name was asked for.
void AutoPilot::enterName() {
    const game::ScreenSet& screens = session_.screens();
    if (shows(screens.nameInputWindow)) {
        if (!nameTyped_) {
            // The confirm button follows the typed name from the next frame on.
            ui_.type(name_);
            nameTyped_ = true;
        } else {
            static_cast<void>(
                engine::ui::clickButton(session_.scene(), game::screen_names::CONFIRM_NAME_BUTTON));
        }
    } else if (shows(screens.CharacterCreatorScreen) && shows(screens.creatorBackButton)) {
        static_cast<void>(
            engine::ui::clickButton(session_.scene(), game::screen_names::CREATOR_BACK_BUTTON));
    } else if (shows(screens.SetupScreen)) {
        nameDone_ = true;
    }
}

// The countdown is the proof that the event was taken, and clearing event_ stops further tries.
// Until then the event's button is clicked each time the setup screen shows. Needs event_ to be
// set, which beforeFrame checks.
void AutoPilot::startEvent() {
    const game::ScreenSet& screens = session_.screens();
    if (shows(screens.CountdownScreen)) {
        event_.reset();
    } else if (shows(screens.SetupScreen)) {
        static_cast<void>(engine::ui::clickButton(
            session_.scene(), game::screen_names::EVENT_BUTTON_PREFIX +
                                  game::RaceVocabulary::RaceEventToString(*event_)));
    }
}

}  // namespace app
