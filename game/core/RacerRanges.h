#pragma once

namespace game::racer_ranges {

/// A closed range of values a racer setter may draw or choose.
struct Range {
    float min = 0.0f;
    float max = 0.0f;
};

/// What the record's setters give a racer (RANDOM draws in these ranges, DEFAULT picks the
/// defaults), and so all a racer may hold: a run whose racer lies outside them is not one the
/// game can make. A creator that shapes bodies or tunes a racer within wider ranges widens
/// them here.

/// The cruise factor behind the stats: drawn for a random racer, fixed for the default one.
inline constexpr Range kCruise{0.5f, 1.0f};
inline constexpr float kDefaultCruise = 0.75f;

/// Random body: torso width and height drawn in these ranges, its depth as base + span × a
/// draw from 0 to 1; the neck width times the torso width in kNeckWidth; one scale s in
/// kLegScale for the legs (and the arms' width). Everything else follows from these.
inline constexpr Range kTorsoX{0.8f, 1.2f};
inline constexpr Range kTorsoY{0.9f, 1.2f};
inline constexpr float kTorsoZBase = 0.67f;
inline constexpr float kTorsoZSpan = 0.38f;
inline constexpr Range kNeckWidth{0.5f, 1.5f};
inline constexpr Range kLegScale{0.95f, 1.05f};

/// Arm-swing flex factors (extend = 2 − flex) and the default ones.
inline constexpr Range kArmFlex{0.9f, 1.1f};
inline constexpr float kDefaultArmFlex = 0.9f;
inline constexpr float kDefaultArmExtend = 1.1f;

}  // namespace game::racer_ranges
