/*
 * Works out a racer's dependent figures again from its few free values and compares them with the
 * ones it holds. The body, stats and arm checks report to one Checks object, which keeps only the
 * first failure, and checkRacerCanBeMade turns that into a refusal. Free values are checked before
 * the formulas that use them, so the order of the calls decides which field is named.
 */
#include "game/core/RacerLimits.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/NumberForms.h"
#include "game/core/PlayerAttributes.h"
#include "game/core/RacerRanges.h"

namespace game {
namespace {

using racer_ranges::Range;

// The tolerance is relative above 1 and flat below: an expected 200 allows about 0.002 either way,
// 0.5 allows 0.00001. A NaN fails, as its comparison is false.
bool near(float value, float expected) {
    return std::abs(value - expected) <= kRacerTextTolerance * std::max(1.0f, std::abs(expected));
}

// The slack grows with the value, not with the bound: against a maximum of 1.2, 1.20001 passes and
// 1.2001 does not.
bool within(float value, Range range) {
    const float slack = kRacerTextTolerance * std::max(1.0f, std::abs(value));
    return value >= range.min - slack && value <= range.max + slack;
}

/// The first check that fails, named; empty when all pass.
class Checks {
  public:
    void expect(bool ok, const char* field, float value, const std::string& rule) {
        if (ok || !failure_.empty()) {
            return;
        }
        failure_ = std::string(field) + " " + formatReal(value) + " " + rule;
    }
    void inRange(const char* field, float value, Range range) {
        expect(within(value, range), field, value,
               "is outside " + formatReal(range.min) + " to " + formatReal(range.max));
    }
    void follows(const char* field, float value, float expected, const char* formula) {
        expect(near(value, expected), field, value,
               std::string("is not ") + formula + " (" + formatReal(expected) + ")");
    }
    const std::string& failure() const { return failure_; }

  private:
    std::string failure_;
};

void checkBody(const RacerFields& r, Checks& c) {
    using namespace racer_ranges;
    c.inRange("torsoX", r.torsoX, kTorsoX);
    c.inRange("torsoY", r.torsoY, kTorsoY);
    c.inRange("torsoZ", r.torsoZ, {kTorsoZBase, kTorsoZBase + kTorsoZSpan});
    // A torsoY of 0 divides to infinity here, but its range check has already failed above and
    // that first reason stands.
    c.follows("neckY", r.neckY, 1.0f / r.torsoY, "1 / torsoY");
    c.follows("neckZ", r.neckZ, 2.0f - r.torsoZ, "2 - torsoZ");
    // The product has the range, not neckX itself: with torsoX 0.8, a neckX of 1.5 gives 1.2 and
    // passes, while 2 gives 1.6 and fails.
    c.inRange("neckX × torsoX", r.neckX * r.torsoX, kNeckWidth);
    c.inRange("legX", r.legX, kLegScale);
    c.follows("legY", r.legY, 1.0f, "1");
    c.follows("legZ", r.legZ, 1.0f, "1");
    // Torso scales of 1.2, 1.2 and 0.9 average 1.1, so armY and armZ must be 0.9, and with a legX
    // of 1.05 armX must be 0.945.
    const float arm = 2.0f - (r.torsoX + r.torsoY + r.torsoZ) / 3.0f;
    c.follows("armY", r.armY, arm, "2 - the torso's mean scale");
    c.follows("armZ", r.armZ, arm, "2 - the torso's mean scale");
    c.follows("armX", r.armX, r.legX * arm, "legX × armY");
    c.follows("headX", r.headX, 1.0f / (r.neckX * r.torsoX), "1 / (neckX × torsoX)");
    c.follows("headY", r.headY, 1.0f / r.neckY, "1 / neckY");
    c.follows("headZ", r.headZ, 1.0f / r.neckZ, "1 / neckZ");
    // The feet are 2 − the leg scale the body had before it was drawn: 1 on a new body.
    c.inRange("feetX", r.feetX, {2.0f - kLegScale.max, 2.0f - kLegScale.min});
    c.follows("feetZ", r.feetZ, r.feetX, "feetX");
    c.follows("feetY", r.feetY, 1.0f, "1");
}

void checkStats(const RacerFields& r, Checks& c) {
    c.inRange("CRUISE", r.CRUISE, racer_ranges::kCruise);
    // CRUISE is the one free stat. The other eight are worked out again from it and legX, so one
    // altered alone beyond the tolerance is refused.
    const RacerStats s = PlayerAttributes::StatsFor(r.legX, r.CRUISE);
    const char* formula = "what legX and CRUISE give";
    c.follows("POWER", r.POWER, s.POWER, formula);
    c.follows("TRANSITION_PIVOT_SPEED", r.TRANSITION_PIVOT_SPEED, s.TRANSITION_PIVOT_SPEED,
              formula);
    c.follows("QUICKNESS", r.QUICKNESS, s.QUICKNESS, formula);
    c.follows("KNEE_DOMINANCE", r.KNEE_DOMINANCE, s.KNEE_DOMINANCE, formula);
    c.follows("TURNOVER", r.TURNOVER, s.TURNOVER, formula);
    c.follows("FITNESS", r.FITNESS, s.FITNESS, formula);
    c.follows("LAUNCH_POWER", r.LAUNCH_POWER, s.LAUNCH_POWER, formula);
    c.follows("CURVE_POWER", r.CURVE_POWER, s.CURVE_POWER, formula);
}

void checkArms(const RacerFields& r, Checks& c) {
    using racer_ranges::kArmFlex;
    c.expect(r.leadLeg == 0 || r.leadLeg == 1, "leadLeg", static_cast<float>(r.leadLeg),
             "is not 0 or 1");
    // The racer data reader takes any integer for this field, so a value other than 0 is turned
    // down only here.
    c.expect(r.animatorNum == 0, "animatorNum", static_cast<float>(r.animatorNum), "is not 0");
    c.inRange("armSpeedFlexL", r.armSpeedFlexL, kArmFlex);
    c.follows("armSpeedExtendL", r.armSpeedExtendL, 2.0f - r.armSpeedFlexL, "2 - armSpeedFlexL");
    c.inRange("armSpeedFlexR", r.armSpeedFlexR, kArmFlex);
    c.follows("armSpeedExtendR", r.armSpeedExtendR, 2.0f - r.armSpeedFlexR, "2 - armSpeedFlexR");
}

}  // namespace

DecodeStatus checkRacerCanBeMade(const RacerFields& racer) {
    Checks checks;
    checkBody(racer, checks);
    checkStats(racer, checks);
    checkArms(racer, checks);
    if (!checks.failure().empty()) {
        return DecodeStatus::refused("a racer the game cannot make: " + checks.failure());
    }
    return DecodeStatus::success();
}

}  // namespace game
