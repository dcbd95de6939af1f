// The display name and the flag: the name window of the first start and the name operations.
#include "engine/log/Log.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/NameInputWindowController.h"
#include "game/flow/TaskManager.h"
#include "game/race/ResultText.h"

namespace game {
namespace {

/// The flag stored when no flag chooser is installed: the one it starts on.
constexpr std::int32_t kDefaultFlagNumber = 73;

bool legalCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
}

}  // namespace

std::string GlobalController::legalizeEnteredName(std::string_view str) {
    std::string legal;
    for (char c : str) {
        if (legalCharacter(c)) {
            legal += c;
        }
    }
    return legal;
}

std::string GlobalController::GetDisplayName() const {
    return readKey(*store, keys::displayName);
}

bool GlobalController::SaveDisplayNameFromInputField() {
    const std::string name = legalizeEnteredName(screens.nameWindow.field->text());
    bool ok = writeKey(*store, keys::displayName, name);
    services->setUserDisplayName(name);
    const bool send = nameInputWindow->GetSendScoresValue();
    userChoicePreventLeaderboardSend = !send;
    // Stored both ways: a choice to send again must outlast this run, which an earlier 1 left
    // in place would undo at the next start.
    ok = writeKey(*store, keys::preventLeaderboardSend, send ? 0 : 1) && ok;
    return ok;
}

std::int32_t GlobalController::GetFlagNumber() const {
    return readKey(*store, keys::playerFlagNumber);
}

std::string GlobalController::GetFlagTag(int flagNumber) {
    return game::GetFlagTag(flagNumber);
}

void GlobalController::SetFlagChooserWindowActive(bool active) {
    if (flagChooserWindowController != nullptr) {
        flagChooserWindowController->setWindowActive(active);
    }
}

void GlobalController::OnConfirmName() {
    if (!acceptButtonPress()) {
        return;
    }
    const bool flagSaved = flagChooserWindowController != nullptr
                               ? flagChooserWindowController->SaveSelectedFlagTag()
                               : writeKey(*store, keys::playerFlagNumber, kDefaultFlagNumber);
    if (!SaveDisplayNameFromInputField() || !flagSaved) {
        engine::log("ERROR: the name window's choices were not all stored");
    }
    SetNameInputWindowActive(false);
    buttonHandler->createCharacter();
    goCharacterCreatorScreen();
}

void GlobalController::SetNameInputWindowActive(bool active) {
    screens.nameInputWindow->setActive(active);
    if (active) {
        screens.nameWindow.field->focus();
    }
}

}  // namespace game
