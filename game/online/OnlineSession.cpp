#include "game/online/OnlineSession.h"

#include "game/flow/GlobalController.h"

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
    timeManager.fallback = session.gc().deviceClock;

    services.tallyhub = &tallyhub;
    services.gc = &session.gc();
    services.store = &session.store();
    services.showNotificationBlip = [&gc = session.gc()](const std::string& message,
                                                         float seconds) {
        gc.showNotificationBlip(message, seconds);
    };

    session.installClock(timeManager);
    session.installServices(services);
    session.installRecordLookups(services);
    return {tallyhub, timeManager, services};
}

}  // namespace game
