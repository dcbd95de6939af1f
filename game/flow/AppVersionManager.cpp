/*
 * Saves and reads back the app version through the key catalogue, and turns a requested update
 * prompt into one log line. Requests made between two updates merge into one, since they only set
 * a flag that update clears.
 */
#include "game/flow/AppVersionManager.h"

#include "engine/log/Log.h"
#include "game/flow/KeyCatalogue.h"

namespace game {

const std::string AppVersionManager::THIS_VERSION{keys::thisAppVersion()};

void AppVersionManager::SetAppVersion() {
    if (!writeKey(*store, keys::appVersion, THIS_VERSION)) {
        engine::log("ERROR: SetAppVersion(): the version was not stored");
    }
}

std::string AppVersionManager::GetAppVersion() const {
    return readKey(*store, keys::appVersion);
}

void AppVersionManager::markOutOfDate() {
    APP_VERSION_UP_TO_DATE = false;
    SHOW_UPDATE_PROMPT = true;
}

void AppVersionManager::update() {
    if (SHOW_UPDATE_PROMPT) {
        engine::log(UPDATE_PROMPT_LOG);
        SHOW_UPDATE_PROMPT = false;
    }
}

}  // namespace game
