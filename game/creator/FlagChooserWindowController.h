#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/flow/CreationHooks.h"

namespace game {

/// The flag chooser window: a grid of every flag; pressing one selects it and closes the
/// window, and the name window's flag button shows the selection.
class FlagChooserWindowController : public engine::Component, public FlagChooserWindow {
  public:
    static constexpr std::int32_t flagCount = 239;
    static constexpr std::int32_t defaultFlagNumber = 73;

    /// Links, set by the creation layer's installation; each must outlive this.
    engine::PreferenceStore* store = nullptr;
    /// The window, and the grid its buttons go into.
    engine::GameObject* window = nullptr;
    engine::GameObject* grid = nullptr;
    engine::Text* flagChooserButtonText = nullptr;

    /// The flag currently chosen in the window (one per session, not process-wide).
    std::int32_t selectedFlagNum = defaultFlagNumber;

    /// Selects the default flag: the chooser starts on it whatever flag is stored.
    void Init() override;
    void OnButtonClick(std::int32_t name);
    void SetSelectedFlagTag(std::int32_t num);
    void SetFlagChooserButtonText(const std::string& tag);
    bool SaveSelectedFlagTag() override;
    /// Shows or hides the window; the first showing fills the grid with one button per flag,
    /// named by its number (only a first start opens it, so later starts never make them).
    void setWindowActive(bool active) override;

  private:
    void makeButtons();
};

}  // namespace game
