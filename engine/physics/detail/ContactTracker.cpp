#include "engine/physics/detail/ContactTracker.h"

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ColliderProxy.h"
#include "engine/physics/detail/CollisionFilter.h"
#include "engine/physics/detail/ObjectLookup.h"
#include "engine/scene/GameObject.h"

namespace engine::detail {
namespace {

bool takesPart(const ColliderProxy& proxy) {
    return proxy.role != ColliderRole::None && !proxy.collider->gameObject().isDestroyed();
}

}  // namespace

TouchEvents ContactTracker::update(btDispatcher& dispatcher, const CollisionFilter& filter) {
    Pairs triggers;
    Pairs contacts;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        for (int i = 0; i < manifold.getNumContacts(); ++i) {
            const btManifoldPoint& point = manifold.getContactPoint(i);
            if (point.getDistance() > kContactDistance) {
                continue;
            }
            ColliderProxy* a = colliderAt(*manifold.getBody0(), point.m_index0);
            ColliderProxy* b = colliderAt(*manifold.getBody1(), point.m_index1);
            // Filtered again: a manifold may outlive a change of layers or ignored pairs.
            if (a == nullptr || b == nullptr || !filter.collidersMayMeet(*a, *b)) {
                continue;
            }
            const bool swapped = b->id < a->id;
            ColliderProxy* first = swapped ? b : a;
            ColliderProxy* second = swapped ? a : b;
            const bool trigger = a->isTrigger() || b->isTrigger();
            Touch& touch = (trigger ? triggers : contacts)[Key{first->id, second->id}];
            touch.first = first;
            touch.second = second;
            if (trigger) {
                continue;
            }
            // Bullet's normal lies on body 1 and points toward body 0.
            const btVector3 normal = swapped ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
            const btVector3 middle =
                (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
            touch.points.push_back({toVec3(middle), toVec3(normal), point.getDistance()});
        }
    }
    // A contact missing for fewer steps than it takes to end is carried over as still touching.
    for (auto& [key, touch] : contacts_) {
        if (!contacts.contains(key) && touch.missingSteps + 1 < kEndAfterMissingSteps &&
            takesPart(*touch.first) && takesPart(*touch.second) &&
            filter.collidersMayMeet(*touch.first, *touch.second)) {
            Touch carried = touch;
            ++carried.missingSteps;
            contacts.emplace(key, std::move(carried));
        }
    }
    TouchEvents events;
    diff(triggers_, triggers, events.triggerEnters, nullptr, events.triggerExits);
    diff(contacts_, contacts, events.contactEnters, &events.contactStays, events.contactExits);
    triggers_ = std::move(triggers);
    contacts_ = std::move(contacts);
    return events;
}

void ContactTracker::diff(Pairs& previous, const Pairs& current, std::vector<Touch>& enters,
                          std::vector<Touch>* stays, std::vector<Touch>& exits) {
    for (const auto& [key, touch] : current) {
        if (!previous.contains(key)) {
            enters.push_back(touch);
        } else if (stays != nullptr && touch.missingSteps == 0) {
            stays->push_back(touch);
        }
    }
    for (auto& [key, touch] : previous) {
        if (!current.contains(key) && takesPart(*touch.first) && takesPart(*touch.second)) {
            touch.points.clear();
            exits.push_back(std::move(touch));
        }
    }
}

void ContactTracker::forget(std::uint64_t colliderId) {
    const auto involves = [colliderId](const auto& entry) {
        return entry.first.first == colliderId || entry.first.second == colliderId;
    };
    std::erase_if(triggers_, involves);
    std::erase_if(contacts_, involves);
}

}  // namespace engine::detail
