/*
 * Builds the geometry of a racer's effects for one frame and finds where its name tag falls in the
 * picture. Both methods read the racer's PlayerAnimationV2 component and do nothing for a racer
 * without one. Dust, sweat and wind hold no state: each particle's age is the fraction of a
 * running cycle computed from the time. The vanishing puff plays once instead of cycling, so
 * puffs_ remembers when each emitter was first seen playing.
 */
#include "app/RacerEffects.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Text.h"
#include "game/core/WorldMeasures.h"
#include "game/sim/PlayerAnimationV2.h"

namespace app {
namespace {

using game::measures::toUnits;

constexpr glm::vec4 kDust{0.62f, 0.38f, 0.28f, 0.45f};
constexpr glm::vec4 kSweat{0.75f, 0.9f, 1.0f, 0.85f};
constexpr glm::vec4 kWind{1.0f, 1.0f, 1.0f, 0.35f};
constexpr glm::vec4 kPuff{0.95f, 0.95f, 0.92f, 0.7f};
/// How long the puff of a vanishing racer lasts (seconds).
constexpr double kPuffSeconds = 0.6;

float fraction(double v) {
    return static_cast<float>(v - std::floor(v));
}

bool playing(const engine::ParticleSystem* p) {
    return p != nullptr && p->isPlaying() && p->gameObject().activeInHierarchy();
}

}  // namespace

void RacerEffects::add(const engine::GameObject& racer, double time, MeshBuilder& seeThrough) {
    const auto* anim = racer.getComponent<game::PlayerAnimationV2>();
    if (anim == nullptr) {
        return;
    }
    const glm::vec3 back = -racer.forward();
    const glm::vec3 side = racer.right();
    if (playing(anim->dustParticles)) {
        // Puffs kicked up behind the feet, rising and thinning as they drift back.
        const glm::vec3 base = anim->dustParticles->gameObject().position();
        // Eight puffs spaced an eighth of a cycle apart, so that some are young while others fade.
        // A cycle lasts 1 / 2.2, about 0.45 s.
        for (int i = 0; i < 8; ++i) {
            const float age = fraction(time * 2.2 + i * 0.125);
            const float spread = (fraction(i * 0.618) - 0.5f) * toUnits(0.5f);
            const glm::vec3 at = base + back * toUnits(0.2f + 0.9f * age) + side * spread +
                                 glm::vec3(0.0f, toUnits(0.05f + 0.25f * age), 0.0f);
            seeThrough.sphere(at, toUnits(0.05f + 0.1f * age),
                              {kDust.r, kDust.g, kDust.b, kDust.a * (1.0f - age)});
        }
    }
    if (playing(anim->sweatParticles)) {
        const engine::GameObject& head = anim->sweatParticles->gameObject();
        const float size = head.localScale().x;
        // A larger emitter scale gives more drops: 0.5 gives 3 + 3 = 6, and 1 gives 9.
        const int drops = 3 + static_cast<int>(size * 6.0f);
        for (int i = 0; i < drops; ++i) {
            const float age = fraction(time * 1.6 + i * 0.37);
            const float around = static_cast<float>(i) * 2.39996f;
            const glm::vec3 out = side * std::cos(around) + back * std::sin(around) * 0.6f;
            // The height falls with the square of the age, from 0.08 above the emitter to 0.42
            // below it (before toUnits), so a drop gathers speed as it falls.
            const glm::vec3 at = head.position() + out * toUnits(0.14f + 0.2f * age) +
                                 glm::vec3(0.0f, toUnits(0.08f - 0.5f * age * age), 0.0f);
            seeThrough.sphere(at, toUnits(0.03f + 0.03f * size),
                              {kSweat.r, kSweat.g, kSweat.b, kSweat.a * (1.0f - age)});
        }
    }
    const float speed = anim->speedHoriz;
    for (const engine::GameObject* wind : anim->windParticles) {
        if (wind == nullptr || !wind->activeInHierarchy() || speed < 8.0f) {
            continue;
        }
        // Streaks of air past the shoulders, longer the faster the racer runs.
        for (int i = 0; i < 3; ++i) {
            // The emitter's own x offset shifts the phase, so that emitters at different offsets
            // do not pulse together.
            const float age = fraction(time * 3.0 + i * 0.33 + wind->localPosition().x);
            const glm::vec3 from = wind->position() + back * toUnits(0.3f + 1.2f * age) +
                                   glm::vec3(0.0f, toUnits(0.25f * (i - 1)), 0.0f);
            const glm::vec3 to = from + back * toUnits(0.02f * speed);
            seeThrough.limb(from, to, toUnits(0.012f), toUnits(0.012f), side,
                            {kWind.r, kWind.g, kWind.b, kWind.a * (1.0f - age)});
        }
    }
    if (const engine::ParticleSystem* pop = anim->popParticles; playing(pop)) {
        // emplace stores `time` only when the emitter is new to the map, so the first call that
        // finds it playing fixes the start and later calls read it back: 0.3 s on, the age is 0.5.
        const double start = puffs_.emplace(pop, time).first->second;
        const float age = static_cast<float>((time - start) / kPuffSeconds);
        if (age < 1.0f) {
            for (int i = 0; i < 10; ++i) {
                const float around = static_cast<float>(i) * 2.39996f;
                // The height part runs from -0.3 to 0.7, so the puff leans upwards. The cosine and
                // sine keep the vector from being zero, which normalize needs.
                const glm::vec3 out = glm::normalize(
                    glm::vec3(std::cos(around), fraction(i * 0.618) - 0.3f, std::sin(around)));
                seeThrough.sphere(pop->gameObject().position() + out * toUnits(0.9f * age),
                                  toUnits(0.2f + 0.35f * age),
                                  {kPuff.r, kPuff.g, kPuff.b, kPuff.a * (1.0f - age)});
            }
        }
    }
    // The position indicator picks the player out: a diamond pointing down at it over its
    // tag, in its material's colour. The others' name tags say who they are; their indicators
    // would be specks in the sky over the tags.
    if (anim->isPlayer && anim->marker != nullptr && anim->marker->activeInHierarchy() &&
        anim->hudIndicatorRenderer != nullptr && !anim->hudIndicatorRenderer->materials.empty()) {
        const glm::vec4 colour = anim->hudIndicatorRenderer->materials.front().colorTint;
        seeThrough.pointer(anim->marker->position(), toUnits(0.34f), toUnits(0.12f), side, colour);
    }
}

bool RacerEffects::label(const engine::GameObject& racer, const glm::mat4& viewProjection,
                         const glm::vec3& eye, glm::vec2 pixels, WorldLabel& out) const {
    const auto* anim = racer.getComponent<game::PlayerAnimationV2>();
    if (anim == nullptr || anim->nametagText == nullptr ||
        !anim->nametagText->gameObject().activeInHierarchy() || anim->nametagBg == nullptr) {
        return false;
    }
    const glm::vec3 at = anim->nametagText->gameObject().position();
    const glm::vec4 clip = viewProjection * glm::vec4(at, 1.0f);
    // At or behind the eye's plane, the division by w would mirror the point or blow it up.
    if (clip.w <= 1e-3f) {
        return false;
    }
    const glm::vec2 ndc{clip.x / clip.w, clip.y / clip.w};
    // The margin past the edge at 1 keeps a tag whose centre is just outside, since part of it can
    // still be in the picture.
    if (std::abs(ndc.x) > 1.2f || std::abs(ndc.y) > 1.2f) {
        return false;
    }
    // Near tags read larger; all stay legible.
    const float distance = glm::distance(at, eye);
    // At distance 20 this is 13 pixels on a drawable 720 high and 19.5 on one 1080 high. Nearer
    // than about 10.8 the size stays at its largest, beyond about 23.6 at its smallest.
    const float size =
        std::clamp(260.0f / std::max(distance, 1.0f), 11.0f, 24.0f) * (pixels.y / 720.0f);
    // The background's x scale holds the name's width in letters (at least 6.5).
    const float letters = anim->nametagBg->localScale().x * 15.0f / 0.3328343f;
    out.text = anim->nametagText;
    // The ndc y axis points up and pixel rows count down, hence the minus: (0, 0.5) on 1280 x 720
    // lands at (640, 180).
    out.centre = {(ndc.x * 0.5f + 0.5f) * pixels.x, (0.5f - ndc.y * 0.5f) * pixels.y};
    out.textPixels = size;
    // Ten letters at 13 pixels give (6.2 + 2.2) * 13, about 109 pixels.
    out.width = (letters * 0.62f + 2.2f) * size;
    return true;
}

}  // namespace app
