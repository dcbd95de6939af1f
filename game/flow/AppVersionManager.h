#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/store/PreferenceStore.h"

namespace game {

/// The record of the app's version that the online version check compares with the newest
/// one the backend knows. Its flags belong to the session (several sessions may run in one
/// process), not to the process.
class AppVersionManager : public engine::Component {
  public:
    /// This build's version (the project's, "2.12").
    static const std::string THIS_VERSION;
    static constexpr const char* UPDATE_PROMPT_LOG = "showing update prompt";

    engine::PreferenceStore* store = nullptr;
    /// Cleared by the version check when this version is older than the backend's newest;
    /// never set again while the game runs (online opponents stay off).
    bool APP_VERSION_UP_TO_DATE = true;
    bool SHOW_UPDATE_PROMPT = false;

    /// Stores THIS_VERSION under "App Version" (the first step of start-up).
    void SetAppVersion();
    /// The stored version, "1.1" when absent.
    std::string GetAppVersion() const;
    void SetShowUpdatePrompt(bool value) { SHOW_UPDATE_PROMPT = value; }
    /// A version found older: online opponents off and the update prompt asked for.
    void markOutOfDate();
    /// Each interface pass: a pending update prompt is logged and cleared.
    void update() override;
};

}  // namespace game
