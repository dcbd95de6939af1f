/*
 * Checks the stadium's geometry against the track measures, and then the racers against that
 * geometry. The first tests compare starting lines and points along the lanes with expected radii,
 * distances and headings. The later ones run seeded headless races of bots, record each racer's
 * lane position and track segments frame by frame, and judge the record after the race. Both
 * halves share one layout: the finish is at z = 0, flat races run toward it from negative z, and
 * the two bend centres divide the oval into bends and straights.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "game/core/WorldMeasures.h"
#include "game/flow/HeadlessRace.h"
#include "game/race/RaceManager.h"
#include "game/scene/Stadium.h"

namespace {

using game::RaceVocabulary;
using game::measures::toUnits;

// The 400 m hurdles also shows that no hurdle knocks a bot off its lane.
constexpr game::RaceEvent kBendEvents[] = {RaceVocabulary::RACE_EVENT_200M,
                                           RaceVocabulary::RACE_EVENT_400M,
                                           RaceVocabulary::RACE_EVENT_400MH};

// Leaves out y, so the height of a racer or a line does not count as distance.
float horizontal(const engine::Vec3& a, const engine::Vec3& b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

/// Where a point lies across the track: its distance from the bend centre it is nearest
/// to, or on a straight from the line of the centres (world units).
float radiusOf(const engine::Vec3& p) {
    // Beyond centre 1 in z lies bend 1, and from centre 2 downward lies bend 2. The two formulas
    // agree where bend and straight meet, since there the offset from the centre is purely along
    // x, so the radius does not jump.
    const engine::Vec3 c1 = game::Stadium::bendCentre(1);
    const engine::Vec3 c2 = game::Stadium::bendCentre(2);
    if (p.z > c1.z) {
        return horizontal(p, c1);
    }
    if (p.z <= c2.z) {
        return horizontal(p, c2);
    }
    return std::abs(p.x - c1.x);
}

TEST(StadiumTest, EveryLaneRunsItsEventsDistanceOnItsMeasurementLine) {
    engine::Scene scene;
    const game::Stadium stadium = game::buildStadium(scene);
    // The steps are short enough that the straight chords summed below differ from the arc by far
    // less than the tolerance.
    constexpr float kSampleMetres = 0.05f;
    for (game::RaceEvent event : kBendEvents) {
        const float metres = game::measures::kEventDistances[static_cast<std::size_t>(event)];
        for (int lane = 1; lane <= game::measures::kLaneCount; ++lane) {
            SCOPED_TRACE(testing::Message() << "event " << event << " lane " << lane);
            // Lanes count from 1 but the table from 0, and the event's enum value is the first
            // index.
            const engine::GameObject& line =
                *stadium.startingLines[static_cast<std::size_t>(event)]
                                      [static_cast<std::size_t>(lane - 1)];
            // On the measurement line: 0.30 m outside the kerb in lane 1, 0.20 m in the others.
            const float expectedRadius =
                36.5f + 1.22f * static_cast<float>(lane - 1) + (lane == 1 ? 0.30f : 0.20f);
            // For lane 4 the radius is 36.5 + 3 * 1.22 + 0.20 = 40.36 m, and for lane 1 it is
            // 36.80 m.
            EXPECT_NEAR(radiusOf(line.position()), toUnits(expectedRadius), 1e-3f);

            float run = 0.0f;
            engine::Vec3 last = line.position();
            // Rounds instead of truncating, since a float quotient just under a whole number would
            // drop the last step: 200 m gives 4000 samples.
            const int samples = static_cast<int>(std::lround(metres / kSampleMetres));
            for (int i = 1; i <= samples; ++i) {
                const float m = static_cast<float>(i) * kSampleMetres;
                const engine::Vec3 p = game::Stadium::pointAlongLane(event, lane, m).runningLine;
                EXPECT_NEAR(radiusOf(p), toUnits(expectedRadius), 1e-2f) << m;
                run += horizontal(last, p);
                last = p;
            }
            // The sum is in world units and is converted back to metres before it is compared.
            EXPECT_NEAR(run / game::measures::kUnitsPerMetre, metres, 0.03f);
            // It ends on the finish line, in the lane.
            EXPECT_NEAR(last.z, 0.0f, 1e-3f);
            // The radius uses an absolute x offset and cannot tell one straight from the other;
            // this check makes sure the run ends on the home side.
            EXPECT_GT(last.x, game::Stadium::bendCentre(1).x);
        }
    }
}

TEST(StadiumTest, BendEventRacersStandOnABendAtTheirMarks) {
    engine::Scene scene;
    const game::Stadium stadium = game::buildStadium(scene);
    for (game::RaceEvent event : kBendEvents) {
        for (int lane = 1; lane <= game::measures::kLaneCount; ++lane) {
            const engine::GameObject& line =
                *stadium.startingLines[static_cast<std::size_t>(event)]
                                      [static_cast<std::size_t>(lane - 1)];
            // Where race setup puts the racer, just behind its line.
            const engine::Vec3 mark = line.position() - 0.13f * line.forward();
            // The comparisons match those of radiusOf, with the bend 2 boundary itself counting as
            // on the bend. The 200 m must start on bend 2, and both 400 m events on bend 1.
            const bool onBend1 = mark.z > stadium.sphere1->position().z;
            const bool onBend2 = mark.z <= stadium.sphere2->position().z;
            EXPECT_TRUE(event == RaceVocabulary::RACE_EVENT_200M ? onBend2 : onBend1)
                << "event " << event << " lane " << lane << " z " << mark.z;
        }
    }
}

TEST(StadiumTest, FlatEventsStartOnTheLaneCentresStraightBeforeTheFinish) {
    for (auto [event, metres] : {std::pair{RaceVocabulary::RACE_EVENT_60M, 60.0f},
                                 std::pair{RaceVocabulary::RACE_EVENT_100M, 100.0f},
                                 std::pair{RaceVocabulary::RACE_EVENT_110MH, 110.0f}}) {
        // The innermost and the outermost lane stand for the rest, as no stagger may appear in a
        // flat event.
        for (int lane : {1, 8}) {
            const game::TrackPoint start = game::Stadium::pointAlongLane(event, lane, 0.0f);
            EXPECT_EQ(start.position,
                      (engine::Vec3{game::Stadium::laneCentreX(lane), 0.0f, -toUnits(metres)}));
            EXPECT_FLOAT_EQ(start.yaw, 0.0f);
            EXPECT_FLOAT_EQ(game::Stadium::pointAlongLane(event, lane, metres).position.z, 0.0f);
        }
    }
    // The 100 m and 110 m hurdles start in the chute, beyond the second bend's end.
    EXPECT_LT(game::Stadium::pointAlongLane(RaceVocabulary::RACE_EVENT_100M, 4, 0.0f).position.z,
              game::Stadium::bendCentre(2).z);
}

TEST(StadiumTest, HurdleMarksStandAcrossTheLaneCentreFacingTheRun) {
    // Halfway round bend 1 of a 400 m in lane 4: the far end of the oval, running toward −x.
    const float halfBend = game::measures::kPi * game::measures::measurementLineRadius(4) / 2.0f;
    // At 400 - lapLength(4) metres exactly one lap remains, which is level with the finish line.
    // The finish already lies kFinishIntoBend into the bend, so the apex is half the bend's arc
    // less that stretch further on.
    const float atApex =
        400.0f - game::measures::lapLength(4) + halfBend - game::measures::kFinishIntoBend;
    const game::TrackPoint p =
        game::Stadium::pointAlongLane(RaceVocabulary::RACE_EVENT_400M, 4, atApex);
    const engine::Vec3 c1 = game::Stadium::bendCentre(1);
    EXPECT_NEAR(p.yaw, 270.0f, 0.05f);
    EXPECT_NEAR(p.forward.x, -1.0f, 1e-3f);
    EXPECT_NEAR(p.position.x, c1.x, 0.05f);
    // The mark is at the lane's centre, 36.5 + 3.5 * 1.22 = 40.77 m from the bend centre, while
    // the running line keeps the smaller measurement radius.
    EXPECT_NEAR(p.position.z - c1.z, toUnits(36.5f + 3.5f * 1.22f), 0.02f);
    EXPECT_NEAR(p.runningLine.z - c1.z, toUnits(game::measures::measurementLineRadius(4)), 0.02f);
}

/// A whole race of seven bots, watching every racer from the gun to its finish.
struct LaneWatch {
    std::map<int, float> worstOutside;  // by lane: how far outside its lane a racer got
    // By lane, a set of bits: bit n is set once the racer has been seen on track segment n.
    std::map<int, std::int32_t> segments;
    bool allFinished = true;
};

// The frame callback fills the local record by reference, which is sound because the race runs to
// its end inside runHeadlessRace, before the record is returned.
LaneWatch watchRace(game::RaceEvent event) {
    game::HeadlessRaceSettings settings;
    settings.raceEvent = event;
    settings.bots = 7;
    settings.withPlayer = false;
    settings.botDifficulty = 1.0f;
    settings.seed = 4;
    LaneWatch watch;
    const float inner = toUnits(game::measures::kInnerBendRadius);
    const float width = toUnits(game::measures::kLaneWidth);
    settings.onFrame = [&](const game::RaceManager& rm) {
        for (engine::GameObject* racer : rm.racers) {
            const auto& anim = *racer->getComponent<game::PlayerAnimationV2>();
            const int lane = racer->getComponent<game::PlayerAttributes>()->lane;
            // Recorded before the finish check, so segments seen after the finish count too, while
            // the lane position is followed only up to the finish.
            watch.segments[lane] |= 1 << anim.oc->trackSegment;
            if (anim.finished) {
                continue;
            }
            const float r = radiusOf(racer->position());
            // Lane 4, for example, reaches from three to four lane widths beyond the inner radius.
            const float low = inner + static_cast<float>(lane - 1) * width;
            // Negative inside the lane, zero on an edge and positive outside; in the middle of the
            // lane it is minus half the width.
            const float outside = std::max(low - r, r - (low + width));
            // Starts at minus a full width, lower than the value can ever be. A start at 0 would
            // survive the maximum and hide how far inside the lane a racer stayed.
            float& worst = watch.worstOutside.try_emplace(lane, -width).first->second;
            worst = std::max(worst, outside);
        }
    };
    const game::HeadlessRaceResult result = game::runHeadlessRace(settings);
    for (const game::HeadlessRacerResult& racer : result.racers) {
        // A single racer without a positive time makes the whole result false.
        watch.allFinished = watch.allFinished && racer.time > 0.0f;
    }
    return watch;
}

TEST(StadiumTest, BotsRunTheBendEventsInsideTheirLanes) {
    for (game::RaceEvent event : kBendEvents) {
        SCOPED_TRACE(testing::Message() << "event " << event);
        const LaneWatch watch = watchRace(event);
        EXPECT_TRUE(watch.allFinished);
        // The map is keyed by lane, so seven entries mean that the seven bots were all watched,
        // each in a lane of its own.
        ASSERT_EQ(watch.worstOutside.size(), 7u);
        for (auto [lane, outside] : watch.worstOutside) {
            EXPECT_LT(outside, 0.0f) << "lane " << lane;
        }
        // The 200 m runs bend 2 and the home straight, the 400 m events the whole lap.
        const std::int32_t expected = event == RaceVocabulary::RACE_EVENT_200M ? 0b11000 : 0b11110;
        for (auto [lane, seen] : watch.segments) {
            // Only the expected bits must be present, and others may be too: 0b11000 asks for
            // segments 3 and 4, 0b11110 for segments 1 to 4.
            EXPECT_EQ(seen & expected, expected) << "lane " << lane;
        }
    }
}

TEST(StadiumTest, FlatEventRacersNeverCountAsOnABend) {
    for (game::RaceEvent event : {RaceVocabulary::RACE_EVENT_60M, RaceVocabulary::RACE_EVENT_100M,
                                  RaceVocabulary::RACE_EVENT_110MH}) {
        const LaneWatch watch = watchRace(event);
        EXPECT_TRUE(watch.allFinished) << event;
        for (auto [lane, seen] : watch.segments) {
            // Compares the whole set of bits, so a single frame on any other segment fails the
            // test, even after the finish.
            EXPECT_EQ(seen, 1 << game::OrientationController::SEGMENT_NONE)
                << "event " << event << " lane " << lane;
        }
    }
}

}  // namespace
