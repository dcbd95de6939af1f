#pragma once

#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

/// The few widget shapes every screen is made of, laid out on the canvas (origin top left;
/// 1080 canvas pixels on the shorter side, at least 1600 on the longer, see engine::Canvas).
namespace game::widgets {

/// The tag of every pressable button of the screens (the main controller's
/// deactivateAllButtons finds them by it).
inline constexpr const char* BUTTON_TAG = "Button";

/// Colours of the interface.
inline constexpr engine::Color kPanel{0.05f, 0.07f, 0.12f, 0.78f};
inline constexpr engine::Color kAccent{1.0f, 0.78f, 0.18f, 1.0f};
inline constexpr engine::Color kInk{0.08f, 0.1f, 0.18f, 1.0f};
inline constexpr engine::Color kSheet{0.95f, 0.96f, 0.98f, 0.95f};
inline constexpr engine::Color kButtonFace{0.16f, 0.22f, 0.36f, 0.95f};
/// The dimmed screen behind a modal window.
inline constexpr engine::Color kBackdrop{0.0f, 0.0f, 0.0f, 0.45f};

/// Where a rect sits in its parent: anchored at a point of the parent, moved by `position`
/// from there, `pivot` being the point of the rect that is placed.
struct Placement {
    engine::Vec2 anchor{0.5f};
    engine::Vec2 pivot{0.5f};
    engine::Vec2 position{0.0f};
    engine::Vec2 size{100.0f};
};

/// An object laid out at `placement` in both orientations, or at `portrait` on a portrait
/// canvas.
engine::GameObject& place(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                          const Placement& placement);
engine::GameObject& place(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                          const Placement& landscape, const Placement& portrait);
/// Gives an object made by `place` its portrait placement.
void placeInPortrait(engine::GameObject& object, const Placement& portrait);
/// Covers the parent's rect, less `inset` on every side.
engine::GameObject& stretched(engine::Scene& scene, const std::string& name,
                              engine::GameObject& parent, float inset = 0.0f);
engine::Text& text(engine::GameObject& object, float size, engine::Color color,
                   engine::TextAlignment alignment, std::string initial = {});
/// A plain rectangle that lets pointers through to what lies under it.
engine::Panel& panel(engine::GameObject& object, engine::Color color);
/// A button with a centred caption (its child object "<name>Caption"), tagged BUTTON_TAG.
engine::Button& button(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                       const Placement& placement, const std::string& caption,
                       float captionSize = 44.0f, engine::Color face = kButtonFace);
/// The caption of a button made by `button`.
engine::Text& captionOf(engine::Button& button);
/// A square check box with its tick as the toggle's graphic, tagged BUTTON_TAG.
engine::Toggle& checkBox(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                         const Placement& placement);
/// A slider bar with its fill and handle, over [minValue, maxValue], tagged BUTTON_TAG.
engine::Slider& slider(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                       const Placement& placement, float minValue, float maxValue);

/// A modal window: a backdrop over the whole canvas that takes the pointers (its root,
/// hidden), and the window's box centred on it, `landscape` or `portrait` in size.
struct ModalWindow {
    engine::GameObject* root = nullptr;
    engine::GameObject* box = nullptr;
};
ModalWindow modalWindow(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                        engine::Vec2 landscape, engine::Vec2 portrait, engine::Color face = kSheet);

}  // namespace game::widgets
