/*
 * Assembles scene objects and components into labels, buttons, check boxes, sliders and modal
 * windows. place and stretched create an object with its RectTransform, the one at a point of the
 * parent and the other over its whole rect, and the builders add components and children to what
 * these return. A portrait layout is stored on that same RectTransform, so the object must be
 * placed before placeInPortrait is called.
 */
#include "game/flow/screens/Widgets.h"

#include <utility>

#include "engine/ui/RectTransform.h"

namespace game::widgets {
namespace {

// The anchor is passed as both minimum and maximum, so a placed rect keeps its size and does not
// stretch with its parent.
engine::RectLayout layoutOf(const Placement& p) {
    return {p.anchor, p.anchor, p.pivot, p.position, p.size};
}

constexpr engine::Color kSliderTrack{0.2f, 0.24f, 0.34f, 1.0f};
constexpr engine::Vec2 kHandleSize{36.0f, 64.0f};

}  // namespace

engine::GameObject& place(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                          const Placement& p) {
    engine::GameObject& object = scene.createObject(name, &parent);
    auto& rt = object.addComponent<engine::RectTransform>();
    rt.setAnchor(p.anchor);
    rt.pivot = p.pivot;
    rt.position = p.position;
    rt.size = p.size;
    return object;
}

engine::GameObject& place(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                          const Placement& landscape, const Placement& portrait) {
    engine::GameObject& object = place(scene, name, parent, landscape);
    placeInPortrait(object, portrait);
    return object;
}

// The object must have a RectTransform, since the lookup is dereferenced. A second call replaces
// the earlier portrait layout.
void placeInPortrait(engine::GameObject& object, const Placement& portrait) {
    object.getComponent<engine::RectTransform>()->portrait = layoutOf(portrait);
}

engine::GameObject& stretched(engine::Scene& scene, const std::string& name,
                              engine::GameObject& parent, float inset) {
    engine::GameObject& object = scene.createObject(name, &parent);
    auto& rt = object.addComponent<engine::RectTransform>();
    rt.stretchToParent();
    // Under stretched anchors the size is added to the parent's: an inset of 6 in a button of 310
    // by 176 leaves 298 by 164.
    rt.size = engine::Vec2(-2.0f * inset);
    return object;
}

engine::Text& text(engine::GameObject& object, float size, engine::Color color,
                   engine::TextAlignment alignment, std::string initial) {
    auto& t = object.addComponent<engine::Text>();
    t.fontSize = size;
    t.color = color;
    t.alignment = alignment;
    t.text = std::move(initial);
    return t;
}

engine::Panel& panel(engine::GameObject& object, engine::Color color) {
    auto& p = object.addComponent<engine::Panel>();
    p.color = color;
    p.raycastTarget = false;
    return p;
}

engine::Button& button(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                       const Placement& placement, const std::string& caption, float captionSize,
                       engine::Color face) {
    engine::GameObject& object = place(scene, name, parent, placement);
    object.tag = BUTTON_TAG;
    object.addComponent<engine::Image>().color = face;
    auto& b = object.addComponent<engine::Button>();
    // Has to be the first child, where captionOf looks; children added by callers come after it.
    text(stretched(scene, name + "Caption", object, 6.0f), captionSize, engine::colors::kWhite,
         engine::TextAlignment::MiddleCenter, caption);
    return b;
}

// Relies on a first child that carries a Text, so it does not suit a button put together by other
// means.
engine::Text& captionOf(engine::Button& button) {
    return *button.gameObject().children().front()->getComponent<engine::Text>();
}

engine::Toggle& checkBox(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                         const Placement& placement) {
    engine::GameObject& box = place(scene, name, parent, placement);
    box.tag = BUTTON_TAG;
    box.addComponent<engine::Image>().color = kButtonFace;
    auto& toggle = box.addComponent<engine::Toggle>();
    // The inset is taken from the width and used on both axes, so the box should be square: a
    // width of 100 gives an inset of 22 and a tick of 56.
    engine::GameObject& tick = stretched(scene, name + "Check", box, placement.size.x * 0.22f);
    tick.addComponent<engine::Image>().color = kAccent;
    toggle.graphic = &tick;
    toggle.setIsOnWithoutNotify(false);
    return toggle;
}

engine::Slider& slider(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                       const Placement& placement, float minValue, float maxValue) {
    engine::GameObject& bar = place(scene, name, parent, placement);
    bar.tag = BUTTON_TAG;
    bar.addComponent<engine::Image>().color = kSliderTrack;
    auto& s = bar.addComponent<engine::Slider>();
    engine::GameObject& fill = scene.createObject(name + "Fill", &bar);
    auto& fillRect = fill.addComponent<engine::RectTransform>();
    // Pinned to the left edge with no width, and 8 short of the bar at top and bottom: an empty
    // fill, to match the starting value at the minimum.
    fillRect.anchorMin = {0.0f, 0.0f};
    fillRect.anchorMax = {0.0f, 1.0f};
    fillRect.pivot = {0.0f, 0.5f};
    fillRect.size = {0.0f, -16.0f};
    fill.addComponent<engine::Image>().color = kAccent;
    // The fill and the handle let the pointer through to the bar, which carries the Slider.
    fill.getComponent<engine::Image>()->raycastTarget = false;
    engine::GameObject& handle = scene.createObject(name + "Handle", &bar);
    auto& handleRect = handle.addComponent<engine::RectTransform>();
    handleRect.setAnchor({0.0f, 0.5f});
    handleRect.size = kHandleSize;
    handle.addComponent<engine::Image>().color = engine::colors::kWhite;
    handle.getComponent<engine::Image>()->raycastTarget = false;
    s.fillRect = &fill;
    s.handleRect = &handle;
    // The range is set before the value, so that minValue lies within it.
    s.setRange(minValue, maxValue);
    s.setValueWithoutNotify(minValue);
    return s;
}

ModalWindow modalWindow(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                        engine::Vec2 landscape, engine::Vec2 portrait, engine::Color face) {
    ModalWindow window;
    // A raycast target over the whole canvas: nothing under the window takes a pointer.
    window.root = &stretched(scene, name, parent);
    // Added directly and not through panel(), which would switch raycastTarget off and let presses
    // reach the screen behind.
    window.root->addComponent<engine::Panel>().color = kBackdrop;
    window.box = &place(scene, name + "Box", *window.root,
                        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, landscape},
                        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, portrait});
    // The box lets pointers through, but they stop at the backdrop behind it. As a child of the
    // root it is shown and hidden with it.
    panel(*window.box, face);
    window.root->setActive(false);
    return window;
}

}  // namespace game::widgets
