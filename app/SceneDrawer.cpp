/*
 * Builds the stadium and its crowd once in init, then remakes the moving parts of the picture
 * every frame and hands them to the renderer. A frame goes view, then render with that view, then
 * nametags, which reads the effects that addRacers fed. render fills the solid, shade and
 * see-through meshes and the racers' draw list once, for the screen's view, and every pass of the
 * frame shares them. Detail levels and back-to-front order are therefore those of the screen's
 * eye, even in pictures drawn from other cameras. The pointers and picture rings found in init are
 * kept as they are until init runs again.
 */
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
#include "engine/render/Camera.h"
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
#include "game/present/DelayedCamera.h"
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

/// The cameras that draw into textures draw every this many frames.
constexpr int kTextureFrameInterval = 3;
/// The setup screen's preview and the creator's are framed with these vertical fields of
/// view (degrees).
constexpr float kPreviewFieldOfView = 30.0f;
constexpr float kCreatorFieldOfView = 36.0f;
/// The hurdle's mesh in the app's catalogue: its bar in stripes, and the uprights.
constexpr const char* kHurdleMesh = "Hurdle";
// An odd number, so that both ends of the bar come out white: stripes 0, 2 and 4 are white, 1 and
// 3 black.
constexpr int kBarStripes = 5;
constexpr glm::vec4 kBarWhite{0.96f, 0.96f, 0.96f, 1.0f};
constexpr glm::vec4 kBarBlack{0.08f, 0.08f, 0.09f, 1.0f};
constexpr glm::vec4 kUprightColor{0.72f, 0.74f, 0.78f, 1.0f};
/// A standing racer's height (world units), for the size it shows at.
const float kRacerHeight = toUnits(1.9f);
/// Pixels tall from which a racer is drawn at each finer detail.
constexpr float kRaceDetailPixels = 220.0f;
// Has to stay above kRaceDetailPixels, since detailFor tests it first.
constexpr float kCloseDetailPixels = 480.0f;
/// Outlines thinner than this many pixels are left out: no pixel would show them whole.
constexpr float kOutlinePixels = 0.5f;

// Both limits are inclusive: 480 pixels gives Close, 300 gives Race and 219 gives Far.
MeshDetail detailFor(float pixelsTall) {
    return pixelsTall >= kCloseDetailPixels  ? MeshDetail::Close
           : pixelsTall >= kRaceDetailPixels ? MeshDetail::Race
                                             : MeshDetail::Far;
}

/// The object's full local-to-world matrix (scales and all, as the bones carry them).
glm::mat4 worldMatrix(const engine::GameObject* o) {
    // Climbs from the object to the root, each parent's transform multiplying from the left, so a
    // point goes through the object's own transform first. A null object gives the identity.
    glm::mat4 m(1.0f);
    for (; o != nullptr; o = o->parent()) {
        m = glm::translate(glm::mat4(1.0f), o->localPosition()) *
            glm::mat4_cast(o->localRotation()) * glm::scale(glm::mat4(1.0f), o->localScale()) * m;
    }
    return m;
}

// Told by the material's name alone, so renaming a material changes its shine; a name not listed
// here is matt.
float sheenOf(const engine::Material& m) {
    return m.name == "Sheen" ? 1.0f : m.name == "Skin" ? 0.25f : 0.0f;
}

/// A racer as the racer renderer draws it, at `detail`: its bones and its articles' meshes,
/// tints and outlines, and its x-ray when its renderers carry the x-ray materials.
bool racerDraw(const engine::GameObject& racer, const BodyMeshes& meshes, MeshDetail detail,
               RacerDraw& out) {
    // Without attributes there are no articles to look up, and `out` is left as it was.
    const auto* att = racer.getComponent<game::PlayerAttributes>();
    if (att == nullptr) {
        return false;
    }
    // One missing bone gives up the whole racer. Some of `out` may be written by then, so a caller
    // must not draw it after a false return.
    for (std::size_t i = 0; i < kSkinBones.size(); ++i) {
        const engine::GameObject* bone = racer.findChild(kSkinBones[i]);
        if (bone == nullptr) {
            return false;
        }
        // Takes the bone's rest offset off first, so a vertex resting at that offset lands on the
        // bone's origin, and then carries it to where the bone is now.
        out.bones[i] = worldMatrix(bone) * glm::translate(glm::mat4(1.0f), -meshes.restOffsets[i]);
    }
    // `out` may be a slot used in an earlier frame, so whatever is appended to or set only under a
    // condition below has to be reset here.
    out.meshes.clear();
    out.looks = {};
    out.xray = false;
    // The place in this list is the article's index in `looks`, so the order carries meaning; the
    // assertion below catches a changed count but not two entries swapped.
    const std::array<const engine::MeshRenderer*, kArticleSlots> renderers{
        att->smr_dummy,    att->smr_top,    att->smr_bottoms, att->smr_shoes, att->smr_socks,
        att->smr_headband, att->smr_sleeve, att->smr_wrist,   att->smr_face,  att->smr_leggings};
    static_assert(kArticleSlots == game::kArticleCount);
    for (std::size_t i = 0; i < kArticleSlots; ++i) {
        const engine::MeshRenderer* r = renderers[i];
        // A slot with nothing worn keeps its default look and adds no mesh.
        if (r == nullptr || r->materials.empty()) {
            continue;
        }
        const MeshRange* mesh = meshes.find(r->mesh, detail);
        if (mesh == nullptr || mesh->count == 0) {
            continue;
        }
        // Meshes are packed while looks stay at their slot: if slot 1 is skipped, slot 2's mesh is
        // second in `meshes` but its look is still looks[2].
        out.meshes.push_back(*mesh);
        ArticleLook& look = out.looks[i];
        look.tint = r->materials[0].colorTint;
        look.sheen = sheenOf(r->materials[0]);
        // The materials go by position: 0 is the surface, 1 the outline, 2 and 3 the x-ray's two
        // colours. Zero thickness stands for no outline.
        look.outline = r->materials.size() >= 2 ? r->materials[1].outlineThickness : 0.0f;
        if (r->materials.size() >= 2) {
            look.outlineColor = r->materials[1].colorTint;
        }
        // The x-ray belongs to the racer as a whole: one article with four materials turns it on,
        // and the last such article sets its colours.
        if (r->materials.size() >= 4) {
            out.xray = true;
            out.xrayColor = r->materials[2].colorTint;
            out.xrayInnerColor = r->materials[3].colorTint;
        }
    }
    return true;
}

/// The racer's contact shade when `contact` (when there are no shadows to stand it on the
/// ground), and the player's marker ring round its feet.
void addShade(MeshBuilder& shades, const engine::GameObject& racer, bool isPlayer, bool contact) {
    // The height is fixed instead of taken from the racer, so the shade stays on the track while
    // the racer is off it. It lies 0.012 up to keep clear of the track's surface, and the ring
    // another 0.002 above that, so no two of them share a plane.
    const glm::vec3 ground{racer.position().x, 0.012f, racer.position().z};
    if (contact) {
        shades.disc(ground, toUnits(0.35f), toUnits(0.55f), {0.0f, 0.0f, 0.0f, 0.38f});
    }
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
    // The boxes take the frame's own axes, which is what lets a fallen hurdle lie down without a
    // case of its own.
    const glm::vec3 x = frame.right();
    const glm::vec3 y = frame.up();
    const glm::vec3 z = frame.forward();
    const float height = toUnits(heightMetres);
    const float width = toUnits(hm::kHurdleWidth);
    const float bar = toUnits(hm::kBarThickness);
    const float section = toUnits(hm::kUprightSection);
    // Half a bar's thickness below the top, so that the bar's upper edge, not its middle, stands
    // at the event's height.
    const glm::vec3 barCentre = frame.transformPoint({0.0f, height - bar / 2, 0.0f});
    const float stripe = width / kBarStripes;
    for (int i = 0; i < kBarStripes; ++i) {
        // The stripe's centre, from the bar's middle: with five stripes these are -0.4, -0.2, 0,
        // 0.2 and 0.4 of the width.
        const float along = -width / 2 + (static_cast<float>(i) + 0.5f) * stripe;
        b.orientedBox(barCentre + x * along, x, y, z,
                      {stripe / 2, bar / 2, toUnits(hm::kBarDepth) / 2},
                      (i % 2 == 0 ? kBarWhite : kBarBlack) * tint);
    }
    // The uprights stop at the bar's underside, so the two do not overlap.
    const float upright = height - bar;
    // Each upright is set in by half its own section, which brings its outer face level with the
    // end of the bar.
    for (float side : {-1.0f, 1.0f}) {
        b.orientedBox(frame.transformPoint({side * (width - section) / 2, upright / 2, 0.0f}), x, y,
                      z, {section / 2, upright / 2, section / 2}, kUprightColor * tint);
    }
}

}  // namespace

// Includes the check that the preview racer exists, because creatorView and addRacers dereference
// it on the strength of this answer.
bool SceneDrawer::creatorShown(const game::RaceSession& race) {
    const engine::GameObject* screen = race.screens().CharacterCreatorScreen;
    return screen != nullptr && screen->activeSelf() && race.gc().previewRacer_creation != nullptr;
}

// Call only when creatorShown is true; the preview racer is not checked again here.
View SceneDrawer::creatorView(const game::RaceSession& race, float aspect) {
    const glm::vec3 at = race.gc().previewRacer_creation->position();
    // The racer a little left of the middle, between the article list and the palettes.
    const glm::vec3 target = at + glm::vec3(0.35f, toUnits(0.95f), 0.0f);
    // Shares the target's sideways offset, so the view runs straight along z, tilted slightly
    // down.
    const glm::vec3 eye = at + glm::vec3(0.35f, toUnits(1.25f), toUnits(4.4f));
    return View::lookingAt(eye, target, kCreatorFieldOfView, 0.3f, 1400.0f, aspect);
}

bool SceneDrawer::init(game::RaceSession& race, Renderer& renderer, bool gles) {
    if (!racers_.init(gles)) {
        return false;
    }
    platform_ = race.scene().find("PreviewPlatform");
    layout_ = layoutStadium();
    // Has to come before the board's frames and the delayed cameras are asked for below.
    game_.find(race);
    StadiumMesh stadium = buildStadium(layout_);
    {
        // The board's frame and legs join the scenery as a chunk of their own.
        MeshBuilder frames;
        game_.addBoardFrames(frames);
        // An empty builder has no front vertex to start the box from, so it adds no chunk.
        if (frames.size() > 0) {
            SceneryChunk chunk;
            // Taken before the frames are appended: the size now is the index their first vertex
            // will have.
            chunk.first = static_cast<GLint>(stadium.vertices.size());
            chunk.count = static_cast<GLsizei>(frames.size());
            // The box starts from a real vertex; starting from zero would stretch it to the
            // world's origin and spoil the view test.
            chunk.min = chunk.max = frames.vertices().front().position;
            for (const Vertex& v : frames.vertices()) {
                chunk.min = glm::min(chunk.min, v.position);
                chunk.max = glm::max(chunk.max, v.position);
            }
            stadium.vertices.insert(stadium.vertices.end(), frames.vertices().begin(),
                                    frames.vertices().end());
            stadium.chunks.push_back(chunk);
        }
    }
    // The chunks are moved away here, while the seats, lines and lamps are still read below.
    renderer.setScenery(stadium.vertices, std::move(stadium.chunks));
    std::vector<CrowdVertex> crowd;
    crowd.reserve(stadium.seats.size() * 4);
    for (std::size_t i = 0; i < stadium.seats.size(); ++i) {
        const Seat& seat = stadium.seats[i];
        for (const glm::vec2 corner :
             {glm::vec2(-1, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            // Four corners in a row round the quad, in seat order, as crowdChunks expects. The
            // seat's index travels as a float, and the crowd shader rounds it back to look up the
            // spectator's state.
            crowd.push_back({seat.position,
                             corner,
                             seat.shirt,
                             seat.skin,
                             seat.facing,
                             {seat.shoulders, static_cast<float>(i)}});
        }
    }
    renderer.setLines(stadium.lines);
    renderer.setCrowd(crowd);
    renderer.setLamps(stadium.lamps);
    // Cleared first so that a second init starts with fresh rings. Ring i belongs to delayed
    // camera i, a pairing that render relies on.
    rings_.clear();
    rings_.resize(game_.delayedCameras().size());
    blocks_.clear();
    hurdles_ = nullptr;
    // The scene is searched just this once, so blocks or a manager added later are not seen. If
    // there are several hurdle managers, the last one is kept.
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
        // The rail is lowered along the world's vertical, not the block's own up.
        solid_.orientedBox(c - glm::vec3(0, toUnits(0.08f), 0), r, {0, 1, 0}, f,
                           {toUnits(0.04f), toUnits(0.03f), toUnits(0.4f)}, frame);
        for (const engine::GameObject* p : {block->rightPedal, block->leftPedal}) {
            if (p != nullptr) {
                // Leans the pedal back: with a level `f`, the slope of 0.8 is about 39 degrees
                // from upright. The cross product then gives the pedal's thickness a direction
                // square to both other axes.
                const glm::vec3 up = glm::normalize(glm::vec3(0, 1, 0) - f * 0.8f);
                solid_.orientedBox(p->position(), r, up, glm::cross(r, up),
                                   {toUnits(0.06f), toUnits(0.1f), toUnits(0.02f)}, pedal);
            }
        }
    }
}

void SceneDrawer::addRacers(const game::RaceSession& race, const View& view, int viewportHeight,
                            bool shades) {
    const game::RaceManager& rm = race.raceManager();
    const BodyMeshes& meshes = racers_.meshes();
    // Pixels that one world unit covers at one unit from the eye.
    const float pixelsPerUnit = static_cast<float>(viewportHeight) * 0.5f * view.projection[1][1];
    // Counts the slots of draws_ filled so far. Slots from earlier frames are reused from the
    // front, and those left over are cut off at the end.
    std::size_t n = 0;
    const auto add = [&](const engine::GameObject& racer, std::optional<MeshDetail> detail) {
        if (draws_.size() <= n) {
            draws_.emplace_back();
        }
        // Pixels per world unit at the racer's distance; the floor of 0.01 avoids a division by
        // zero when the eye is on the racer. With 1080 pixels and a projection scale of 1.73, a
        // racer 10 units off gets about 93, so outlines under roughly 0.0054 units are dropped.
        const float scale =
            pixelsPerUnit / std::max(glm::distance(view.eye, racer.position()), 0.01f);
        RacerDraw& draw = draws_[n];
        // On failure `n` does not advance, so the half-written slot is taken by the next racer or
        // cut off below.
        if (!racerDraw(racer, meshes, detail.value_or(detailFor(kRacerHeight * scale)), draw)) {
            return;
        }
        // The thickest article decides for the whole racer, so its outlines come and go together.
        float outline = 0.0f;
        for (const ArticleLook& look : draw.looks) {
            outline = std::max(outline, look.outline);
        }
        draw.outlined = outline * scale >= kOutlinePixels;
        draw.at = racer.position();
        // The player and the racer the camera follows are the subjects of the picture, so they are
        // exempt from fading.
        draw.fadesNearEye = &racer != rm.player && &racer != race.camera().currentTarget();
        ++n;
    };
    // The creator's picture leaves out the race's racers with their shades and effects, and shows
    // its racer at the finest detail whatever its size.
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
        // Read once, so that all the racers' effects are given the same moment.
        const double time = race.scene().time().time();
        for (const engine::GameObject* racer : rm.racers) {
            if (racer != nullptr && racer->activeInHierarchy() && !racer->isDestroyed()) {
                add(*racer, std::nullopt);
                addShade(shades_, *racer, racer == rm.player, shades);
                effects_.add(*racer, time, seeThrough_);
            }
        }
        // The setup screen's racer gets a shade, but neither the player's ring nor any effects.
        const engine::GameObject* preview = race.setup().previewRacer;
        if (preview != nullptr && preview->activeInHierarchy()) {
            add(*preview, std::nullopt);
            addShade(shades_, *preview, false, shades);
        }
    }
    // Drops the slots past `n`, which still hold racers of an earlier frame.
    draws_.resize(n);
}

View SceneDrawer::view(const game::RaceSession& race, glm::ivec2 pixels) const {
    // A drawable without height, as a minimised window can have, gets an aspect of 1 instead of a
    // division by zero.
    const float aspect =
        pixels.y > 0 ? static_cast<float>(pixels.x) / static_cast<float>(pixels.y) : 1.0f;
    // The order decides which view wins: the creator first, then the setup preview, then the
    // game's own camera.
    if (creatorShown(race)) {
        return creatorView(race, aspect);
    }
    const game::PreviewCameraSetup* preview = race.gc().previewCamera_setup;
    if (preview != nullptr && preview->gameObject().activeInHierarchy() &&
        preview->frame != nullptr) {
        // The setup screen's preview camera: the racer on its spot, in the screen's frame.
        auto* canvas = race.screens().canvas->getComponent<engine::Canvas>();
        // The canvas has to be fitted to this drawable before its rectangle and scale are read, or
        // the framing would follow the previous size.
        canvas->fitToScreen({static_cast<float>(pixels.x), static_cast<float>(pixels.y)});
        const engine::Rect r = preview->frame->getComponent<engine::RectTransform>()->canvasRect();
        // Turns canvas units into pixels: at a scale of 2, a frame 300 units wide covers 600
        // pixels.
        const float s = canvas->scale();
        const PreviewView framed = framePreview(
            *preview, {r.x * s, r.y * s, r.width * s, r.height * s}, pixels, kPreviewFieldOfView);
        return View::lookingAt(framed.eye, framed.target, kPreviewFieldOfView, 0.3f, 1400.0f,
                               aspect);
    }
    const engine::Camera* main = game_.screenCamera();
    return main != nullptr ? GameScene::viewOf(*main, aspect) : View{};
}

std::vector<WorldLabel> SceneDrawer::nametags(const game::RaceSession& race, const View& view,
                                              glm::vec2 pixels) const {
    std::vector<std::pair<float, WorldLabel>> found;
    // The label is asked for last in the condition, so the effects are not consulted for a null,
    // inactive or destroyed racer.
    for (const engine::GameObject* racer : race.raceManager().racers) {
        WorldLabel label;
        if (racer != nullptr && racer->activeInHierarchy() && !racer->isDestroyed() &&
            effects_.label(*racer, view.viewProjection, view.eye, pixels, label)) {
            found.emplace_back(glm::distance(racer->position(), view.eye), label);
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

void SceneDrawer::addHurdles(const game::RaceSession& race, const glm::vec3& eye) {
    const engine::GameObject* set = hurdles_ != nullptr ? hurdles_->currentHurdlesSet : nullptr;
    // Null for an event that has no hurdle measures, in which case nothing is drawn even if a set
    // is still there.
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
        // A frame without materials counts as white and opaque.
        const glm::vec4 tint =
            mesh->materials.empty() ? glm::vec4(1.0f) : mesh->materials.front().colorTint;
        // Opaque hurdles can go in any order; anything below full alpha is put aside, because
        // blending needs the farthest drawn first.
        if (tint.a >= 1.0f) {
            addHurdle(solid_, frame, measures->height, tint);
        } else {
            seeThrough.push_back({glm::distance(frame.position(), eye), &frame, tint});
        }
    }
    std::sort(seeThrough.begin(), seeThrough.end(),
              [](const SeeThrough& a, const SeeThrough& b) { return a.distance > b.distance; });
    for (const SeeThrough& h : seeThrough) {
        addHurdle(seeThrough_, *h.frame, measures->height, h.tint);
    }
}

void SceneDrawer::buildMeshes(const game::RaceSession& race, const View& view, int height,
                              bool shades) {
    // The builders keep their contents between frames, so they are emptied before anything is
    // added.
    solid_.clear();
    shades_.clear();
    seeThrough_.clear();
    addBlocks();
    // Goes before addRacers, which appends the racers' effects to the same see-through mesh: the
    // sorted hurdles come first there and the effects after them.
    addHurdles(race, view.eye);
    addRacers(race, view, height, shades);
    // Uploaded once the draw list has its final length; the passes then read the same list.
    racers_.upload(draws_);
}

void SceneDrawer::render(const game::RaceSession& race, Renderer& renderer, const View& mainView,
                         int width, int height) {
    const engine::Screen& screen = race.scene().screen();
    const float seconds = static_cast<float>(race.scene().time().time());
    const engine::GameObject* target = race.camera().currentTarget();
    // With no target, a point 15 units ahead of the eye stands in for it.
    const glm::vec3 focus =
        target != nullptr ? target->position() : mainView.eye + mainView.forward * 15.0f;

    // Contact shades take the place of real shadows, so they are asked for just when the quality
    // setting has shadows off.
    buildMeshes(race, mainView, height, !renderer.quality().shadows);
    // The racers in every pass: their surfaces and outlines with the rest, their x-ray last.
    const PassDraw racers = [this, &renderer](const PassContext& pass) {
        // The meshes wind counter-clockwise as a right-handed picture sees them; the world
        // is drawn as it is (left-handed), which turns the winding round.
        glFrontFace(GL_CW);
        if (pass.kind == PassContext::Kind::XRay) {
            racers_.drawXray(draws_, pass, renderer);
        } else {
            racers_.draw(draws_, pass, renderer);
        }
        // Puts back the winding that OpenGL starts with, so what is drawn after the racers is not
        // culled inside out.
        glFrontFace(GL_CCW);
    };
    renderer.beginFrame(game_.lighting(seconds), game_.spectators(seconds),
                        {&solid_, &shades_, &seeThrough_}, game_.pictures(), focus, racers);

    // The pictures drawn into textures are small and seen from afar: every third frame is
    // enough for them. Each costs about as much as the screen's own picture on a CPU
    // rasteriser (the vertices are the same), so two frames in three carry none.
    const bool textures = frames_++ % kTextureFrameInterval == 0;
    const auto& delayed = game_.delayedCameras();
    // A camera's picture is a share of the screen: at 1920 × 1080 and a scale of 0.25 it is 480 ×
    // 270. The minimum of one pixel also keeps `aspect` from dividing by zero.
    const auto sized = [width, height](const engine::Camera& camera) {
        const int w = std::max(1, static_cast<int>(static_cast<float>(width) * camera.targetScale));
        const int h =
            std::max(1, static_cast<int>(static_cast<float>(height) * camera.targetScale));
        return glm::ivec2(w, h);
    };
    const auto aspect = [](glm::ivec2 size) {
        return static_cast<float>(size.x) / static_cast<float>(size.y);
    };
    // On frames without texture pictures the loop runs over an empty list, and the textures are
    // not redrawn.
    for (const engine::Camera* camera :
         textures ? game_.textureCameras() : std::vector<const engine::Camera*>{}) {
        // A delayed camera's picture goes straight into its ring, below.
        if (std::any_of(delayed.begin(), delayed.end(),
                        [camera](const auto* d) { return d->renderCamera == camera; })) {
            continue;
        }
        const glm::ivec2 size = sized(*camera);
        renderer.renderToTexture(camera->targetTexture, size.x, size.y,
                                 GameScene::viewOf(*camera, aspect(size)), racers);
    }
    for (std::size_t i = 0; i < delayed.size(); ++i) {
        const game::DelayedCamera& d = *delayed[i];
        if (d.frames.empty()) {
            continue;
        }
        const engine::Camera* camera = d.renderCamera;
        // A camera that is missing or switched off is treated like a frame without a new picture.
        // The ring is still told the captured index, so it keeps step with the delayed camera's
        // own count.
        if (textures && camera != nullptr && camera->isActiveAndEnabled()) {
            const glm::ivec2 size = sized(*camera);
            renderer.renderInto(
                rings_[i].drawInto(d.capturedFrameIndex, d.bufferSize, size.x, size.y),
                GameScene::viewOf(*camera, aspect(size)), racers);
        } else {
            rings_[i].repeat(d.capturedFrameIndex, d.bufferSize);
        }
        // Done on every frame, not just those that draw, since the index being shown can move on
        // without a new picture.
        renderer.setTexture(d.outputTexture, rings_[i].texture(d.renderedFrameIndex));
    }
    // The scene is drawn at a reduced size and shown at the full one: a divisor of 2 turns 1920 ×
    // 1080 into 960 × 540. It must not be zero, as this is an integer division.
    const int divisor = screen.resolutionDivisor();
    renderer.renderToScreen(mainView, std::max(1, width / divisor), std::max(1, height / divisor),
                            width, height, racers);
}

}  // namespace app
