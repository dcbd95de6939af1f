#include "game/flow/screens/Widgets.h"

#include <utility>

#include "engine/ui/RectTransform.h"

namespace game::widgets {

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

engine::GameObject& stretched(engine::Scene& scene, const std::string& name,
                              engine::GameObject& parent, float inset) {
    engine::GameObject& object = scene.createObject(name, &parent);
    auto& rt = object.addComponent<engine::RectTransform>();
    rt.stretchToParent();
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
    text(stretched(scene, name + "Caption", object, 6.0f), captionSize, engine::colors::kWhite,
         engine::TextAlignment::MiddleCenter, caption);
    return b;
}

engine::Text& captionOf(engine::Button& button) {
    return *button.gameObject().children().front()->getComponent<engine::Text>();
}

}  // namespace game::widgets
