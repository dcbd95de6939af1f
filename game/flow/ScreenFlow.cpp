// The screens: changes, the transition with its cover and deferred tasks, the status line,
// the colour flashes and the buttons' interactivity.
#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/flow/GlobalController.h"
#include "game/flow/InfoWindows.h"
#include "game/flow/LoadingImageController.h"
#include "game/flow/NotificationBlipController.h"
#include "game/flow/SettingsManager.h"
#include "game/flow/SetupManager.h"
#include "game/flow/SetupPreview.h"
#include "game/flow/UnlockManager.h"
#include "game/flow/screens/Widgets.h"
#include "game/race/CountdownController.h"
#include "game/race/RaceManager.h"
#include "game/sim/Controls.h"

namespace game {
namespace {

/// How much the transition cover's opacity changes per frame.
constexpr float kCoverStep = 0.1f;
// At 0.3 real seconds a step, the four texts below make a cycle of 1.2 seconds.
constexpr double kLoadingDotSeconds = 0.3;
constexpr const char* kLoadingDots[] = {"", ".", "..", "..."};

constexpr engine::Color kStartFlashColor{0.58431375f, 1.0f, 0.5686275f, 1.0f};
// Opacity lost per real second: the start flash begins at 1, so it's gone after about one second.
constexpr float kStartFlashFadePerSecond = 1.0f;
constexpr float kHurdleFlashFadePerSecond = 0.75f;
// The celebration tint reaches its 0.3 ceiling after 0.2 s (0.3 / 1.5) and goes once round the
// colour wheel in about 1.43 s (1 / 0.7), both in game time.
constexpr float kCelebrationRisePerSecond = 1.5f;
constexpr float kCelebrationOpacity = 0.3f;
constexpr float kCelebrationHuePerSecond = 0.7f;
constexpr engine::Color kFalseStartColor{1.0f, 0.0f, 0.0f, 1.0f};
// Used for rising as well as fading: the first fade from 1 takes about 0.67 s, then each pulse
// takes 0.5 s up to 0.75 and 0.5 s down, so the three pulses end roughly 3.7 s after the start.
constexpr float kFalseStartFadePerSecond = 1.5f;
constexpr float kFalseStartPulseOpacity = 0.75f;
constexpr int kFalseStartPulses = 3;
constexpr const char* kFalseStartNotice = "<b>False start!</b>";

/// The routine name of every flash: one flash shows at a time on the flash image.
constexpr const char* kFlashRoutine = "screenFlash";

void hide(engine::GameObject* object) {
    object->setActive(false);
}

}  // namespace

// Keeps one step of history. The go...Screen() methods call it when a change begins, so with a
// cover currentScreen already names the target while the old screen is still visible.
void GlobalController::SetCurrentScreen(const std::string& cur) {
    returnScreen = currentScreen;
    currentScreen = cur;
}

// A countdown still running is cancelled here, so that it can't go on to start a race behind the
// start screen.
void GlobalController::goStartScreen() {
    startRoutine("screenTransition", screenTransition(START_SCREEN, false));
    countdownController->cancelCountdown();
    raceManager->raceStatus = RaceVocabulary::STATUS_INACTIVE;
    SetCurrentScreen("start");
}

void GlobalController::goSetupScreen() {
    startRoutine("screenTransition", screenTransition(SETUP_SCREEN, false));
    raceManager->raceStatus = RaceVocabulary::STATUS_INACTIVE;
    SetCurrentScreen("setup");
}

// Leaves the race status alone: opened from the finish screen, the race stays finished while the
// board is shown.
void GlobalController::goLeaderboardScreen() {
    startRoutine("screenTransition", screenTransition(LEADERBOARD_SCREEN, false));
    SetCurrentScreen("leaderboard");
}

void GlobalController::goCountDownScreen(RaceMode raceMode) {
    // Before the transition: the countdown it starts on arrival must be the new one, in the
    // new mode, even when the transition arrives at once.
    raceManager->raceMode = raceMode;
    countdownController->cancelCountdown();
    startRoutine("screenTransition", screenTransition(COUNTDOWN_SCREEN, false));
    SetCurrentScreen("countDown");
}

// No cover and no deferred tasks: the race screen has to be there the moment the countdown ends,
// with the flash as the only effect. The status is set to go before the racers are set off.
void GlobalController::goRaceScreen() {
    startRoutine("screenTransition", screenTransition(RACE_SCREEN, true));
    startFlash();
    raceManager->raceStatus = RaceVocabulary::STATUS_GO;
    raceManager->setOffRacers();
    SetCurrentScreen("race");
}

void GlobalController::goFinishScreen() {
    startRoutine("screenTransition", screenTransition(FINISH_SCREEN, true));
    raceManager->raceStatus = RaceVocabulary::STATUS_FINISHED;
    SetCurrentScreen("finish");
}

void GlobalController::goEmptyScreen() {
    startRoutine("screenTransition", screenTransition(EMPTY_SCREEN, false));
    raceManager->raceStatus = RaceVocabulary::STATUS_INACTIVE;
    SetCurrentScreen("empty");
}

// Going back is itself a screen change, so it swaps the two names: from finish to leaderboard and
// back, returnScreen becomes "leaderboard". Names without a branch, such as "countDown" or
// "empty", lead to the setup screen.
void GlobalController::goReturnScreen() {
    if (returnScreen == "finish") {
        goFinishScreen();
    } else if (returnScreen == "leaderboard") {
        goLeaderboardScreen();
    } else if (returnScreen == "race") {
        goRaceScreen();
    } else if (returnScreen == "characterCreator") {
        goCharacterCreatorScreen();
    } else if (returnScreen == "start") {
        goStartScreen();
    } else {
        goSetupScreen();
    }
}

// Swaps the screens. With a cover it fades in, runs the deferred tasks behind it, swaps and fades
// out; an immediate change has no wait in it and goes straight to the swap. nextScreen is taken by
// value because the routine can outlive the caller's string. Input is given back only by the last
// line, so a routine stopped halfway leaves it off until a later transition completes.
engine::Routine GlobalController::screenTransition(std::string nextScreen, bool immediate) {
    allowInput = false;
    screens.TransitionScreen->setActive(true);
    controls->Hide();
    engine::Color& cover = screens.transitionCover->color;
    // The loading picture is as opaque as the cover.
    const auto coverTo = [this, &cover, immediate](float alpha) {
        cover.a = alpha;
        screens.loadingPicture->color.a = immediate ? 0.0f : alpha;
    };
    if (!immediate) {
        loadingImageController->showLoadingImage();
        // The step is per frame, not per second: a full fade takes about ten frames at whatever
        // frame rate. With coverTransitions off the loop is skipped and the cover jumps to full.
        while (coverTransitions && cover.a < 1.0f) {
            coverTo(cover.a + kCoverStep);
            co_await engine::nextFrame();
        }
        // Repeated steps of 0.1 need not land exactly on 1, so the end value is set outright.
        coverTo(1.0f);
        // Must be cleared before the runner starts. The runner may finish within
        // startTaskRunner(), and clearing the flag afterwards would lose that and leave the wait
        // below hanging.
        allTasksCompleted = false;
        AnimateLoadingTextStart();
        startTaskRunner();
        // Skips the wait when the tasks were already done on return, so no frame is spent on it.
        if (!allTasksCompleted) {
            co_await engine::until([this] { return allTasksCompleted; });
        }
        AnimateLoadingTextCancel();
    }
    // Reset before the new screen is shown, so that a changed time scale from the last race
    // doesn't carry over into what showScreen() starts, such as the countdown.
    scene().time().setTimeScale(DEFAULT_TIME_SCALE);
    // Hiding comes first: it also turns off things showScreen() turns on again, such as the race
    // UI and the setup preview.
    hideScreens();
    showScreen(nextScreen);
    if (!immediate) {
        while (coverTransitions && cover.a > 0.0f) {
            coverTo(cover.a - kCoverStep);
            co_await engine::nextFrame();
        }
        coverTo(0.0f);
    }
    screens.TransitionScreen->setActive(false);
    allowInput = true;
}

// Clears the ground for showScreen(), whichever screen was up. The leg controls aren't in the list
// because screenTransition() has already hidden them.
void GlobalController::hideScreens() {
    for (engine::GameObject* screen :
         {screens.RaceUI, screens.StartScreen, screens.SetupScreen, screens.LeaderboardScreen,
          screens.CharacterCreatorScreen, screens.CountdownScreen, screens.RaceScreen,
          screens.FinishScreen}) {
        hide(screen);
    }
    // The preview has a camera of its own, so hiding the setup screen's object alone would leave
    // it rendering.
    previewCamera_setup->gameObject().setActive(false);
    setupManager->showPreview(false);
    // The setup screen's windows go with it.
    settingsManager->hide();
    welcomeManager->hide();
    helpWindowController->hide();
    creditsWindowController->hide();
    unlockManager->hide();
}

// Only turns things on and counts on hideScreens() having run just before. A name that matches no
// branch shows nothing.
void GlobalController::showScreen(const std::string& nextScreen) {
    // The celebration colours may run on over the finish and start screens; arriving at another
    // screen ends them.
    if (nextScreen != FINISH_SCREEN && nextScreen != START_SCREEN) {
        CelebratoryFlashEnd();
    }
    if (nextScreen == SETUP_SCREEN) {
        screens.SetupScreen->setActive(true);
        previewCamera_setup->gameObject().setActive(true);
        setupManager->showPreview(true);
        // The racer may have changed in the character creator (the edit button's way).
        setupManager->UpdatePreviewRacer();
        setupManager->ToggleEditButton();
        setupManager->EntryAnim();
        // The flag is set before the window opens and isn't cleared here, so later visits to the
        // setup screen don't bring the welcome back.
        if (firstStart && !welcomeShown) {
            welcomeShown = true;
            welcomeManager->show();
        }
    } else if (nextScreen == RACE_SCREEN) {
        screens.RaceScreen->setActive(true);
        screens.RaceUI->setActive(true);
        controls->Show();
    } else if (nextScreen == CHARACTER_CREATOR_SCREEN) {
        screens.CharacterCreatorScreen->setActive(true);
        if (colorPicker != nullptr) {
            colorPicker->onScreenShown();
        }
    } else if (nextScreen == FINISH_SCREEN) {
        screens.FinishScreen->setActive(true);
    } else if (nextScreen == EMPTY_SCREEN) {
        screens.EmptyScreen->setActive(true);
    } else if (nextScreen == START_SCREEN) {
        screens.StartScreen->setActive(true);
        loadingImageController->OnStartScreenLoad();
        // Passing through the start screen puts the event choice back to the 100 m.
        setupManager->setSelectedRaceEvent(RaceVocabulary::RACE_EVENT_100M, false);
    } else if (nextScreen == COUNTDOWN_SCREEN) {
        screens.CountdownScreen->setActive(true);
        controls->Show();
        // Started on arrival rather than in goCountDownScreen(), so that the starter's calls don't
        // run unseen behind the cover. The mode is the one stored there before the transition
        // began.
        countdownController->startCountdown(raceManager->raceMode);
    } else if (nextScreen == LEADERBOARD_SCREEN) {
        screens.LeaderboardScreen->setActive(true);
        if (leaderboardScreen != nullptr) {
            leaderboardScreen->OnLeaderboardScreenShown();
        } else {
            // With no leaderboard component to fill the board, the screen says there is no
            // connection instead of staying blank.
            screens.leaderboard.noConnectionIndicator->setActive(true);
        }
    }
}

void GlobalController::showNotificationBlip(const std::string& message, float time) {
    engine::log("notification: " + message);
    // The earlier message's routine is still waiting to hide the blip. Left running, a 3 s message
    // followed by another at 2 s would take the second one away after a single second.
    stopRoutine("showNotificationBlip");
    startRoutine("showNotificationBlip", notificationBlip(message, time));
}

engine::Routine GlobalController::notificationBlip(std::string message, float time) {
    notificationBlipController->setText(message);
    notificationBlipController->show();
    co_await engine::seconds(time);
    notificationBlipController->hide();
}

void GlobalController::SetStatusMessage(const std::string& msg) {
    statusMessage = msg;
    screens.statusText->text = msg;
}

// The dots have no end of their own; they run until AnimateLoadingTextCancel() stops them once the
// tasks are done.
void GlobalController::AnimateLoadingTextStart() {
    startRoutine("_AnimateLoadingText", animateLoadingText());
}

void GlobalController::AnimateLoadingTextCancel() {
    stopRoutine("_AnimateLoadingText");
}

// The index runs 0, 1, 2, 3 and wraps to 0. Real seconds keep the pace steady whatever the time
// scale is at that point.
engine::Routine GlobalController::animateLoadingText() {
    for (std::size_t i = 0;; i = (i + 1) % std::size(kLoadingDots)) {
        screens.dotdotdotText->text = kLoadingDots[i];
        co_await engine::realSeconds(kLoadingDotSeconds);
    }
}

// Sets the flash image to the colour at the given opacity and lowers it to nothing in unscaled
// time, so slow motion doesn't stretch it. The colour's own alpha is ignored. An opacity of 0 ends
// at once without waiting a frame.
engine::Routine GlobalController::fadeFlash(engine::Color colour, float opacity,
                                            float perRealSecond) {
    engine::Color& flash = screens.screenFlash->color;
    flash = engine::Color{colour.r, colour.g, colour.b, opacity};
    while (flash.a > 0.0f) {
        // Waiting before subtracting lets the first frame show the full opacity.
        co_await engine::nextFrame();
        flash.a -= perRealSecond * scene().time().unscaledDeltaTime();
    }
    // The last subtraction usually goes below 0; the image is left at exactly 0.
    flash.a = 0.0f;
}

void GlobalController::startFlash() {
    // The image is shared, and a hurdle flash may have left its picture on it; without a sprite
    // the flash is a plain colour.
    screens.screenFlash->sprite.clear();
    startRoutine(kFlashRoutine, fadeFlash(kStartFlashColor, 1.0f, kStartFlashFadePerSecond));
}

void GlobalController::ScreenFlashHurdle(const engine::Color& colour, float strength) {
    stopRoutine(kFlashRoutine);
    screens.screenFlash->sprite = sprites::HURDLE_FLASH;
    startRoutine(kFlashRoutine, fadeFlash(colour, strength, kHurdleFlashFadePerSecond));
}

void GlobalController::PlaySound(int soundId) {
    if (audioController != nullptr) {
        audioController->PlaySound(soundId);
    }
}

// Runs until stopped, in game time, so it slows down with the race. At 60 frames a second the
// opacity grows by 0.025 a frame and holds at 0.3 from the twelfth on.
engine::Routine GlobalController::celebratoryFlash() {
    float hue = 0.0f;
    float opacity = 0.0f;
    for (;;) {
        const float dt = scene().time().deltaTime();
        opacity = std::min(opacity + kCelebrationRisePerSecond * dt, kCelebrationOpacity);
        hue += kCelebrationHuePerSecond * dt;
        // Keeps the hue within one turn: 1.01 becomes 0.01.
        hue -= hue > 1.0f ? 1.0f : 0.0f;
        engine::Color colour = engine::hsvToRgb(hue, 1.0f, 1.0f);
        colour.a = opacity;
        screens.screenFlash->color = colour;
        co_await engine::nextFrame();
    }
}

void GlobalController::CelebratoryFlashStart() {
    // The celebration has a routine name of its own, so the other flash must be stopped by hand;
    // otherwise both would write the image's colour every frame.
    stopRoutine(kFlashRoutine);
    screens.screenFlash->sprite.clear();
    startRoutine("celebratoryFlash", celebratoryFlash());
}

void GlobalController::CelebratoryFlashEnd() {
    // Without this test, a call with no celebration running would wipe out a start or hurdle flash
    // that is using the same image.
    if (isRoutineRunning("celebratoryFlash")) {
        stopRoutine("celebratoryFlash");
        screens.screenFlash->color = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
    }
}

// One full fade, then equal pulses, in unscaled time. The clamps make each ramp end exactly on its
// limit, where the next loop takes over.
engine::Routine GlobalController::falseStartFlash() {
    engine::Color& flash = screens.screenFlash->color;
    flash = kFalseStartColor;
    // Called after each wait, so it measures the frame that has just begun.
    const auto step = [this] {
        return kFalseStartFadePerSecond * scene().time().unscaledDeltaTime();
    };
    while (flash.a > 0.0f) {
        co_await engine::nextFrame();
        flash.a = std::max(flash.a - step(), 0.0f);
    }
    for (int pulse = 0; pulse < kFalseStartPulses; ++pulse) {
        while (flash.a < kFalseStartPulseOpacity) {
            co_await engine::nextFrame();
            flash.a = std::min(flash.a + step(), kFalseStartPulseOpacity);
        }
        while (flash.a > 0.0f) {
            co_await engine::nextFrame();
            flash.a = std::max(flash.a - step(), 0.0f);
        }
    }
}

// The notice doesn't go when the pulses end; it stays until FalseStartFlashEnd() clears it.
void GlobalController::FalseStartFlashStart() {
    stopRoutine(kFlashRoutine);
    screens.screenFlash->sprite.clear();
    startRoutine(kFlashRoutine, falseStartFlash());
    screens.race.notice->text = kFalseStartNotice;
}

// The routine can be stopped in mid-pulse, so the image has to be made transparent here. Stopping
// goes by the shared name and also ends a start or hurdle flash.
void GlobalController::FalseStartFlashEnd() {
    stopRoutine(kFlashRoutine);
    screens.screenFlash->color = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
    screens.race.notice->text.clear();
}

// The returned list is meant for activateButtons(). It holds each tagged object, including those
// without a Selectable, and doesn't record which buttons were already off.
std::vector<engine::GameObject*> GlobalController::deactivateAllButtons() {
    std::vector<engine::GameObject*> objects = scene().findAllWithTag(widgets::BUTTON_TAG);
    for (engine::GameObject* object : objects) {
        if (auto* selectable = object->getComponent<engine::Selectable>()) {
            selectable->interactable = false;
        }
    }
    return objects;
}

void GlobalController::activateButtons(const std::vector<engine::GameObject*>& objects) {
    // Objects may have been destroyed since the list was taken. Their pointers are only compared
    // with the live ones, and nothing is read through a pointer until it has been found there.
    const std::vector<engine::GameObject*> live = scene().objects();
    for (engine::GameObject* object : objects) {
        if (std::find(live.begin(), live.end(), object) == live.end()) {
            continue;
        }
        if (auto* selectable = object->getComponent<engine::Selectable>()) {
            selectable->interactable = true;
        }
    }
}

}  // namespace game
