// The session: the client package, login, the connection watch, the display name, the
// version check and the service's time.
#include "game/online/TallyhubManager.h"

#include "backend/client/BackendClient.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/text/Utf8.h"
#include "game/core/RacerIdentitySources.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/online/ServiceDate.h"
#include "game/online/VersionCompare.h"

namespace game {
namespace {

constexpr const char* kVersionKey = "Most Recent Version";

}  // namespace

// The callback holds its own share of the name string, and setThisUserDisplayName writes into that
// same string, so it never has to be installed again after a name change.
TallyhubManager::TallyhubManager() {
    // The racer record names ids after the signed-in player; the name outlives this object
    // so that a record made after the session has gone reads an empty name, not freed memory.
    RacerIdentitySources::signedInDisplayName = [name = signedInName_] { return *name; };
}

// Defined here because the header only declares BackendClient, and destroying the unique_ptr needs
// the complete type.
TallyhubManager::~TallyhubManager() = default;

void TallyhubManager::logError(std::string_view line, const backend::ApiError& error) {
    engine::log(line);
    engine::log(error.report());
}

// A second call replaces and destroys the earlier client. The session flags are not touched;
// login() has to follow.
void TallyhubManager::connect(const Connection& connection) {
    backend::ClientSettings settings{connection.url};
    settings.connectTimeout = connection.connectTimeout;
    settings.writeTimeout = connection.writeTimeout;
    settings.readTimeout = connection.readTimeout;
    client_ = std::make_unique<backend::BackendClient>(settings);
}

void TallyhubManager::deliverReplies() {
    if (client_) {
        client_->deliverReplies();
    }
}

void TallyhubManager::update() {
    // Tests before adding this frame's time, and only once the sum is past the step: with frames
    // of 0.5 s the sum is 5.5 after eleven updates, and the twelfth sends the request. Unscaled
    // time keeps the watch running while game time is slowed or stopped.
    if (timeSinceConnectionTest > connectionTestTimestep) {
        TestConnection();
        timeSinceConnectionTest = 0.0f;
    }
    timeSinceConnectionTest += scene().time().unscaledDeltaTime();
}

std::shared_ptr<const RequestOutcome> TallyhubManager::login() {
    auto outcome = std::make_shared<RequestOutcome>();
    // Shared by the missing-client path and the request's error reply, so both leave the same
    // flags and log lines.
    const auto failed = [this, outcome](const backend::ApiError& error) {
        loggedIn = false;
        loginError = true;
        outcome->failed = true;
        logError("Error logging in/creating account", error);
    };
    if (!client_) {
        // Settles the outcome before it is returned, so a waiting routine sees done() at once.
        failed({0, backend::errc::kTransport, "no service to reach"});
        return outcome;
    }
    client_->login(
        {loginID, true},
        [this, outcome](const backend::LoginReply& reply) {
            // The account id is set before loggedIn, as later requests send it to name the player.
            thisUserTallyhubId = reply.accountId;
            loggedIn = true;
            outcome->succeeded = true;
            engine::log("login/account create success; TallyhubId: " + reply.accountId);
        },
        failed);
    return outcome;
}

// Besides watching the connection, this is how loggedIn recovers after another request's failure
// has cleared it: a single answer sets it again without a new login.
void TallyhubManager::TestConnection() {
    if (!client_) {
        return;
    }
    client_->serverTime(
        [this](const backend::ServerTimeReply&) {
            connected = true;
            loggedIn = true;
        },
        [this](const backend::ApiError& error) {
            // Being refused for want of a login says nothing about the connection, so both flags
            // keep their values and nothing is logged.
            if (error.code == backend::errc::kNotLoggedIn) {
                return;
            }
            connected = false;
            loggedIn = false;
            logError("TestConnection(): connection failed", error);
        });
}

std::string TallyhubManager::confirmedDisplayName(std::string name) {
    // Counts UTF-16 units, not bytes: "é" takes two bytes but counts as one and gets two blanks.
    // "Jo" gets one. The cut uses the same measure.
    const std::size_t length = engine::utf16Length(name);
    if (length < DISPLAY_NAME_MIN) {
        name.append(DISPLAY_NAME_MIN - length, ' ');
    } else if (length > DISPLAY_NAME_MAX) {
        name = std::string(engine::truncateToUtf16(name, DISPLAY_NAME_MAX));
    }
    return name;
}

void TallyhubManager::setThisUserDisplayName(const std::string& name) {
    // The name goes into the ids of the racers made from now on, whose lists split at ":"
    // and whose parts at "-": only the characters a display name may hold, at its length.
    const std::string legal = confirmedDisplayName(GlobalController::legalizeEnteredName(name));
    // The member and the shared string have to change together, or new racer ids would carry the
    // former name.
    thisUserDisplayName = legal;
    *signedInName_ = legal;
}

// The local name changes only when the service replies, and to the name in that reply, not to
// `username`. A failure is logged and leaves both the name and the session as they were.
void TallyhubManager::setUserDisplayName(const std::string& username) {
    if (!loggedIn || !client_) {
        return;
    }
    client_->setDisplayName(
        {username},
        [this](const backend::DisplayNameReply& reply) {
            setThisUserDisplayName(confirmedDisplayName(reply.displayName));
            engine::log("The player's display name is now: " + thisUserDisplayName);
        },
        [](const backend::ApiError& error) {
            logError("ERROR: Error setting display name", error);
        });
}

// Only fetches the text; the verdict falls in OnMostRecentAppVersionGet. When the request fails or
// the key is absent, the version flags stay as they are, so no prompt appears.
void TallyhubManager::CompareVersionToLatest() {
    if (!loggedIn || !client_) {
        engine::log("GetMostRecentVersionString(): can't perform this because not logged in");
        return;
    }
    client_->readTitleData(
        [this](const backend::TitleDataReply& reply) {
            const auto latest = reply.data.find(kVersionKey);
            if (latest == reply.data.end()) {
                engine::log(
                    "GetMostRecentVersionString(): couldn't find version string from server");
                return;
            }
            OnMostRecentAppVersionGet(latest->second);
        },
        [](const backend::ApiError& error) {
            logError("GetMostRecentVersionString(): got error getting titleData:", error);
        });
}

void TallyhubManager::OnMostRecentAppVersionGet(const std::string& latest) {
    const std::string installed = store != nullptr ? readKey(*store, keys::appVersion) : "";
    engine::log("this app version: " + installed);
    engine::log("most recent app version: " + latest);
    // Equal texts end here before any parsing, so a version that does not compare still matches
    // itself.
    if (installed == latest) {
        return;
    }
    // Part by part: "2.12" is newer than "2.9", which a single decimal number gets wrong.
    const std::optional<int> order = compareVersions(installed, latest);
    if (!order) {
        engine::log("the versions do not compare; the app counts as up to date");
        return;
    }
    if (*order > 0) {
        engine::log("local version newer, ok");
        return;
    }
    // The only branch that changes the flags. Nothing here sets them back, so the verdict holds
    // once the installed version was found older.
    if (*order < 0) {
        APP_VERSION_UP_TO_DATE = false;
        SHOW_UPDATE_PROMPT = true;
    }
}

// One of the two callbacks runs for each reply. Without a client, onFailure runs before this
// returns, so the caller must be ready for it by then. The session flags are left alone.
void TallyhubManager::GetDate(std::function<void(double)> onTime, std::function<void()> onFailure) {
    if (!client_) {
        onFailure();
        return;
    }
    client_->serverTime(
        [onTime, onFailure](const backend::ServerTimeReply& reply) {
            const std::optional<double> seconds = ServiceDate::secondsFromYear1(reply.time);
            if (!seconds) {
                // The text comes from outside and may be of any length, so at most 40 characters
                // reach the log.
                engine::log("Error retrieving current date: the service's time \"" +
                            reply.time.substr(0, 40) + "\" does not read");
                onFailure();
                return;
            }
            onTime(*seconds);
        },
        [onFailure](const backend::ApiError& error) {
            if (error.code != backend::errc::kNotLoggedIn) {
                logError("Error retrieving current date:", error);
            }
            onFailure();
        });
}

}  // namespace game
