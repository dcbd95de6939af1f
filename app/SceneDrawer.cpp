#include "app/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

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

/// Scenery is drawn this far from the eye at most (world units); past it the near stands
/// hide everything the view could reach.
constexpr float kSceneryReach = 200.0f;
/// The hurdle's mesh in the app's catalogue: its bar in stripes, and the uprights.
constexpr const char* kHurdleMesh = "Hurdle";
constexpr int kBarStripes = 5;
constexpr glm::vec4 kBarWhite{0.96f, 0.96f, 0.96f, 1.0f};
constexpr glm::vec4 kBarBlack{0.08f, 0.08f, 0.09f, 1.0f};
constexpr glm::vec4 kUprightColor{0.72f, 0.74f, 0.78f, 1.0f};
/// A standing racer's height (world units), for the size it shows at.
const float kRacerHeight = toUnits(1.9f);
/// Pixels tall from which a racer is drawn at each finer detail.
constexpr float kRaceDetailPixels = 220.0f;
constexpr float kCloseDetailPixels = 480.0f;
/// Outlines thinner than this many pixels are left out: no pixel would show them whole.
constexpr float kOutlinePixels = 0.5f;

MeshDetail detailFor(float pixelsTall) {
    return pixelsTall >= kCloseDetailPixels  ? MeshDetail::Close
           : pixelsTall >= kRaceDetailPixels ? MeshDetail::Race
                                             : MeshDetail::Far;
}

/// The object's full local-to-world matrix (scales and all, as the bones carry them).
glm::mat4 worldMatrix(const engine::GameObject* o) {
    glm::mat4 m(1.0f);
    for (; o != nullptr; o = o->parent()) {
        m = glm::translate(glm::mat4(1.0f), o->localPosition()) *
            glm::mat4_cast(o->localRotation()) * glm::scale(glm::mat4(1.0f), o->localScale()) * m;
    }
    return m;
}

float sheenOf(const engine::Material& m) {
    return m.name == "Sheen" ? 1.0f : m.name == "Skin" ? 0.25f : 0.0f;
}

/// A racer as the racer renderer draws it, at `detail`: its bones and its articles' meshes,
/// tints and outlines, and its x-ray when its renderers carry the x-ray materials.
bool racerDraw(const engine::GameObject& racer, const BodyMeshes& meshes, MeshDetail detail,
               RacerDraw& out) {
    const auto* att = racer.getComponent<game::PlayerAttributes>();
    if (att == nullptr) {
        return false;
    }
    for (std::size_t i = 0; i < kSkinBones.size(); ++i) {
        const engine::GameObject* bone = racer.findChild(kSkinBones[i]);
        if (bone == nullptr) {
            return false;
        }
        out.bones[i] = worldMatrix(bone) * glm::translate(glm::mat4(1.0f), -meshes.restOffsets[i]);
    }
    out.meshes.clear();
    out.looks = {};
    out.xray = false;
    const std::array<const engine::MeshRenderer*, kArticleSlots> renderers{
        att->smr_dummy,    att->smr_top,    att->smr_bottoms, att->smr_shoes, att->smr_socks,
        att->smr_headband, att->smr_sleeve, att->smr_wrist,   att->smr_face,  att->smr_leggings};
    static_assert(kArticleSlots == game::kArticleCount);
    for (std::size_t i = 0; i < kArticleSlots; ++i) {
        const engine::MeshRenderer* r = renderers[i];
        if (r == nullptr || r->materials.empty()) {
            continue;
        }
        const MeshRange* mesh = meshes.find(r->mesh, detail);
        if (mesh == nullptr || mesh->count == 0) {
            continue;
        }
        out.meshes.push_back(*mesh);
        ArticleLook& look = out.looks[i];
        look.tint = r->materials[0].colorTint;
        look.sheen = sheenOf(r->materials[0]);
        look.outline = r->materials.size() >= 2 ? r->materials[1].outlineThickness : 0.0f;
        if (r->materials.size() >= 2) {
            look.outlineColor = r->materials[1].colorTint;
        }
        if (r->materials.size() >= 4) {
            out.xray = true;
            out.xrayColor = r->materials[2].colorTint;
            out.xrayInnerColor = r->materials[3].colorTint;
        }
    }
    return true;
}

void addShade(MeshBuilder& shades, const engine::GameObject& racer, bool isPlayer) {
    const glm::vec3 ground{racer.position().x, 0.012f, racer.position().z};
    shades.disc(ground, toUnits(0.35f), toUnits(0.55f), {0.0f, 0.0f, 0.0f, 0.38f});
    if (isPlayer) {
        // The player's marker: a ring on the track around its feet.
        shades.disc(ground + glm::vec3(0, 0.002f, 0), toUnits(0.5f), toUnits(0.7f),
                    {1.0f, 0.85f, 0.2f, 0.35f});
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

bool SceneDrawer::creatorShown(const game::RaceSession& race) {
    const engine::GameObject* screen = race.screens().CharacterCreatorScreen;
    return screen != nullptr && screen->activeSelf() && race.gc().previewRacer_creation != nullptr;
}

Camera SceneDrawer::creatorCamera(const game::RaceSession& race) const {
    Camera c;
    const glm::vec3 at = race.gc().previewRacer_creation->position();
    // The racer a little left of the middle, between the article list and the palettes.
    c.target = at + glm::vec3(0.35f, toUnits(0.95f), 0.0f);
    c.eye = at + glm::vec3(0.35f, toUnits(1.25f), toUnits(4.4f));
    c.fieldOfView = 36.0f;
    return c;
}

bool SceneDrawer::init(game::RaceSession& race, Renderer& renderer, bool gles) {
    if (!racers_.init(gles)) {
        return false;
    }
    platform_ = race.scene().find("PreviewPlatform");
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
    return true;
}

Camera SceneDrawer::camera(const game::RaceSession& race, glm::ivec2 pixels) {
    if (creatorShown(race)) {
        return creatorCamera(race);
    }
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

void SceneDrawer::addRacers(const game::RaceSession& race, const Camera& camera,
                            int viewportHeight) {
    const game::RaceManager& rm = race.raceManager();
    const BodyMeshes& meshes = racers_.meshes();
    // Pixels that one world unit covers at one unit from the eye.
    const float pixelsPerUnit = static_cast<float>(viewportHeight) * 0.5f /
                                std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    std::size_t n = 0;
    const auto add = [&](const engine::GameObject& racer, std::optional<MeshDetail> detail) {
        if (draws_.size() <= n) {
            draws_.emplace_back();
        }
        const float scale =
            pixelsPerUnit / std::max(glm::distance(camera.eye, racer.position()), 0.01f);
        RacerDraw& draw = draws_[n];
        if (!racerDraw(racer, meshes, detail.value_or(detailFor(kRacerHeight * scale)), draw)) {
            return;
        }
        float outline = 0.0f;
        for (const ArticleLook& look : draw.looks) {
            outline = std::max(outline, look.outline);
        }
        draw.outlined = outline * scale >= kOutlinePixels;
        ++n;
    };
    if (creatorShown(race)) {
        add(*race.gc().previewRacer_creation, MeshDetail::Close);
        const engine::GameObject* platform =
            race.gc().previewRacer_creation != nullptr ? platform_ : nullptr;
        if (platform != nullptr) {
            solid_.disc(platform->position() + glm::vec3(0, 0.01f, 0), toUnits(0.55f),
                        toUnits(0.55f), {0.85f, 0.86f, 0.9f, 1.0f});
            solid_.prism({glm::vec2(-1.1f, -1.1f), glm::vec2(1.1f, -1.1f), glm::vec2(1.1f, 1.1f),
                          glm::vec2(-1.1f, 1.1f)},
                         platform->position().y - 0.4f, platform->position().y,
                         {0.3f, 0.33f, 0.4f, 1.0f});
        }
    } else {
        const double time = race.scene().time().time();
        for (const engine::GameObject* racer : rm.racers) {
            if (racer != nullptr && racer->activeInHierarchy() && !racer->isDestroyed()) {
                add(*racer, std::nullopt);
                addShade(shades_, *racer, racer == rm.player);
                effects_.add(*racer, time, seeThrough_);
            }
        }
        const engine::GameObject* preview = race.setup().previewRacer;
        if (preview != nullptr && preview->activeInHierarchy()) {
            add(*preview, std::nullopt);
            addShade(shades_, *preview, false);
        }
    }
    draws_.resize(n);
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
    addRacers(race, camera, renderer.viewportHeight());
    renderer.drawDynamic(solid_, shades_, seeThrough_,
                         [&] { racers_.draw(draws_, renderer.viewProjection(), camera.eye); });
    racers_.drawXray(draws_, renderer.viewProjection(), camera.eye);
}

}  // namespace app
