#include "engine/physics/detail/EventDispatch.h"

#include "engine/log/Guard.h"
#include "engine/physics/detail/BodyProxy.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ColliderProxy.h"
#include "engine/scene/GameObject.h"

namespace engine::detail {
namespace {

using TriggerHook = void (Component::*)(Collider&);

bool receives(const GameObject& object) {
    return !object.isDestroyed() && object.activeInHierarchy();
}

// The components of `object` as they are now; a callback may add components (they are not
// called this time) but nothing is freed before the end of the frame.
template <class Call>
void callComponents(GameObject& object, const char* what, Component::Hook hook, Call call) {
    // Most objects of a side (a runner's body object under its feet) have no component that
    // overrides the hook: their component lists need no walk.
    if (!object.anyComponentUses(hook) || !receives(object)) {
        return;
    }
    const std::size_t count = object.components().size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = object.components()[i].get();
        if (component->mayUse(hook) && component->isActiveAndEnabled()) {
            guarded(what, [&] { call(*component); });
        }
    }
}

GameObject* bodyObjectOf(const ColliderProxy& side) {
    if (side.owner == nullptr) {
        return nullptr;
    }
    GameObject& bodyObject = side.owner->body->gameObject();
    return &bodyObject != &side.collider->gameObject() ? &bodyObject : nullptr;
}

// A side's receivers: the collider's object, and its body's object when that is another.
template <class Call>
void callSide(const ColliderProxy& side, const char* what, Component::Hook hook, Call call) {
    callComponents(side.collider->gameObject(), what, hook, call);
    if (GameObject* bodyObject = bodyObjectOf(side)) {
        callComponents(*bodyObject, what, hook, call);
    }
}

// Whether any component of a side may take the call: most sides (the ground under a foot, a
// resting prop) have no receiver at all, and need no points copied for them.
bool hasReceiver(const ColliderProxy& side, Component::Hook hook) {
    if (side.collider->gameObject().anyComponentUses(hook)) {
        return true;
    }
    const GameObject* bodyObject = bodyObjectOf(side);
    return bodyObject != nullptr && bodyObject->anyComponentUses(hook);
}

void deliverTrigger(const Touch& touch, const char* what, Component::Hook hook, TriggerHook call) {
    Collider& first = *touch.first->collider;
    Collider& second = *touch.second->collider;
    callSide(*touch.first, what, hook, [&](Component& c) { (c.*call)(second); });
    callSide(*touch.second, what, hook, [&](Component& c) { (c.*call)(first); });
}

Vec3 velocityOf(const ColliderProxy& side) {
    return side.owner != nullptr ? toVec3(side.owner->velocityIntoStep) : Vec3(0.0f);
}

void seenFrom(Collision& collision, const ColliderProxy& self, const ColliderProxy& other) {
    collision.collider = other.collider;
    collision.gameObject = &other.collider->gameObject();
    collision.rigidbody = other.owner != nullptr ? other.owner->body : nullptr;
    collision.thisCollider = self.collider;
    collision.relativeVelocity = velocityOf(other) - velocityOf(self);
}

}  // namespace

void EventDispatch::deliverCollision(const Touch& touch, const char* what, Component::Hook hook,
                                     void (Component::*call)(const Collision&)) {
    // Both sides' views are made before either side is called, as a call may change what the
    // other side would be told.
    const bool toFirst = hasReceiver(*touch.first, hook);
    const bool toSecond = hasReceiver(*touch.second, hook);
    if (toFirst) {
        seenFrom(forFirst_, *touch.first, *touch.second);
        forFirst_.contacts.assign(touch.points.begin(), touch.points.end());
    }
    if (toSecond) {
        seenFrom(forSecond_, *touch.second, *touch.first);
        forSecond_.contacts.assign(touch.points.begin(), touch.points.end());
        for (ContactPoint& point : forSecond_.contacts) {
            point.normal = -point.normal;
        }
    }
    if (toFirst) {
        callSide(*touch.first, what, hook, [&](Component& c) { (c.*call)(forFirst_); });
    }
    if (toSecond) {
        callSide(*touch.second, what, hook, [&](Component& c) { (c.*call)(forSecond_); });
    }
}

void EventDispatch::deliver(const TouchEvents& events) {
    using Hook = Component::Hook;
    for (const Touch* touch : events.triggerExits) {
        deliverTrigger(*touch, "onTriggerExit", Hook::TriggerExit, &Component::onTriggerExit);
    }
    for (const Touch* touch : events.contactExits) {
        deliverCollision(*touch, "onCollisionExit", Hook::CollisionExit,
                         &Component::onCollisionExit);
    }
    for (const Touch* touch : events.triggerEnters) {
        deliverTrigger(*touch, "onTriggerEnter", Hook::TriggerEnter, &Component::onTriggerEnter);
    }
    for (const Touch* touch : events.contactEnters) {
        deliverCollision(*touch, "onCollisionEnter", Hook::CollisionEnter,
                         &Component::onCollisionEnter);
    }
    for (const Touch* touch : events.contactStays) {
        deliverCollision(*touch, "onCollisionStay", Hook::CollisionStay,
                         &Component::onCollisionStay);
    }
}

}  // namespace engine::detail
