/*
 * Turns a race session into an online one by creating two scene objects, adding the backend
 * session, clock, online services and leaderboard screen to them, and linking these through raw
 * pointers. Backend replies enter through a hook at the start of each frame, and from there reach
 * the callbacks of whoever asked. The parts are handed to the session only at the end, once their
 * links are set. The returned references point to components on the scene objects, so they must
 * not be used after those objects are gone.
 */
#include "game/online/OnlineSession.h"

#include "game/flow/GlobalController.h"
#include "game/online/LeaderboardEntryButtonController.h"
#include "game/online/LeaderboardManager.h"

namespace game {

OnlineParts installOnline(RaceSession& session, const OnlineSettings& settings) {
    engine::Scene& scene = session.scene();
    engine::GameObject& object = scene.createObject("TallyhubManager");
    auto& tallyhub = object.addComponent<TallyhubManager>();
    auto& timeManager = object.addComponent<TimeManager>();
    auto& services = object.addComponent<OnlineServices>();

    tallyhub.store = &session.store();
    tallyhub.dates = &timeManager;
    tallyhub.loginID = settings.loginId;
    tallyhub.connect(settings.connection);
    scene.addFrameStartHook([&tallyhub] { tallyhub.deliverReplies(); });

    timeManager.tallyhub = &tallyhub;
    // Read before installClock runs below, while the session still has the clock it was built
    // with.
    timeManager.fallback = session.gc().deviceClock;

    auto& leaderboards =
        scene.createObject("LeaderboardManager").addComponent<LeaderboardManager>();
    leaderboards.tallyhub = &tallyhub;
    leaderboards.services = &services;
    leaderboards.gc = &session.gc();
    leaderboards.store = &session.store();
    leaderboards.censor = session.censor();
    leaderboards.widgets = session.screens().leaderboard;
    // Screen row i and controller i belong together, so both arrays are walked with one index.
    for (std::size_t i = 0; i < leaderboards.rows.size(); ++i) {
        const LeaderboardRowWidgets& row = leaderboards.widgets.rows[i];
        auto& controller =
            row.button->gameObject().addComponent<LeaderboardEntryButtonController>();
        controller.widgets = row;
        controller.censor = session.censor();
        leaderboards.rows[i] = &controller;
    }
    // Called after the widgets and row controllers are in place, as the screen is bound to them.
    leaderboards.bindScreen();

    services.tallyhub = &tallyhub;
    services.gc = &session.gc();
    services.store = &session.store();
    services.leaderboards = &leaderboards;
    services.showNotificationBlip = [&gc = session.gc()](const std::string& message,
                                                         float seconds) {
        gc.showNotificationBlip(message, seconds);
    };

    session.installClock(timeManager);
    session.installServices(services);
    session.installRecordLookups(services);
    session.gc().leaderboardScreen = &leaderboards;
    return {tallyhub, timeManager, services, leaderboards};
}

}  // namespace game
