#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

namespace detail {
struct BodyProxy;
class WorldImpl;
}  // namespace detail

/// How addForce and addTorque read their vector.
enum class ForceMode {
    /// A force (mass × world units / s²; torque: mass × world units² / s²) over the step.
    Force,
    /// An acceleration over the step, whatever the mass (torque: degrees / s²).
    Acceleration,
    /// An instant change of momentum (mass × world units / s), divided by the mass.
    Impulse,
    /// An instant change of velocity, whatever the mass (torque: degrees / s).
    VelocityChange,
};

/// Which axes a body may not move along or turn about (world axes).
struct AxisLocks {
    bool x = false;
    bool y = false;
    bool z = false;

    bool operator==(const AxisLocks&) const = default;
};

/// Makes its object a simulated rigid body: gravity, forces, contacts. The colliders on the
/// object and on its descendants (up to the next body down) form the body's shape; the body
/// writes its position and rotation to the object after every physics step, and when code
/// moves the object the body is moved with it (velocity kept).
///
/// The centre of mass is the object's origin; the inertia is that of the box around the
/// body's colliders (recomputed when colliders join or leave or change size). A body takes
/// part while its object is active in the hierarchy; the enabled flag does not stop it.
/// A body sleeps only when allowed to (setCanSleep): after resting for half a second it is no
/// longer simulated, until a force, a velocity or a move by code, or a moving body that hits
/// it, wakes it. A body that is not allowed never sleeps (the feet of a racer move under an
/// otherwise resting body).
///
/// Settings may be changed at any time; they apply from the next physics step.
class RigidBody : public Component {
  public:
    /// Mass of a fresh body.
    static constexpr float kDefaultMass = 1.0f;
    /// Angular drag of a fresh body.
    static constexpr float kDefaultAngularDrag = 0.05f;

    /// Everything about a body that is not its motion.
    struct Settings {
        float mass = kDefaultMass;
        float drag = 0.0f;
        float angularDrag = kDefaultAngularDrag;
        bool useGravity = true;
        bool isKinematic = false;
        AxisLocks freezePosition;
        AxisLocks freezeRotation;
        bool canSleep = false;
        bool selfDriven = false;

        bool operator==(const Settings&) const = default;
    };

    RigidBody() = default;
    ~RigidBody() override;

    const Settings& settings() const { return settings_; }
    float mass() const { return settings_.mass; }
    /// Mass, above 0; other values are logged and ignored.
    void setMass(float mass);
    float drag() const { return settings_.drag; }
    /// Linear drag, 0 and up (others are logged and ignored). Each step, before contacts:
    /// v ← (v + (gravity + forces / mass) × dt + impulses / mass) × max(0, 1 − drag × dt).
    void setDrag(float drag);
    float angularDrag() const { return settings_.angularDrag; }
    /// Angular drag, 0 and up, applied to the angular velocity as drag is to the velocity.
    void setAngularDrag(float angularDrag);
    bool useGravity() const { return settings_.useGravity; }
    void setUseGravity(bool useGravity) {
        settings_.useGravity = useGravity;
        settingsChanged();
    }
    bool isKinematic() const { return settings_.isKinematic; }
    /// A kinematic body is moved only by code (through its object): forces and contacts do
    /// not move it, it pushes dynamic bodies with the velocity of its motion, and it never
    /// gets contacts with static colliders or other kinematic bodies (triggers still report).
    void setKinematic(bool isKinematic) {
        settings_.isKinematic = isKinematic;
        settingsChanged();
    }
    AxisLocks freezePosition() const { return settings_.freezePosition; }
    /// Stops motion along the chosen world axes.
    void setFreezePosition(bool x, bool y, bool z) {
        settings_.freezePosition = {x, y, z};
        settingsChanged();
    }
    AxisLocks freezeRotation() const { return settings_.freezeRotation; }
    /// Stops turning about the chosen world axes.
    void setFreezeRotation(bool x, bool y, bool z) {
        settings_.freezeRotation = {x, y, z};
        settingsChanged();
    }

    bool selfDriven() const { return settings_.selfDriven; }
    /// A self-driven body is moved only by its own velocity, gravity, forces and drag, and
    /// stands on the ground planes (the top faces of static boxes square to the world axes):
    /// its contacts with other bodies push them but never it, it passes through other static
    /// colliders (their contacts are still reported), it never sleeps and it turns only when
    /// code turns it. For a body that something of its own drives, such as a runner whose
    /// legs push it along: what it brushes against cannot change its run.
    void setSelfDriven(bool selfDriven) {
        settings_.selfDriven = selfDriven;
        settingsChanged();
    }

    bool canSleep() const { return settings_.canSleep; }
    /// Lets the body sleep once it rests: props that lie still most of the time.
    void setCanSleep(bool canSleep) {
        settings_.canSleep = canSleep;
        settingsChanged();
    }
    /// Resting and no longer simulated (only a body that can sleep ever is).
    bool isSleeping() const;
    /// Puts a body that can sleep to sleep at once, as a prop placed at rest is: it wakes as
    /// a resting one does.
    void sleep();

    /// Velocity in world units per second.
    Vec3 velocity() const;
    /// Sets the velocity at once; frozen axes stay still from the next step.
    void setVelocity(const Vec3& velocity);
    /// Angular velocity about the world axes, in degrees per second.
    Vec3 angularVelocity() const;
    /// Sets the angular velocity (degrees per second) at once.
    void setAngularVelocity(const Vec3& degreesPerSecond);

    /// Adds a force in world space. Everything added before a physics step acts in that step
    /// only, once (see setDrag for the formula). The mass and inertia are read when the
    /// force is added. Ignored by kinematic bodies; non-finite vectors are logged and ignored.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Adds a torque about the world axes; see ForceMode for the units, and addForce for
    /// when it acts.
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    /// The object's world position (the body's, in world units).
    Vec3 position() const;
    /// Moves the object, and with it the body, at once.
    void setPosition(const Vec3& position);
    Quat rotation() const;
    void setRotation(const Quat& rotation);

    /// Registers with the scene's physics world.
    void awake() final;

  private:
    friend class detail::WorldImpl;

    /// Tells the world to take the settings up at its next sync.
    void settingsChanged();

    Settings settings_;
    PhysicsWorld* world_ = nullptr;
    detail::BodyProxy* proxy_ = nullptr;
};

}  // namespace engine
