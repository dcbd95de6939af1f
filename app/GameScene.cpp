/*
 * Collects the parts of a race's scene that drawing needs, then turns them into views, lighting,
 * crowd states and board geometry on request. find() walks the objects once and keeps plain
 * pointers it does not own, so it must run before the other members that use them, and again
 * whenever the scene's objects are replaced. A scene without an environment or a crowd is allowed:
 * lighting then keeps its defaults and the spectator list is empty. Only the spectators carry
 * state from call to call; the rest is computed afresh each time.
 */
#include "app/GameScene.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "game/flow/RaceSession.h"
#include "game/present/BigScreen.h"
#include "game/present/DelayedCamera.h"
#include "game/present/EnvironmentController.h"
#include "game/present/SpectatorController.h"

namespace app {
namespace {

glm::vec3 rgb(const engine::Color& c) {
    return {c.r, c.g, c.b};
}

/// The board's frame stands this far behind its picture, this wide round it.
constexpr float kFrameDepth = 0.8f;
constexpr float kFrameBorder = 0.6f;
constexpr glm::vec4 kFrameColor{0.12f, 0.12f, 0.14f, 1.0f};
constexpr glm::vec4 kLegColor{0.4f, 0.42f, 0.45f, 1.0f};

}  // namespace

// Everything from an earlier race is dropped first, so no pointer into its scene survives. Should
// a scene hold several environments or crowds, the last one met is kept.
void GameScene::find(game::RaceSession& race) {
    screen_ = nullptr;
    cameras_.clear();
    delayed_.clear();
    boards_.clear();
    environment_ = nullptr;
    crowd_ = nullptr;
    for (engine::GameObject* o : race.scene().objects()) {
        for (const auto& c : o->components()) {
            if (const auto* camera = dynamic_cast<const engine::Camera*>(c.get())) {
                cameras_.push_back(camera);
            } else if (auto* delayed = dynamic_cast<game::DelayedCamera*>(c.get())) {
                delayed_.push_back(delayed);
            } else if (const auto* env =
                           dynamic_cast<const game::EnvironmentController*>(c.get())) {
                environment_ = env;
            } else if (const auto* crowd = dynamic_cast<const game::Crowd*>(c.get())) {
                crowd_ = crowd;
            } else if (const auto* mesh = dynamic_cast<const engine::MeshRenderer*>(c.get());
                       mesh != nullptr && mesh->mesh == game::BigScreen::MESH) {
                boards_.push_back(o);
            }
        }
    }
    // The first camera in object order that draws to no texture becomes the screen's; later ones
    // do not replace it.
    for (const engine::Camera* camera : cameras_) {
        if (camera->targetTexture.empty() && screen_ == nullptr) {
            screen_ = camera;
        }
    }
    // States run parallel to the crowd's own list, so one index serves both. Every spectator
    // begins as waiting to cheer.
    spectators_.assign(crowd_ != nullptr ? crowd_->spectators.size() : 0, SpectatorState{});
    waiting_.clear();
    for (std::size_t i = 0; i < spectators_.size(); ++i) {
        waiting_.push_back(i);
    }
}

std::vector<const engine::Camera*> GameScene::textureCameras() const {
    std::vector<const engine::Camera*> found;
    for (const engine::Camera* camera : cameras_) {
        // The delayed camera makes its camera's target at its start: until then it has none.
        if (!camera->targetTexture.empty() && camera->isActiveAndEnabled()) {
            found.push_back(camera);
        }
    }
    return found;
}

View GameScene::viewOf(const engine::Camera& camera, float aspect) {
    const engine::GameObject& o = camera.gameObject();
    return View::fromCamera(o.position(), o.rotation(), camera.fieldOfView, camera.projectionScaleX,
                            camera.nearClipPlane, camera.farClipPlane, aspect);
}

Lighting GameScene::lighting(float seconds) const {
    Lighting l;
    l.time = seconds;
    // Without a sky only the time is set, and the other values stay at the defaults of Lighting.
    if (environment_ == nullptr || environment_->skybox == nullptr) {
        return l;
    }
    const game::SkyMaterial& sky = *environment_->skybox;
    if (const engine::Light* sun = environment_->directionalLight) {
        // The light's direction is taken from where it stands, seen from the world's origin, not
        // from its rotation. At the origin itself there is no direction to normalise, so straight
        // up is used.
        const glm::vec3 at = sun->gameObject().position();
        l.toSun = glm::length(at) > 1e-3f ? glm::normalize(at) : glm::vec3(0.0f, 1.0f, 0.0f);
        // The sky tints its sun's light: an orange disc at dusk gives an orange light.
        l.sunLight = rgb(sun->color) * sun->intensity * rgb(sky.sunColor);
    }
    l.zenith = rgb(sky.zenith);
    l.horizon = rgb(sky.horizon);
    l.ground = rgb(sky.ground);
    l.sunDisc = rgb(sky.sunColor);
    l.sunSize = sky.sunSize;
    l.cloudCover = sky.cloudCover;
    l.cloudColor = rgb(sky.cloudColor);
    l.stars = sky.stars;
    l.lampGlow = sky.lampGlow;
    // Doubled, so that a mid grey of 0.5 comes out as 1.
    l.skyTint = rgb(sky._Tint) * 2.0f;
    if (environment_->trackMaterial != nullptr) {
        l.trackColor = rgb(environment_->trackMaterial->colorTint);
    }
    l.rain = environment_->rainParticles != nullptr && environment_->rainParticles->isPlaying();
    return l;
}

const std::vector<SpectatorState>& GameScene::spectators(float seconds) {
    if (crowd_ == nullptr) {
        return spectators_;
    }
    // Each spectator still waiting is asked once per call and leaves the list on its first cheer,
    // so the start time is written once and later calls have fewer to ask. One without an animator
    // goes on waiting.
    std::erase_if(waiting_, [&](std::size_t i) {
        const game::SpectatorController* s = crowd_->spectators[i];
        if (s->animator == nullptr || !s->animator->getBool("cheer")) {
            return false;
        }
        spectators_[i].cheeringSince = seconds;
        // A negative x scale means the figure is flipped; only the sign is kept.
        spectators_[i].mirror = s->gameObject().localScale().x < 0.0f ? -1.0f : 1.0f;
        return true;
    });
    return spectators_;
}

std::vector<PictureSurface> GameScene::pictures() const {
    std::vector<PictureSurface> found;
    for (const engine::GameObject* board : boards_) {
        const auto* mesh = board->getComponent<engine::MeshRenderer>();
        // find() lists a board only for its MeshRenderer, so the pointer is not tested; the
        // materials are, because the first one's texture is read below.
        if (!board->activeInHierarchy() || mesh->materials.empty()) {
            continue;
        }
        // The frame's front face lies exactly in the board's plane, so the picture is lifted
        // slightly forward to keep the two from fighting over depth.
        const glm::vec3 c = board->position() + board->forward() * 0.05f;
        const glm::vec3 r = board->right() * (board->localScale().x / 2);
        const glm::vec3 u = board->up() * (board->localScale().y / 2);
        // Seen from the front, the board's own right lies on the picture's left.
        found.push_back({{c + r - u, c - r - u, c - r + u, c + r + u}, mesh->materials[0].texture});
    }
    return found;
}

// Unlike pictures(), this takes every board, active or not.
void GameScene::addBoardFrames(MeshBuilder& b) const {
    for (const engine::GameObject* board : boards_) {
        const glm::vec3 x = board->right();
        const glm::vec3 y = board->up();
        const glm::vec3 z = board->forward();
        // A board scaled 16 by 9 gets half extents of 8.6, 5.1 and 0.4.
        const glm::vec3 half{board->localScale().x / 2 + kFrameBorder,
                             board->localScale().y / 2 + kFrameBorder, kFrameDepth / 2};
        // Moved back by half the depth, so the box reaches from the board's plane to 0.8 behind
        // it.
        const glm::vec3 centre = board->position() - z * (kFrameDepth / 2);
        b.orientedBox(centre, x, y, z, half, kFrameColor);
        // Taken along the world's y, which matches the frame's lower edge while the board stands
        // upright. At a height of 10 the example's legs end at 4.9.
        const float bottom = board->position().y - half.y;
        for (float side : {-0.7f, 0.7f}) {
            // The legs stand at 70% of the half width, 6.02 either side for that board, and 1.0
            // behind the picture. Their boxes follow the world's axes however the board is turned,
            // rising from y = 0.
            const glm::vec3 leg = centre + x * (half.x * side) - z * 0.6f;
            b.box({leg.x - 0.5f, 0.0f, leg.z - 0.5f}, {leg.x + 0.5f, bottom, leg.z + 0.5f},
                  kLegColor);
        }
    }
}

}  // namespace app
