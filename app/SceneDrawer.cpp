#include "app/SceneDrawer.h"

#include <algorithm>
#include <utility>

#include <glm/geometric.hpp>

#include "app/PreviewFraming.h"
#include "app/Stadium.h"
#include "engine/math/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PlayerAttributes.h"
#include "game/core/WorldMeasures.h"
#include "game/flow/GameCamera.h"
#include "game/flow/GlobalController.h"
#include "game/flow/RaceSession.h"
#include "game/flow/SetupManager.h"
#include "game/flow/SetupPreview.h"
#include "game/race/RaceManager.h"
#include "game/scene/HurdleSets.h"
#include "game/scene/RacerRigSettings.h"
#include "game/sim/HurdleManager.h"
#include "game/sim/StartingBlockController.h"

namespace app {
namespace {

namespace rig = game::rig_settings;
namespace hm = game::hurdle_measures;
using game::measures::toUnits;

/// Limb thicknesses in metres (width, depth).
constexpr glm::vec2 kTorso{0.36f, 0.22f};
constexpr glm::vec2 kPelvis{0.34f, 0.22f};
constexpr glm::vec2 kThigh{0.15f, 0.16f};
constexpr glm::vec2 kShin{0.11f, 0.12f};
constexpr glm::vec2 kUpperArm{0.09f, 0.1f};
constexpr glm::vec2 kForearm{0.075f, 0.08f};
constexpr float kHeadRadius = 0.115f;
constexpr float kForearmLength = 0.27f;
constexpr float kShoeLength = 0.27f;
/// Scenery is drawn this far from the eye at most (world units); past it the near stands
/// hide everything the view could reach.
constexpr float kSceneryReach = 200.0f;
/// The hurdle's mesh in the app's catalogue: its bar in stripes, and the uprights.
constexpr const char* kHurdleMesh = "Hurdle";
constexpr int kBarStripes = 5;
constexpr glm::vec4 kBarWhite{0.96f, 0.96f, 0.96f, 1.0f};
constexpr glm::vec4 kBarBlack{0.08f, 0.08f, 0.09f, 1.0f};
constexpr glm::vec4 kUprightColor{0.72f, 0.74f, 0.78f, 1.0f};

glm::vec4 tint(const game::TintColor& c) {
    return {c[0], c[1], c[2], 1.0f};
}

glm::vec3 at(const engine::GameObject* o) {
    return o != nullptr ? o->position() : glm::vec3(0.0f);
}

/// One racer's bones, found by name under the racer.
struct Bones {
    const engine::GameObject* hips = nullptr;
    const engine::GameObject* neck = nullptr;
    const engine::GameObject* head = nullptr;
    const engine::GameObject* pelvis = nullptr;
    const engine::GameObject* upperArm[2]{};
    const engine::GameObject* lowerArm[2]{};
    const engine::GameObject* thigh[2]{};
    const engine::GameObject* shin[2]{};
    const engine::GameObject* foot[2]{};
    const engine::GameObject* ankle[2]{};
    const engine::GameObject* toe[2]{};

    explicit Bones(const engine::GameObject& r)
        : hips(r.findChild("Hips")),
          neck(r.findChild("Neck")),
          head(r.findChild("Head")),
          pelvis(r.findChild("Pelvis")),
          upperArm{r.findChild("UpperArmRight"), r.findChild("UpperArmLeft")},
          lowerArm{r.findChild("LowerArmRight"), r.findChild("LowerArmLeft")},
          thigh{r.findChild("ThighRight"), r.findChild("ThighLeft")},
          shin{r.findChild("ShinRight"), r.findChild("ShinLeft")},
          foot{r.findChild("FootBoneRight"), r.findChild("FootBoneLeft")},
          ankle{r.findChild("AnkleRight"), r.findChild("AnkleLeft")},
          toe{r.findChild("ToeRight"), r.findChild("ToeLeft")} {}

    bool complete() const {
        for (const auto* b : {hips, neck, head, pelvis}) {
            if (b == nullptr) {
                return false;
            }
        }
        for (int s = 0; s < 2; ++s) {
            for (const auto* b :
                 {upperArm[s], lowerArm[s], thigh[s], shin[s], foot[s], ankle[s], toe[s]}) {
                if (b == nullptr) {
                    return false;
                }
            }
        }
        return true;
    }
};

void addRacer(MeshBuilder& solid, MeshBuilder& shades, const engine::GameObject& racer,
              bool isPlayer) {
    const Bones bones(racer);
    const auto* att = racer.getComponent<game::PlayerAttributes>();
    if (!bones.complete() || att == nullptr) {
        return;
    }
    const glm::vec3 forward = racer.forward();
    const glm::vec4 skin = tint(att->dummyRGB);
    const glm::vec4 top = tint(att->topRGB);
    const glm::vec4 bottoms = tint(att->bottomsRGB);
    const glm::vec4 shoes = tint(att->shoesRGB);
    const glm::vec4 socks = tint(att->socksRGB);
    const auto u = [](float metres) { return toUnits(metres); };

    const glm::vec3 hip = at(bones.hips);
    const glm::vec3 neck = at(bones.neck);
    solid.limb(hip, neck, u(kTorso.x), u(kTorso.y), forward, top);
    const glm::vec3 pelvis = at(bones.pelvis);
    solid.limb(pelvis + glm::vec3(0, u(0.06f), 0), pelvis - glm::vec3(0, u(0.1f), 0), u(kPelvis.x),
               u(kPelvis.y), forward, bottoms);
    const glm::vec3 headUp = glm::normalize(at(bones.head) - neck + glm::vec3(0, 1e-4f, 0));
    const glm::vec3 headCentre = at(bones.head) + headUp * u(kHeadRadius * 0.9f);
    solid.limb(neck, at(bones.head), u(0.07f), u(0.07f), forward, skin);
    solid.sphere(headCentre, u(kHeadRadius), skin);
    // Hair: a cap over the back and top of the head.
    solid.sphere(headCentre + headUp * u(0.03f) - forward * u(0.02f), u(kHeadRadius * 0.92f),
                 {0.1f, 0.07f, 0.05f, 1.0f});

    for (int s = 0; s < 2; ++s) {
        const engine::GameObject* upper = bones.upperArm[s];
        const glm::vec3 shoulder = at(upper);
        const glm::vec3 elbow = at(bones.lowerArm[s]);
        const glm::vec3 hand = bones.lowerArm[s]->transformPoint({0.0f, -u(kForearmLength), 0.0f});
        solid.limb(shoulder, elbow, u(kUpperArm.x), u(kUpperArm.y), forward, skin);
        solid.limb(elbow, hand, u(kForearm.x), u(kForearm.y), forward, skin);
        solid.sphere(hand, u(0.045f), skin);

        const glm::vec3 hipJoint = at(bones.thigh[s]);
        const glm::vec3 knee = at(bones.shin[s]);
        const glm::vec3 ankle = at(bones.ankle[s]);
        const glm::vec3 midThigh = glm::mix(hipJoint, knee, 0.45f);
        solid.limb(hipJoint, midThigh, u(kThigh.x * 1.05f), u(kThigh.y * 1.05f), forward, bottoms);
        solid.limb(midThigh, knee, u(kThigh.x), u(kThigh.y), forward, skin);
        const glm::vec3 sock = glm::mix(knee, ankle, 0.8f);
        solid.limb(knee, sock, u(kShin.x), u(kShin.y), forward, skin);
        solid.limb(sock, ankle, u(kShin.x * 0.9f), u(kShin.y * 0.9f), forward, socks);
        // The shoe from the heel under the ankle to the toes, as the ankle turns it.
        const glm::vec3 toe = at(bones.toe[s]);
        const glm::vec3 along = glm::normalize(toe - ankle + glm::vec3(0, 0, 1e-5f));
        const glm::vec3 sole =
            bones.ankle[s]->transformPoint({0.0f, -u(rig::kAnkleHeight) * 0.5f, 0.0f});
        solid.limb(sole - along * u(kShoeLength * 0.3f), sole + along * u(kShoeLength * 0.7f),
                   u(0.1f), u(0.08f), bones.ankle[s]->up(), shoes);
    }

    const glm::vec3 ground{racer.position().x, 0.012f, racer.position().z};
    shades.disc(ground, u(0.35f), u(0.55f), {0.0f, 0.0f, 0.0f, 0.38f});
    if (isPlayer) {
        // The player's marker: a ring on the track around its feet.
        shades.disc(ground + glm::vec3(0, 0.002f, 0), u(0.5f), u(0.7f), {1.0f, 0.85f, 0.2f, 0.35f});
    }
}

/// A hurdle frame of an event whose bar's top stands `heightMetres` high, as the frame's
/// transform places it (upright, or lying where it fell), each colour times `tint`.
void addHurdle(MeshBuilder& b, const engine::GameObject& frame, float heightMetres,
               glm::vec4 tint) {
    const glm::vec3 x = frame.right();
    const glm::vec3 y = frame.up();
    const glm::vec3 z = frame.forward();
    const float height = toUnits(heightMetres);
    const float width = toUnits(hm::kHurdleWidth);
    const float bar = toUnits(hm::kBarThickness);
    const float section = toUnits(hm::kUprightSection);
    const glm::vec3 barCentre = frame.transformPoint({0.0f, height - bar / 2, 0.0f});
    const float stripe = width / kBarStripes;
    for (int i = 0; i < kBarStripes; ++i) {
        const float along = -width / 2 + (static_cast<float>(i) + 0.5f) * stripe;
        b.orientedBox(barCentre + x * along, x, y, z,
                      {stripe / 2, bar / 2, toUnits(hm::kBarDepth) / 2},
                      (i % 2 == 0 ? kBarWhite : kBarBlack) * tint);
    }
    const float upright = height - bar;
    for (float side : {-1.0f, 1.0f}) {
        b.orientedBox(frame.transformPoint({side * (width - section) / 2, upright / 2, 0.0f}), x, y,
                      z, {section / 2, upright / 2, section / 2}, kUprightColor * tint);
    }
}

}  // namespace

void SceneDrawer::init(game::RaceSession& race, Renderer& renderer) {
    layout_ = layoutStadium();
    StadiumMesh stadium = buildStadium(layout_);
    renderer.setScenery(stadium.vertices, std::move(stadium.chunks));
    blocks_.clear();
    hurdles_ = nullptr;
    for (engine::GameObject* o : race.scene().objects()) {
        if (auto* block = o->getComponent<game::StartingBlockController>()) {
            blocks_.push_back(block);
        }
        if (const auto* manager = o->getComponent<game::HurdleManager>()) {
            hurdles_ = manager;
        }
    }
}

Camera SceneDrawer::camera(const game::RaceSession& race, glm::ivec2 pixels) {
    const Camera side = camera_.follow(race, layout_);
    const game::PreviewCameraSetup* preview = race.gc().previewCamera_setup;
    if (preview == nullptr || !preview->gameObject().activeInHierarchy() ||
        preview->frame == nullptr) {
        return side;
    }
    auto* canvas = race.screens().canvas->getComponent<engine::Canvas>();
    canvas->fitToScreen({static_cast<float>(pixels.x), static_cast<float>(pixels.y)});
    const engine::Rect r = preview->frame->getComponent<engine::RectTransform>()->canvasRect();
    const float s = canvas->scale();
    return framePreview(*preview, {r.x * s, r.y * s, r.width * s, r.height * s}, pixels,
                        side.fieldOfView);
}

void SceneDrawer::addBlocks() {
    const glm::vec4 frame{0.25f, 0.27f, 0.3f, 1.0f};
    const glm::vec4 pedal{0.85f, 0.2f, 0.15f, 1.0f};
    for (const game::StartingBlockController* block : blocks_) {
        const engine::GameObject& o = block->gameObject();
        if (!o.activeInHierarchy()) {
            continue;
        }
        const glm::vec3 c = o.position();
        const glm::vec3 f = o.forward();
        const glm::vec3 r = o.right();
        solid_.orientedBox(c - glm::vec3(0, toUnits(0.08f), 0), r, {0, 1, 0}, f,
                           {toUnits(0.04f), toUnits(0.03f), toUnits(0.4f)}, frame);
        for (const engine::GameObject* p : {block->rightPedal, block->leftPedal}) {
            if (p != nullptr) {
                const glm::vec3 up = glm::normalize(glm::vec3(0, 1, 0) - f * 0.8f);
                solid_.orientedBox(p->position(), r, up, glm::cross(r, up),
                                   {toUnits(0.06f), toUnits(0.1f), toUnits(0.02f)}, pedal);
            }
        }
    }
}

void SceneDrawer::addRacers(const game::RaceSession& race) {
    const game::RaceManager& rm = race.raceManager();
    const double time = race.scene().time().time();
    for (const engine::GameObject* racer : rm.racers) {
        if (racer != nullptr && racer->activeInHierarchy() && !racer->isDestroyed()) {
            addRacer(solid_, shades_, *racer, racer == rm.player);
            effects_.add(*racer, time, seeThrough_);
        }
    }
    const engine::GameObject* preview = race.setup().previewRacer;
    if (preview != nullptr && preview->activeInHierarchy()) {
        addRacer(solid_, shades_, *preview, false);
    }
}

std::vector<WorldLabel> SceneDrawer::nametags(const game::RaceSession& race,
                                              const Renderer& renderer, const Camera& camera,
                                              glm::vec2 pixels) const {
    std::vector<std::pair<float, WorldLabel>> found;
    for (const engine::GameObject* racer : race.raceManager().racers) {
        WorldLabel label;
        if (racer != nullptr && racer->activeInHierarchy() && !racer->isDestroyed() &&
            effects_.label(*racer, renderer.viewProjection(), camera.eye, pixels, label)) {
            found.emplace_back(glm::distance(racer->position(), camera.eye), label);
        }
    }
    // The farthest first, so that nearer tags cover them.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<WorldLabel> labels;
    for (const auto& [distance, label] : found) {
        labels.push_back(label);
    }
    return labels;
}

void SceneDrawer::addHurdles(const game::RaceSession& race, const Camera& camera) {
    const engine::GameObject* set = hurdles_ != nullptr ? hurdles_->currentHurdlesSet : nullptr;
    const hm::HurdleSetMeasures* measures = hm::ForEvent(race.raceManager().raceEvent);
    if (set == nullptr || set->isDestroyed() || measures == nullptr) {
        return;
    }
    struct SeeThrough {
        float distance;
        const engine::GameObject* frame;
        glm::vec4 tint;
    };
    std::vector<SeeThrough> seeThrough;
    for (const engine::MeshRenderer* mesh : set->getComponentsInChildren<engine::MeshRenderer>()) {
        const engine::GameObject& frame = mesh->gameObject();
        if (mesh->mesh != kHurdleMesh || !frame.activeInHierarchy() || frame.isDestroyed()) {
            continue;
        }
        const glm::vec4 tint =
            mesh->materials.empty() ? glm::vec4(1.0f) : mesh->materials.front().colorTint;
        if (tint.a >= 1.0f) {
            addHurdle(solid_, frame, measures->height, tint);
        } else {
            seeThrough.push_back({glm::distance(frame.position(), camera.eye), &frame, tint});
        }
    }
    std::sort(seeThrough.begin(), seeThrough.end(),
              [](const SeeThrough& a, const SeeThrough& b) { return a.distance > b.distance; });
    for (const SeeThrough& h : seeThrough) {
        addHurdle(seeThrough_, *h.frame, measures->height, h.tint);
    }
}

void SceneDrawer::draw(const game::RaceSession& race, Renderer& renderer, const Camera& camera) {
    renderer.drawScenery(kSceneryReach);
    solid_.clear();
    shades_.clear();
    seeThrough_.clear();
    addBlocks();
    addHurdles(race, camera);
    addRacers(race);
    renderer.drawDynamic(solid_, shades_, seeThrough_);
}

}  // namespace app
