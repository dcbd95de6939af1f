/*
 * Ties a component to its object's scene: each change of the enabled flag is reported there, and
 * its routines are passed to the scene's runner with the component as their owner, so these calls
 * need an attached component.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Scene& Component::scene() const {
    return owner_->scene();
}

void Component::setEnabled(bool enabled) {
    if (enabled != enabled_) {
        enabled_ = enabled;
        // Before it is attached a component has no scene to tell; the flag still changes and the
        // hook runs.
        if (owner_ != nullptr) {
            owner_->scene().noteActivationChange();
        }
        enabledChanged();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ != nullptr && !owner_->isDestroyed() && owner_->activeInHierarchy();
}

void Component::startRoutine(std::string name, Routine routine) {
    Scene& s = scene();
    s.routines().start(*this, std::move(name), std::move(routine), s.time());
}

void Component::stopRoutine(std::string_view name) {
    scene().routines().stop(*this, name);
}

void Component::stopAllRoutines() {
    scene().routines().stopAll(*this);
}

bool Component::isRoutineRunning(std::string_view name) const {
    return scene().routines().isRunning(*this, name);
}

}  // namespace engine
