#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Scene;
class Selectable;

/// The four ways the focus moves.
enum class FocusMove { Up, Down, Left, Right };

/// Moves the interface focus of one scene between its selectables and activates the focused
/// one, for keys and gamepads.
///
/// The focus reaches what a pointer could: a navigable selectable that accepts input and
/// that a pointer at the centre of its rect would get (selectableAt), so an open modal
/// window keeps the focus inside itself. The focus lives on the selectables (Selectable::
/// hasFocus), never in this object, so a widget destroyed with the focus simply takes it
/// along. A focus can be held hidden (set when a screen opens) and is shown by the first
/// move. Main thread only, between frames or inside a component's update.
class UiFocus {
  public:
    /// The pointer id of activations, apart from the mouse, the fingers and the UiDriver.
    static constexpr int kFocusPointerId = 2000;

    explicit UiFocus(Scene& scene) : scene_(scene) {}

    /// The selectables the focus can reach, in reading order (rows from the top, each from
    /// the left).
    std::vector<Selectable*> reachable() const;
    /// The holder of the focus, or null.
    Selectable* focused() const;
    /// Gives the focus to `selectable` (null: nobody), shown or hidden. A slider that loses
    /// it commits its stepped moves.
    void setFocus(Selectable* selectable, bool shown);
    /// Whether the focus shows (on a reachable holder).
    bool isShown() const;
    /// Shows the focus on its holder, or on the first reachable selectable when the holder
    /// cannot be reached; true if it was hidden and now shows.
    bool show();

    /// Shows the focus if it is hidden or its holder cannot be reached (then the first
    /// reachable takes it); otherwise moves it to the nearest reachable selectable that way.
    /// Left and right on a focused slider step its value instead. True when the focus or a
    /// value changed.
    bool move(FocusMove direction);
    /// The next reachable selectable in reading order, wrapping round (Tab).
    bool next();
    /// Acts on the shown focus as a click would: a button gets down, up and click, a toggle
    /// flips, an input field starts editing; a slider commits its stepped moves. False when
    /// the focus does not show.
    bool activate();

  private:
    /// Every selectable in the scene, in creation order; read again only after the scene's
    /// objects or components changed.
    const std::vector<Selectable*>& all() const;
    bool reachableNow(const Selectable& selectable) const;

    Scene& scene_;
    mutable std::vector<Selectable*> all_;
    mutable std::uint64_t allReadAt_ = ~std::uint64_t{0};
};

}  // namespace engine
