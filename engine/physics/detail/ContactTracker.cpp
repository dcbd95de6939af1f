#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>
#include <utility>

#include "engine/physics/detail/BodyProxy.h"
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

// Whether a component of the collider's object, or of its body's object, takes contacts.
bool hearsContacts(const ColliderProxy& proxy) {
    using Hook = Component::Hook;
    const auto hears = [](const GameObject& object) {
        return object.anyComponentUses(Hook::CollisionEnter) ||
               object.anyComponentUses(Hook::CollisionStay) ||
               object.anyComponentUses(Hook::CollisionExit);
    };
    return hears(proxy.collider->gameObject()) ||
           (proxy.owner != nullptr && hears(proxy.owner->body->gameObject()));
}

}  // namespace

Touch& ContactTracker::Pairs::add(const Key& key) {
    if (count == touches.size()) {
        keys.push_back(key);
        touches.emplace_back();
    } else {
        keys[count] = key;
        touches[count].points.clear();
        touches[count].missingSteps = 0;
    }
    return touches[count++];
}

void ContactTracker::read(const btPersistentManifold& manifold, const CollisionFilter& filter) {
    // Bullet keeps one manifold per pair of colliders, so a manifold's points almost always
    // belong to one pair: the pair is looked up and filtered once per run of points.
    const ColliderProxy* lastA = nullptr;
    const ColliderProxy* lastB = nullptr;
    bool lastMeets = false;
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        if (point.getDistance() > kContactDistance) {
            continue;
        }
        ColliderProxy* a = colliderAt(*manifold.getBody0(), point.m_index0);
        ColliderProxy* b = colliderAt(*manifold.getBody1(), point.m_index1);
        if (a == nullptr || b == nullptr) {
            continue;
        }
        const bool sameRun = a == lastA && b == lastB;
        if (!sameRun) {
            lastA = a;
            lastB = b;
            // Filtered again: a manifold may outlive a change of layers or ignored pairs. A
            // contact that no component on either side hears is not tracked at all (a prop
            // resting on the ground).
            lastMeets = filter.collidersMayMeet(*a, *b) && (a->isTrigger() || b->isTrigger() ||
                                                            hearsContacts(*a) || hearsContacts(*b));
        }
        if (!lastMeets) {
            continue;
        }
        const bool swapped = b->id < a->id;
        ColliderProxy* first = swapped ? b : a;
        ColliderProxy* second = swapped ? a : b;
        if (!sameRun || found_.empty()) {
            found_.push_back({Key{first->id, second->id}, first, second,
                              a->isTrigger() || b->isTrigger(), points_.size(), points_.size()});
        }
        Found& run = found_.back();
        if (run.trigger) {
            continue;
        }
        // Bullet's normal lies on body 1 and points toward body 0.
        const btVector3 normal = swapped ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
        const btVector3 middle = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
        points_.push_back({toVec3(middle), toVec3(normal), point.getDistance()});
        run.end = points_.size();
    }
}

const TouchEvents& ContactTracker::update(btDispatcher& dispatcher, const CollisionFilter& filter,
                                          const std::vector<GroundContacts::Touch>& onPlanes) {
    found_.clear();
    points_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        read(*dispatcher.getManifoldByIndexInternal(m), filter);
    }
    for (const GroundContacts::Touch& touch : onPlanes) {
        if (!hearsContacts(*touch.box) && !hearsContacts(*touch.plane)) {
            continue;
        }
        const bool boxFirst = touch.box->id < touch.plane->id;
        ColliderProxy* first = boxFirst ? touch.box : touch.plane;
        ColliderProxy* second = boxFirst ? touch.plane : touch.box;
        found_.push_back({Key{first->id, second->id}, first, second, false, points_.size(),
                          points_.size() + static_cast<std::size_t>(touch.pointCount)});
        for (int i = 0; i < touch.pointCount; ++i) {
            ContactPoint point = touch.points[static_cast<std::size_t>(i)];
            // The plane's normal points at the box; contact normals point toward `first`.
            if (!boxFirst) {
                point.normal = -point.normal;
            }
            points_.push_back(point);
        }
    }
    // By pair; a pair's points keep the order the manifolds gave them. A step finds a few
    // runs, mostly in order already: an insertion sort keeps them stable without the
    // buffer a stable sort would allocate every step.
    for (std::size_t i = 1; i < found_.size(); ++i) {
        for (std::size_t j = i; j > 0 && found_[j].key < found_[j - 1].key; --j) {
            std::swap(found_[j], found_[j - 1]);
        }
    }
    nextTriggers_.clear();
    nextContacts_.clear();
    for (std::size_t i = 0; i < found_.size();) {
        const Found& head = found_[i];
        Pairs& pairs = head.trigger ? nextTriggers_ : nextContacts_;
        Touch& touch = pairs.add(head.key);
        touch.first = head.first;
        touch.second = head.second;
        for (; i < found_.size() && found_[i].key == head.key; ++i) {
            touch.points.insert(touch.points.end(),
                                points_.begin() + static_cast<std::ptrdiff_t>(found_[i].begin),
                                points_.begin() + static_cast<std::ptrdiff_t>(found_[i].end));
        }
    }
    carryMissing(filter);

    events_.triggerEnters.clear();
    events_.triggerExits.clear();
    events_.contactEnters.clear();
    events_.contactStays.clear();
    events_.contactExits.clear();
    diff(triggers_, nextTriggers_, events_.triggerEnters, nullptr, events_.triggerExits);
    diff(contacts_, nextContacts_, events_.contactEnters, &events_.contactStays,
         events_.contactExits);
    // The exits point into the old lists, which are kept (as the next step's spare) until
    // the next update.
    std::swap(triggers_, nextTriggers_);
    std::swap(contacts_, nextContacts_);
    return events_;
}

void ContactTracker::carryMissing(const CollisionFilter& filter) {
    // A contact missing for fewer steps than it takes to end is carried over as still touching.
    const std::size_t found = nextContacts_.count;
    std::size_t next = 0;
    for (std::size_t i = 0; i < contacts_.count; ++i) {
        const Key& key = contacts_.keys[i];
        const Touch& touch = contacts_.touches[i];
        // Both lists are sorted: walk the fresh one along.
        while (next < found && nextContacts_.keys[next] < key) {
            ++next;
        }
        const bool present = next < found && nextContacts_.keys[next] == key;
        if (!present && touch.missingSteps + 1 < kEndAfterMissingSteps && takesPart(*touch.first) &&
            takesPart(*touch.second) && filter.collidersMayMeet(*touch.first, *touch.second)) {
            Touch& carried = nextContacts_.add(key);
            carried.first = touch.first;
            carried.second = touch.second;
            carried.points = touch.points;
            carried.missingSteps = touch.missingSteps + 1;
        }
    }
    if (nextContacts_.count == found) {
        return;
    }
    // Rare (a blip): the carried pairs (in key order among themselves) move back into their
    // places, in place, so that a blip allocates nothing.
    for (std::size_t i = found; i < nextContacts_.count; ++i) {
        for (std::size_t j = i; j > 0 && nextContacts_.keys[j] < nextContacts_.keys[j - 1]; --j) {
            std::swap(nextContacts_.keys[j], nextContacts_.keys[j - 1]);
            std::swap(nextContacts_.touches[j], nextContacts_.touches[j - 1]);
        }
    }
}

void ContactTracker::diff(Pairs& previous, const Pairs& current, std::vector<const Touch*>& enters,
                          std::vector<const Touch*>* stays, std::vector<const Touch*>& exits) {
    // Both lists are sorted by key: one walk finds what began, stayed and ended.
    std::size_t p = 0;
    std::size_t c = 0;
    while (p < previous.count || c < current.count) {
        if (c < current.count && (p == previous.count || current.keys[c] < previous.keys[p])) {
            enters.push_back(&current.touches[c++]);
        } else if (p < previous.count &&
                   (c == current.count || previous.keys[p] < current.keys[c])) {
            Touch& ended = previous.touches[p++];
            if (takesPart(*ended.first) && takesPart(*ended.second)) {
                ended.points.clear();
                exits.push_back(&ended);
            }
        } else {
            if (stays != nullptr && current.touches[c].missingSteps == 0) {
                stays->push_back(&current.touches[c]);
            }
            ++p;
            ++c;
        }
    }
}

bool ContactTracker::touches(std::uint64_t colliderId) const {
    for (const Pairs* pairs : {&triggers_, &contacts_}) {
        for (std::size_t i = 0; i < pairs->count; ++i) {
            if (pairs->keys[i].first == colliderId || pairs->keys[i].second == colliderId) {
                return true;
            }
        }
    }
    return false;
}

void ContactTracker::forget(std::uint64_t colliderId) {
    for (Pairs* pairs : {&triggers_, &contacts_}) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < pairs->count; ++i) {
            const Key& key = pairs->keys[i];
            if (key.first == colliderId || key.second == colliderId) {
                continue;
            }
            if (kept != i) {
                pairs->keys[kept] = key;
                std::swap(pairs->touches[kept], pairs->touches[i]);
            }
            ++kept;
        }
        pairs->count = kept;
    }
}

}  // namespace engine::detail
