#pragma once

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"

namespace uitest {

using engine::Vec2;

/// A scene with one canvas, a dispatcher and a journal of the button events raised.
struct UiStage {
    engine::Scene scene;
    engine::GameObject& root = scene.createObject("Canvas");
    engine::Canvas& canvas = root.addComponent<engine::Canvas>();
    engine::UiInput input{scene};
    std::vector<std::string> journal;

    /// An object whose rect has its top-left corner at `corner` of its parent's rect.
    engine::GameObject& addBox(const std::string& name, Vec2 corner, Vec2 size,
                               engine::GameObject* parent = nullptr) {
        auto& object = scene.createObject(name, parent != nullptr ? parent : &root);
        auto& layout = object.addComponent<engine::RectTransform>();
        layout.setAnchor({0.0f, 0.0f});
        layout.pivot = {0.0f, 0.0f};
        layout.position = corner;
        layout.size = size;
        return object;
    }

    /// A button whose every event is written to the journal as "<name>.<event>".
    engine::Button& addButton(const std::string& name, Vec2 corner, Vec2 size,
                              engine::GameObject* parent = nullptr) {
        auto& button = addBox(name, corner, size, parent).addComponent<engine::Button>();
        button.onPointerDown.addListener([this, name] { journal.push_back(name + ".down"); });
        button.onPointerUp.addListener([this, name] { journal.push_back(name + ".up"); });
        button.onClick.addListener([this, name] { journal.push_back(name + ".click"); });
        button.onDrag.addListener([this, name] { journal.push_back(name + ".drag"); });
        button.onDragEnd.addListener([this, name] { journal.push_back(name + ".dragEnd"); });
        return button;
    }

    std::vector<std::string> takeJournal() { return std::exchange(journal, {}); }
};

}  // namespace uitest
