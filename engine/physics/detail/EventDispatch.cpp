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
    if (!receives(object)) {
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

// Whether any component of either side may take the call: most pairs (a resting prop on the
// ground) have no receiver at all, and their points need not be copied.
bool anyReceiver(const Touch& touch, Component::Hook hook) {
    for (const ColliderProxy* side : {touch.first, touch.second}) {
        if (side->collider->gameObject().anyComponentUses(hook)) {
            return true;
        }
        if (const GameObject* bodyObject = bodyObjectOf(*side);
            bodyObject != nullptr && bodyObject->anyComponentUses(hook)) {
            return true;
        }
    }
    return false;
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
    if (!anyReceiver(touch, hook)) {
        return;
    }
    seenFrom(forFirst_, *touch.first, *touch.second);
    seenFrom(forSecond_, *touch.second, *touch.first);
    forFirst_.contacts.assign(touch.points.begin(), touch.points.end());
    forSecond_.contacts.assign(touch.points.begin(), touch.points.end());
    for (ContactPoint& point : forSecond_.contacts) {
        point.normal = -point.normal;
    }
    callSide(*touch.first, what, hook, [&](Component& c) { (c.*call)(forFirst_); });
    callSide(*touch.second, what, hook, [&](Component& c) { (c.*call)(forSecond_); });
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
