#include "engine/physics/detail/EventDispatch.h"

#include "engine/log/Guard.h"
#include "engine/physics/detail/BodyProxy.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ColliderProxy.h"
#include "engine/scene/GameObject.h"

namespace engine::detail {
namespace {

using TriggerHook = void (Component::*)(Collider&);
using CollisionHook = void (Component::*)(const Collision&);

// The components of `object` as they are now; a callback may add components (they are not
// called this time) but nothing is freed before the end of the frame.
template <class Call>
void callComponents(GameObject& object, const char* what, Call call) {
    if (object.isDestroyed() || !object.activeInHierarchy()) {
        return;
    }
    const std::size_t count = object.components().size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = object.components()[i].get();
        if (component->isActiveAndEnabled()) {
            guarded(what, [&] { call(*component); });
        }
    }
}

// A side's receivers: the collider's object, and its body's object when that is another.
template <class Call>
void callSide(const ColliderProxy& side, const char* what, Call call) {
    GameObject& own = side.collider->gameObject();
    callComponents(own, what, call);
    if (side.owner != nullptr) {
        GameObject& bodyObject = side.owner->body->gameObject();
        if (&bodyObject != &own) {
            callComponents(bodyObject, what, call);
        }
    }
}

void deliverTrigger(const Touch& touch, const char* what, TriggerHook hook) {
    Collider& first = *touch.first->collider;
    Collider& second = *touch.second->collider;
    callSide(*touch.first, what, [&](Component& c) { (c.*hook)(second); });
    callSide(*touch.second, what, [&](Component& c) { (c.*hook)(first); });
}

Vec3 velocityOf(const ColliderProxy& side) {
    return side.owner != nullptr ? toVec3(side.owner->velocityIntoStep) : Vec3(0.0f);
}

Collision seenFrom(const ColliderProxy& self, const ColliderProxy& other,
                   std::vector<ContactPoint> points) {
    Collision collision;
    collision.collider = other.collider;
    collision.gameObject = &other.collider->gameObject();
    collision.rigidbody = other.owner != nullptr ? other.owner->body : nullptr;
    collision.thisCollider = self.collider;
    collision.relativeVelocity = velocityOf(other) - velocityOf(self);
    collision.contacts = std::move(points);
    return collision;
}

void deliverCollision(const Touch& touch, const char* what, CollisionHook hook) {
    std::vector<ContactPoint> flipped = touch.points;
    for (ContactPoint& point : flipped) {
        point.normal = -point.normal;
    }
    const Collision forFirst = seenFrom(*touch.first, *touch.second, touch.points);
    const Collision forSecond = seenFrom(*touch.second, *touch.first, std::move(flipped));
    callSide(*touch.first, what, [&](Component& c) { (c.*hook)(forFirst); });
    callSide(*touch.second, what, [&](Component& c) { (c.*hook)(forSecond); });
}

}  // namespace

void deliverTouchEvents(const TouchEvents& events) {
    for (const Touch& touch : events.triggerExits) {
        deliverTrigger(touch, "onTriggerExit", &Component::onTriggerExit);
    }
    for (const Touch& touch : events.contactExits) {
        deliverCollision(touch, "onCollisionExit", &Component::onCollisionExit);
    }
    for (const Touch& touch : events.triggerEnters) {
        deliverTrigger(touch, "onTriggerEnter", &Component::onTriggerEnter);
    }
    for (const Touch& touch : events.contactEnters) {
        deliverCollision(touch, "onCollisionEnter", &Component::onCollisionEnter);
    }
    for (const Touch& touch : events.contactStays) {
        deliverCollision(touch, "onCollisionStay", &Component::onCollisionStay);
    }
}

}  // namespace engine::detail
