/*
 * Runs the settings window, from its widgets to the live values and on to the store. bindWindow()
 * connects the widgets, init() loads their values silently, and the slider handlers then apply
 * camera changes at once, while saveSettings() makes the choices last. The ghost and score toggles
 * count only when saved. Key changes go through a small listening state: a key button starts it,
 * and update() catches the next key while the window is open.
 */
#include "game/flow/SettingsManager.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/input/KeyNames.h"
#include "engine/log/Log.h"
#include "game/core/ExecutionOrder.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/SetupManager.h"
#include "game/flow/screens/Widgets.h"

namespace game {
namespace {

std::string twoDecimals(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

// The sliders that may hold a value not yet committed; hide() and saveSettings() flush them
// through this list.
std::vector<engine::Slider*> slidersOf(const SettingsWindowWidgets& w) {
    return {w.cameraDistance.slider, w.screenStretch.slider, w.resolutionDivisor.slider,
            w.opponentDifficulty.slider};
}

}  // namespace

int SettingsManager::executionOrder() const {
    // Placed just behind the interface's input, so that a click on a key button has already
    // reached listenForKey() when update() runs; skipFrame_ is there for that same frame.
    return ExecutionOrder::INTERFACE_INPUT + 1;
}

// Sets fields and widgets without firing the listeners, so loading neither moves the camera nor
// asks for new ghosts. The render quality isn't passed in but read from the store.
void SettingsManager::init(float camD, float screenStch, int screenResDiv, float oppDiff) {
    cameraDistance = camD;
    screenStretch = screenStch;
    screenResolutionDivisor = screenResDiv;
    opponentDifficulty = oppDiff;
    window.cameraDistance.slider->setValueWithoutNotify(camD);
    window.screenStretch.slider->setValueWithoutNotify(screenStch);
    window.resolutionDivisor.slider->setValueWithoutNotify(static_cast<float>(screenResDiv));
    window.opponentDifficulty.slider->setValueWithoutNotify(oppDiff);
    renderQuality = readKey(*store, keys::renderQuality) != 0;
    window.renderQuality->setIsOnWithoutNotify(renderQuality);
    showValues();
}

void SettingsManager::bindWindow() {
    window.cameraDistance.slider->onValueChanged.addListener([this] { adjustCameraDistance(); });
    window.screenStretch.slider->onValueChanged.addListener([this] { adjustScreenStretch(); });
    window.resolutionDivisor.slider->onValueChanged.addListener(
        [this] { adjustScreenResolution(); });
    // The difficulty counts only when let go of, so a slider moved and brought back to where
    // it was asks for no new ghosts.
    window.opponentDifficulty.slider->onValueCommitted.addListener(
        [this] { adjustOpponentDifficulty(); });
    // A button's index is taken as its Action, so keyButtons must be in the order of that enum.
    // The index is captured by value, as the loop variable is gone when the click comes.
    for (std::size_t a = 0; a < window.keyButtons.size(); ++a) {
        window.keyButtons[a]->onClick.addListener(
            [this, a] { listenForKey(static_cast<KeyBindings::Action>(a)); });
    }
    window.renderQuality->onValueChanged.addListener([this](bool on) { renderQuality = on; });
    window.previousTheme->onClick.addListener([this] {
        if (gc->environmentController != nullptr) {
            gc->environmentController->prevTheme();
        }
        showValues();
    });
    window.nextTheme->onClick.addListener([this] {
        if (gc->environmentController != nullptr) {
            gc->environmentController->nextTheme();
        }
        showValues();
    });
    window.save->onClick.addListener([this] {
        // The result is dropped on purpose: a failed write is logged in saveSettings(), and the
        // window closes either way.
        static_cast<void>(saveSettings());
        hide();
    });
    window.close->onClick.addListener([this] { hide(); });
}

void SettingsManager::show() {
    window.root->setActive(true);
    for (engine::Button* button : opponentTypeButtons) {
        if (auto* colour = button->gameObject().getComponent<SetupButtonController>()) {
            colour->SetColor(*setup);
        }
    }
    // Both toggles are set back to what is in force, so a switch flipped and closed without saving
    // is forgotten.
    includePlayerGhostToggleValue(gc->includePlayerGhost);
    SetSendScoresToLeaderboardToggleValue(!gc->userChoicePreventLeaderboardSend);
    listening_.reset();
    refused_.reset();
    showValues();
}

void SettingsManager::hide() {
    // A slider may still be held when the window goes, for instance on a screen change; its value
    // is committed now rather than lost. With nothing pending this is harmless to repeat, as
    // hideScreens() calls hide() on every transition.
    for (engine::Slider* slider : slidersOf(window)) {
        slider->commitPending();
    }
    listening_.reset();
    window.root->setActive(false);
}

bool SettingsManager::isShowing() const {
    return window.root->activeSelf();
}

void SettingsManager::adjustCameraDistance() {
    cameraDistance = window.cameraDistance.slider->value();
    camera->setCameraDistance(cameraDistance);
}

void SettingsManager::adjustScreenStretch() {
    screenStretch = window.screenStretch.slider->value();
    camera->SetScreenStretch(screenStretch);
}

void SettingsManager::adjustScreenResolution() {
    // The fraction is cut off, not rounded: 2.9 gives 2. showValues() cuts the same way, so the
    // text matches the divisor in use.
    screenResolutionDivisor = static_cast<std::int32_t>(window.resolutionDivisor.slider->value());
    camera->SetScreenResolutionFromDivisor(screenResolutionDivisor);
}

void SettingsManager::adjustOpponentDifficulty() {
    const float value = window.opponentDifficulty.slider->value();
    // Ghosts are tuned to a difficulty, so a real change flags each event and the daily challenge
    // for new ones. Dragging from 0.5 to 0.8 and back before letting go compares equal and flags
    // nothing.
    if (value != opponentDifficulty) {
        bool ok = true;
        for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
            // The write stands before "&& ok" so that it is carried out even after an earlier one
            // failed; the other way round, the first failure would skip the rest.
            ok = writeKey(*store, keys::newGhostsNeeded(e), 1) && ok;
        }
        ok = writeKey(*store, keys::newGhostsNeededDailyChallenge, 1) && ok;
        if (!ok) {
            engine::log("ERROR: adjustOpponentDifficulty(): the new-ghosts flags were not stored");
        }
    }
    opponentDifficulty = value;
}

void SettingsManager::includePlayerGhostToggleValue(bool value) {
    window.includeGhost->setIsOnWithoutNotify(value);
}

void SettingsManager::SetSendScoresToLeaderboardToggleValue(bool value) {
    window.sendScores->setIsOnWithoutNotify(value);
}

bool SettingsManager::saveSettings() {
    // Must come first: a difficulty still being dragged reaches its field only through the commit,
    // and the old one would be stored otherwise.
    for (engine::Slider* slider : slidersOf(window)) {
        slider->commitPending();
    }
    bool ok = writeKey(*store, keys::cameraDistance, cameraDistance);
    ok = writeKey(*store, keys::screenStretch, screenStretch) && ok;
    ok = writeKey(*store, keys::opponentDifficulty, opponentDifficulty) && ok;
    ok = writeKey(*store, keys::screenResolutionDivisor, screenResolutionDivisor) && ok;
    gc->includePlayerGhost = window.includeGhost->isOn();
    ok = writeKey(*store, keys::includePlayerGhost, gc->includePlayerGhost ? 1 : 0) && ok;
    // The toggle says "send" and the stored flag says "prevent", so a toggle that is on is stored
    // as 0.
    gc->userChoicePreventLeaderboardSend = !window.sendScores->isOn();
    ok = writeKey(*store, keys::preventLeaderboardSend,
                  gc->userChoicePreventLeaderboardSend ? 1 : 0) &&
         ok;
    ok = writeKey(*store, keys::renderQuality, renderQuality ? 1 : 0) && ok;
    ok = keyBindings->save(*store) && ok;
    // Kept with the rest, or a volume the player chose would be gone at the next start.
    if (gc->musicManager != nullptr) {
        ok = writeKey(*store, keys::audioVolume, gc->musicManager->currentVolume()) && ok;
    }
    if (!ok) {
        engine::log("ERROR: saveSettings(): the store refused a write; the settings stay applied");
    }
    return ok;
}

// Choosing another button while one is waiting simply moves the wait to the new action.
void SettingsManager::listenForKey(KeyBindings::Action action) {
    listening_ = action;
    refused_.reset();
    // The key or click that chose the button is not the new key.
    skipFrame_ = true;
}

void SettingsManager::update() {
    if (!isShowing()) {
        return;
    }
    // Clicked in one frame, a button starts catching keys in the next.
    if (skipFrame_) {
        skipFrame_ = false;
    } else if (listening_) {
        catchKey();
    }
    showValues();
}

// Ends the wait on the gamepad's east button, on Escape or on a key that rebind() accepts. A
// refused key leaves it on, so the player can try another straight away.
void SettingsManager::catchKey() {
    using engine::GamepadButton;
    if (input->getButtonDown(GamepadButton::East)) {
        listening_.reset();
        return;
    }
    // If several keys go down in the same frame, the first in the Key order is taken and the
    // others are ignored.
    for (std::size_t k = 0; k < engine::kKeyCount; ++k) {
        const auto key = static_cast<engine::Key>(k);
        if (!input->getKeyDown(key)) {
            continue;
        }
        if (key == engine::Key::Escape) {
            listening_.reset();
        } else if (keyBindings->rebind(*listening_, key)) {
            listening_.reset();
            refused_.reset();
        } else {
            refused_ = key;
        }
        return;
    }
}

// Reads the sliders rather than the fields, so the figures follow a drag, including a difficulty
// not yet committed.
void SettingsManager::showValues() {
    window.cameraDistance.value->text = twoDecimals(window.cameraDistance.slider->value());
    window.screenStretch.value->text = twoDecimals(window.screenStretch.slider->value());
    window.resolutionDivisor.value->text =
        std::to_string(static_cast<int>(window.resolutionDivisor.slider->value()));
    window.opponentDifficulty.value->text =
        std::to_string(
            static_cast<int>(std::lround(window.opponentDifficulty.slider->value() * 100.0f))) +
        " %";
    window.themeName->text = gc->environmentController != nullptr
                                 ? gc->environmentController->currentThemeName()
                                 : std::string();
    for (std::size_t a = 0; a < window.keyButtons.size(); ++a) {
        const auto action = static_cast<KeyBindings::Action>(a);
        // An empty listening_ equals no action, so every button then shows its key.
        widgets::captionOf(*window.keyButtons[a]).text =
            listening_ == action ? std::string("...")
                                 : std::string(engine::keyName(keyBindings->key(action)));
    }
    if (listening_) {
        window.keysHint->text = std::string(PRESS_A_KEY) + "<b>" + KeyBindings::label(*listening_) +
                                "</b> (Esc keeps the old one).";
        if (refused_) {
            window.keysHint->text += "\n" + std::string(engine::keyName(*refused_)) +
                                     " has a fixed job; choose another.";
        }
    } else {
        window.keysHint->text = KEYS_HINT;
    }
}

}  // namespace game
