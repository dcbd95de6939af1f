// The display name: the name window of the first start and the name operations.
#include "engine/log/Log.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/NameInputWindowController.h"
#include "game/flow/TaskManager.h"

namespace game {
namespace {

/// The flag the flag chooser starts on.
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
    if (!send) {
        ok = writeKey(*store, keys::preventLeaderboardSend, 1) && ok;
    }
    return ok;
}

void GlobalController::OnConfirmName() {
    if (!acceptButtonPress()) {
        return;
    }
    if (!SaveDisplayNameFromInputField() ||
        !writeKey(*store, keys::playerFlagNumber, kDefaultFlagNumber)) {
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
