/*
 * Owns the objects and drives them frame by frame: clock, frame start hooks, the fixed steps that
 * are due, update, routines, animate, lateUpdate, and last the removal of destroyed objects.
 * Components are kept in one list sorted by execution order, from which a list per phase is
 * filtered again after components come or go. A new component waits until it is active and
 * enabled, gets its start, and only then takes part in phases. Destroying merely marks an object,
 * so pointers to it hold until the removal.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/log/Guard.h"

namespace engine {
namespace {

// Indexed by phase number, so the order here must match that of the phases.
constexpr std::array<Component::Hook, 4> kPhaseHooks{
    Component::Hook::FixedUpdate, Component::Hook::Update, Component::Hook::Animate,
    Component::Hook::LateUpdate};

// Guards against floating-point dust deciding whether a frame gets one more fixed step.
constexpr double kAccumulatorSlack = 1e-9;

// Component::isActiveAndEnabled for a registered component (it has its object), inline for
// the phases, which ask it of every component every step.
bool takesPartNow(const Component& c) {
    const GameObject& object = c.gameObject();
    return c.enabled() && !object.isDestroyed() && object.activeInHierarchy();
}

}  // namespace

Scene::Scene() : physics_(std::make_unique<PhysicsWorld>()) {}

Scene::~Scene() {
    // Stop routines first: their frames may refer to components about to go.
    for (Component* c : ordered_) {
        routines_.stopAll(*c);
    }
    // Every component hears its end, as a destroyed one does, while all others still exist.
    for (const auto& object : objects_) {
        // Its components have already heard onDestroy from destroyPending.
        if (object->destroyNotified_) {
            continue;
        }
        object->destroyNotified_ = true;
        for (const auto& c : object->components_) {
            Component* component = c.get();
            guarded("onDestroy", [component] { component->onDestroy(); });
        }
    }
    // Links are cut before anything is freed, so that no object can reach a parent or child that
    // went before it.
    for (auto& object : objects_) {
        object->parent_ = nullptr;
        object->children_.clear();
    }
    objects_.clear();
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    ++contentChanges_;
    GameObject& made = *objects_.back();
    noteMoved(made);
    if (parent != nullptr) {
        // Without keepWorld the new object keeps its identity local transform and so starts at the
        // parent's place, not at the world origin.
        made.setParent(parent, false);
    }
    return made;
}

void Scene::destroy(GameObject& object) {
    if (object.destroyed_) {
        return;
    }
    object.markDestroyed();
    ++contentChanges_;
    destroyQueued_ = true;
    // The whole subtree is marked at once, so searches and phases pass over it from here on; the
    // check above ends the walk at branches already marked.
    for (GameObject* child : object.children_) {
        destroy(*child);
    }
}

// Goes through the objects in the order they were made, so the oldest match wins among equal
// names.
GameObject* Scene::find(std::string_view name) const {
    for (const auto& o : objects_) {
        if (!o->destroyed_ && o->name == name && o->activeInHierarchy()) {
            return o.get();
        }
    }
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) {
            return o.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& o : objects_) {
        if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) {
            found.push_back(o.get());
        }
    }
    return found;
}

// Inactive objects are included, unlike in the searches by name and tag.
std::vector<GameObject*> Scene::objects() const {
    std::vector<GameObject*> all;
    for (const auto& o : objects_) {
        if (!o->destroyed_) {
            all.push_back(o.get());
        }
    }
    return all;
}

// One counter serves all scenes, so a number is never handed out twice: 0, 1, 2 and so on.
std::size_t Scene::nextTypeSlot() {
    static std::size_t next = 0;
    return next++;
}

void Scene::noteMoved(GameObject& object) {
    // An object that moves three times between two takes is listed once.
    if (object.movedEpoch_ != movedEpoch_) {
        object.movedEpoch_ = movedEpoch_;
        moved_.push_back(&object);
    }
}

std::vector<GameObject*> Scene::takeMovedObjects() {
    // A new epoch lets every object be listed again without resetting a flag in each.
    ++movedEpoch_;
    std::vector<GameObject*> taken;
    taken.swap(moved_);
    return taken;
}

void Scene::addFrameStartHook(std::function<void()> hook) {
    frameStartHooks_.push_back(std::move(hook));
}

void Scene::registerComponent(Component& component) {
    component.serial_ = nextSerial_++;
    const int order = component.executionOrder();
    // Inserts behind equal orders: with 0, 0, 5 in the list, a new 0 goes to index 2, which keeps
    // the order of adding.
    auto at = std::upper_bound(ordered_.begin(), ordered_.end(), order,
                               [](int o, const Component* c) { return o < c->executionOrder(); });
    ordered_.insert(at, &component);
    phaseListsStale_ = true;
    pendingStarts_.push_back(&component);
    ++contentChanges_;
    // Makes runPendingStarts look again; it skips its search while the activation count is the one
    // it last checked.
    noteActivationChange();
}

void Scene::runPendingStarts() {
    while (!pendingStarts_.empty() && startsCheckedAt_ != activationChanges_) {
        std::vector<Component*> ready;
        for (Component* c : pendingStarts_) {
            if (c->isActiveAndEnabled()) {
                ready.push_back(c);
            }
        }
        if (ready.empty()) {
            startsCheckedAt_ = activationChanges_;
            return;
        }
        // The waiting list is in order of adding, so it is sorted here; a stable sort keeps that
        // order among equals.
        std::stable_sort(ready.begin(), ready.end(), [](const Component* a, const Component* b) {
            return a->executionOrder() < b->executionOrder();
        });
        // Taken out before any start runs, since a start may append to the waiting list or change
        // what is active.
        std::erase_if(pendingStarts_, [](const Component* c) { return c->isActiveAndEnabled(); });
        // A start may add components; the loop starts those too before the phase runs.
        for (Component* c : ready) {
            // Set before the call, so a start that throws is not tried again and the component
            // still joins the phases.
            c->started_ = true;
            guarded("start", [c] { c->start(); });
        }
    }
}

void Scene::rebuildPhaseLists() {
    phaseListsStale_ = false;
    for (int phase = 0; phase < kPhaseCount; ++phase) {
        std::vector<Component*>& list = phaseLists_[static_cast<std::size_t>(phase)];
        list.clear();
        for (Component* c : ordered_) {
            if (c->mayUse(kPhaseHooks[static_cast<std::size_t>(phase)])) {
                list.push_back(c);
            }
        }
    }
}

template <class Call>
void Scene::forEachLive(Phase phase, const char* what, Call call) {
    if (phaseListsStale_) {
        rebuildPhaseLists();
    }
    // The list stays as it is during the phase: components added by a hook wait for their
    // start; destroyed ones stay allocated until the end of the frame, so the pointers
    // remain valid.
    const std::vector<Component*>& list = phaseLists_[static_cast<std::size_t>(phase)];
    for (Component* c : list) {
        // Asked right before each call, so a component that an earlier hook of the same phase
        // disabled or destroyed is passed over.
        if (c->started_ && takesPartNow(*c)) {
            guarded(what, [&] { call(*c); });
        }
    }
}

void Scene::fixedStep() {
    // Repeated for each step, so that what one step creates is started before the next.
    runPendingStarts();
    time_.inFixedStep_ = true;
    forEachLive(kFixedUpdatePhase, "fixedUpdate", [](Component& c) { c.fixedUpdate(); });
    physics_->step(Time::kFixedDeltaTime);
    time_.inFixedStep_ = false;
    // Moves on only after the hooks and physics, which therefore see the time at which the step
    // begins.
    time_.fixedTime_ += Time::kFixedDeltaTime;
    ++time_.fixedStepCount_;
}

void Scene::runFrame(double unscaledSeconds) {
    const double frame = std::clamp(unscaledSeconds, 0.0, Time::kMaximumFrameTime);
    const double scaled = frame * time_.timeScale_;
    ++time_.frameCount_;
    time_.unscaledDeltaTime_ = static_cast<float>(frame);
    time_.deltaTime_ = static_cast<float>(scaled);
    time_.unscaledFrame_ = frame;
    time_.scaledFrame_ = scaled;
    time_.unscaledTime_ += frame;
    time_.time_ += scaled;

    for (auto& hook : frameStartHooks_) {
        guarded("frame start hook", hook);
    }

    time_.accumulator_ += scaled;
    const double step = Time::kFixedDeltaTime;
    // Were the step 0.02, a remainder of 0.015 and a frame of 0.03 would make 0.045: two steps run
    // and 0.005 is kept. At time scale 0 nothing is added, yet the later phases still run.
    while (time_.accumulator_ + kAccumulatorSlack >= step) {
        time_.accumulator_ -= step;
        fixedStep();
    }

    // Needed besides the call in fixedStep: a frame may have no fixed step, and the last step may
    // have added components.
    runPendingStarts();
    forEachLive(kUpdatePhase, "update", [](Component& c) { c.update(); });
    routines_.resumeDue(time_);
    forEachLive(kAnimatePhase, "animate", [](Component& c) { c.animate(); });
    forEachLive(kLateUpdatePhase, "lateUpdate", [](Component& c) { c.lateUpdate(); });
    destroyPending();
}

void Scene::alignFixedSteps() {
    // Drops the remainder, so the next fixed step comes a full step of scaled time from now.
    time_.accumulator_ = 0.0;
}

void Scene::runFrames(int count) {
    for (int i = 0; i < count; ++i) {
        runFrame(Time::kHeadlessFrameTime);
    }
}

void Scene::destroyPending() {
    while (destroyQueued_) {
        destroyQueued_ = false;
        // Collected first, because an onDestroy may create objects and so grow objects_ while it
        // would be walked.
        std::vector<GameObject*> doomed;
        for (const auto& o : objects_) {
            if (o->destroyed_) {
                doomed.push_back(o.get());
            }
        }
        for (GameObject* o : doomed) {
            if (o->destroyNotified_) {
                continue;
            }
            o->destroyNotified_ = true;
            for (const auto& c : o->components_) {
                Component* component = c.get();
                guarded("onDestroy", [component] { component->onDestroy(); });
                routines_.stopAll(*component);
            }
        }
        if (destroyQueued_) {
            continue;  // an onDestroy destroyed more; let their onDestroy run first
        }
        for (GameObject* o : doomed) {
            for (const auto& c : o->components_) {
                std::erase(ordered_, c.get());
                std::erase(pendingStarts_, c.get());
            }
            phaseListsStale_ = true;
            // Only a surviving parent needs the entry removed; a doomed one clears its whole list
            // itself.
            if (o->parent_ != nullptr && !o->parent_->destroyed_) {
                std::erase(o->parent_->children_, o);
            }
            o->parent_ = nullptr;
            o->children_.clear();
        }
        // Must come before the objects are freed, as the test reads them.
        std::erase_if(moved_, [](const GameObject* o) { return o->destroyed_; });
        std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
    }
}

}  // namespace engine
