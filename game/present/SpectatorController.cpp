/*
 * Builds the crowd and lets each spectator wait for its own moment to cheer. installSpectators
 * makes a holder with the Crowd component and one child per seat, then gives each child's
 * controller its animator and the crowd's generator, which the routine begun by start() uses
 * without null checks. As the spectators draw from one generator, the order in which their
 * routines run decides who gets which number.
 */
#include "game/present/SpectatorController.h"

#include "engine/scene/Scene.h"
#include "game/flow/RaceSession.h"

namespace game {

void SpectatorController::start() {
    startRoutine("cheer", cheerWhenReady());
}

engine::Routine SpectatorController::cheerWhenReady() {
    for (;;) {
        // The upper bound is excluded, so each step succeeds 1 time in 11: about 1.1 s of waiting
        // on average.
        const std::int32_t r = random->range(0, 11);
        co_await engine::seconds(WAIT_SECONDS);
        if (r == 1) {
            animator->setBool("cheer", true);
            if (random->range(0, 2) == 1) {
                engine::GameObject& self = gameObject();
                engine::Vec3 scale = self.localScale();
                scale.x = -scale.x;
                self.setLocalScale(scale);
            }
            // Ends the routine after one burst; "cheer" stays true from here on.
            co_return;
        }
    }
}

std::shared_ptr<const engine::AnimatorController> Crowd::spectatorController() {
    // Built on the first call and then shared by every spectator.
    static const auto made = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "Spectator";
        c->parameters.push_back({"cheer", engine::AnimatorParameterKind::Bool});
        c->layers.push_back({"Base", 1.0f});
        return std::shared_ptr<const engine::AnimatorController>(std::move(c));
    }();
    return made;
}

Crowd& installSpectators(RaceSession& session, std::span<const engine::Vec3> seats) {
    engine::Scene& scene = session.scene();
    engine::GameObject& holder = scene.createObject("Spectators");
    auto& crowd = holder.addComponent<Crowd>();
    crowd.spectators.reserve(seats.size());
    for (const engine::Vec3& seat : seats) {
        engine::GameObject& spectator = scene.createObject("Spectator", &holder);
        spectator.setPosition(seat);
        auto& animator = spectator.addComponent<engine::Animator>();
        animator.setController(Crowd::spectatorController());
        auto& controller = spectator.addComponent<SpectatorController>();
        controller.animator = &animator;
        controller.random = &crowd.random;
        crowd.spectators.push_back(&controller);
    }
    return crowd;
}

}  // namespace game
