// The identity, the login routine and the daily challenge's stored iteration.
#include "game/online/OnlineServices.h"

#include "engine/log/Log.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/SetupManager.h"

namespace game {

std::string OnlineServices::loginId() const {
    return tallyhub->loginID;
}

std::string OnlineServices::displayName() const {
    return readKey(*store, keys::displayName);
}

std::int32_t OnlineServices::GetFlagNumber() const {
    return readKey(*store, keys::playerFlagNumber);
}

void OnlineServices::setUserDisplayName(const std::string& name) {
    tallyhub->setUserDisplayName(name);
}

std::int32_t OnlineServices::lastParticipatedIteration() const {
    return readKey(*store, keys::lastDailyChallengeIteration);
}

void OnlineServices::setLastParticipatedIteration(std::int32_t iteration) {
    static_cast<void>(writeKey(*store, keys::lastDailyChallengeIteration, iteration));
}

void OnlineServices::notify(const std::string& message) {
    if (showNotificationBlip) {
        showNotificationBlip(message, NOTIFICATION_SECONDS);
    } else {
        engine::log("notification: " + message);
    }
}

void OnlineServices::handleLogin(bool successMsg, bool failMsg) {
    startRoutine("handleLogin", handleLoginRoutine(successMsg, failMsg));
}

engine::Routine OnlineServices::handleLoginRoutine(bool successMsg, bool failMsg) {
    tallyhub->loggedIn = false;
    // This routine goes by its own login's answer, whatever other logins run beside it. The
    // routines here wait through plain pointers: g++ 12 destroys a lambda temporary of a
    // co_await expression twice, which a captured shared_ptr does not survive.
    const std::shared_ptr<const RequestOutcome> attempt = tallyhub->login();
    if (!attempt->done()) {
        const RequestOutcome* pending = attempt.get();
        co_await engine::until([pending] { return pending->done(); });
    }
    SetupManager& setup = *gc->setupManager;
    const bool preferOnline =
        setup.GetPreferredOpponentType() == SetupChoices::OPPONENT_TYPE_ONLINE;
    if (attempt->failed) {
        if (failMsg) {
            notify(CONNECTION_FAILED);
            if (preferOnline) {
                setup.SetOpponentType(SetupManager::BOTS);
            }
        }
        co_return;
    }
    if (successMsg) {
        notify(CONNECTED);
        if (preferOnline) {
            setup.SetOpponentType(SetupManager::ONLINE);
        }
    }
    const std::shared_ptr<const RequestOutcome> check =
        tallyhub->GetManualLinkTallyhubIDIfAppropriate();
    if (!check->done()) {
        const RequestOutcome* pending = check.get();
        co_await engine::until([pending] { return pending->done(); });
    }
    if (LinkedAccountToTallyhubIDProcessing) {
        // Another login's routine is applying the link: this one goes on after it.
        const OnlineServices* linking = this;
        co_await engine::until([linking] { return !linking->LinkedAccountToTallyhubIDProcessing; });
    } else if (tallyhub->manualLinkTallyhubIDTrue) {
        LinkedAccountToTallyhubIDProcessing = true;
        co_await LinkAccountToTallyhubID(tallyhub->manualLinkTallyhubID, true);
    } else {
        sendUnsentScores();
    }
    tallyhub->setUserDisplayName(store->hasKey(keys::displayName.name)
                                     ? readKey(*store, keys::displayName)
                                     : std::string(DEFAULT_DISPLAY_NAME));
    CheckForLeaderboardScoreDeletion();
    tallyhub->CompareVersionToLatest();
}

}  // namespace game
