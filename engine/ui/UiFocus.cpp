/*
 * Picks focus targets from the laid-out rects and the pointer hit test, and hands the choice to
 * the selectables. Both move and next call show first, so a hidden or unreachable focus is
 * revealed before it travels; after that they choose from reachable, which filters and sorts the
 * cached list of all. Focus changes made here go through setFocus, and activate plays a press and
 * release on the holder unless it is a slider.
 */
#include "engine/ui/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTree.h"

namespace engine {
namespace {

/// Rects whose tops lie within this many canvas pixels are one row of the reading order.
constexpr float kRowTolerance = 24.0f;
/// How much a sideways miss weighs against the distance moved, when choosing a neighbour.
constexpr float kSidewaysWeight = 2.0f;

Rect rectOf(const Selectable& selectable) {
    const auto* layout = selectable.gameObject().getComponent<RectTransform>();
    return layout != nullptr ? layout->canvasRect() : Rect{};
}

/// The gap between two intervals, 0 when they overlap.
float gap(float lowA, float highA, float lowB, float highB) {
    // For example, 0 to 100 and 130 to 200 are 30 apart; 0 to 100 and 50 to 200 overlap, so both
    // differences are negative and the result is 0.
    return std::max({0.0f, lowB - highA, lowA - highB});
}

}  // namespace

const std::vector<Selectable*>& UiFocus::all() const {
    // The list holds raw pointers, so it may be reused only while the scene's change count stands
    // still. The initial all-ones count makes the first call read the scene.
    if (allReadAt_ == scene_.contentChangeCount()) {
        return all_;
    }
    all_.clear();
    for (GameObject* object : scene_.objects()) {
        for (const auto& component : object->components()) {
            if (auto* selectable = dynamic_cast<Selectable*>(component.get())) {
                all_.push_back(selectable);
            }
        }
    }
    allReadAt_ = scene_.contentChangeCount();
    return all_;
}

bool UiFocus::reachableNow(const Selectable& selectable) const {
    // These checks come before the hit test because selectableAt collects the whole interface
    // again on each call.
    if (!selectable.navigable || !selectable.acceptsInput() ||
        selectable.gameObject().getComponent<RectTransform>() == nullptr) {
        return false;
    }
    return selectableAt(scene_, rectOf(selectable).center()) == &selectable;
}

std::vector<Selectable*> UiFocus::reachable() const {
    std::vector<Selectable*> found;
    for (Selectable* s : all()) {
        if (reachableNow(*s)) {
            found.push_back(s);
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const Selectable* a, const Selectable* b) {
        const Rect ra = rectOf(*a);
        const Rect rb = rectOf(*b);
        if (std::abs(ra.y - rb.y) > kRowTolerance) {
            return ra.y < rb.y;
        }
        return ra.x < rb.x;
    });
    return found;
}

Selectable* UiFocus::focused() const {
    for (Selectable* s : all()) {
        if (s->hasFocus()) {
            return s;
        }
    }
    return nullptr;
}

void UiFocus::setFocus(Selectable* selectable, bool shown) {
    // A copy: a slider's commit may build or destroy widgets.
    const std::vector<Selectable*> holders = all();
    for (Selectable* s : holders) {
        // Each other holder is cleared, not just the first one found. The target itself is
        // skipped, so showing a hidden focus on a slider does not commit its pending steps.
        if (s != selectable && s->hasFocus()) {
            s->setFocus(false, false);
            if (auto* slider = dynamic_cast<Slider*>(s)) {
                slider->commitPending();
            }
        }
    }
    if (selectable != nullptr) {
        selectable->setFocus(true, shown);
    }
}

bool UiFocus::isShown() const {
    const Selectable* holder = focused();
    return holder != nullptr && holder->showsFocus() && reachableNow(*holder);
}

// False means either that the focus already shows or that nothing can be reached, so a caller that
// goes on after false must still check that there is a holder.
bool UiFocus::show() {
    if (isShown()) {
        return false;
    }
    Selectable* holder = focused();
    if (holder == nullptr || !reachableNow(*holder)) {
        const std::vector<Selectable*> candidates = reachable();
        holder = candidates.empty() ? nullptr : candidates.front();
    }
    if (holder == nullptr) {
        return false;
    }
    setFocus(holder, true);
    return true;
}

bool UiFocus::move(FocusMove direction) {
    // The key that reveals the focus is used up by that; only the next one moves it.
    if (show()) {
        return true;
    }
    Selectable* holder = focused();
    if (holder == nullptr) {
        return false;
    }
    const bool sideways = direction == FocusMove::Left || direction == FocusMove::Right;
    if (auto* slider = dynamic_cast<Slider*>(holder); slider != nullptr && sideways) {
        // Left and right never fall through to the neighbour search on a slider, so the focus
        // stays there even when the value cannot step further.
        return slider->stepBy(direction == FocusMove::Left ? -1 : 1);
    }
    const Rect from = rectOf(*holder);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* candidate : reachable()) {
        if (candidate == holder) {
            continue;
        }
        const Rect to = rectOf(*candidate);
        const Vec2 d = to.center() - from.center();
        // The distance along the pressed direction is measured between centres, the one across it
        // as the gap between the rects' sides. Canvas y grows downwards, hence the minus for Up.
        float along = 0.0f;
        float across = 0.0f;
        switch (direction) {
            case FocusMove::Up:
                along = -d.y;
                across = gap(from.x, from.x + from.width, to.x, to.x + to.width);
                break;
            case FocusMove::Down:
                along = d.y;
                across = gap(from.x, from.x + from.width, to.x, to.x + to.width);
                break;
            case FocusMove::Left:
                along = -d.x;
                across = gap(from.y, from.y + from.height, to.y, to.y + to.height);
                break;
            case FocusMove::Right:
                along = d.x;
                across = gap(from.y, from.y + from.height, to.y, to.y + to.height);
                break;
        }
        // Candidates level with the holder or behind it are left out, so a move does not wrap
        // round as next does.
        if (along <= 0.0f) {
            continue;
        }
        // A candidate 150 ahead with no sideways gap scores 150 and beats one only 100 ahead with
        // a gap of 40, which scores 100 + 2 * 40 = 180. On equal scores the earlier in reading
        // order wins.
        const float score = along + kSidewaysWeight * across;
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    if (best == nullptr) {
        return false;
    }
    setFocus(best, true);
    return true;
}

bool UiFocus::next() {
    if (show()) {
        return true;
    }
    const std::vector<Selectable*> candidates = reachable();
    const auto at = std::find(candidates.begin(), candidates.end(), focused());
    if (at == candidates.end()) {
        return false;
    }
    // The last candidate wraps to the first. A lone candidate wraps to itself, and the result is
    // then false because nothing moved.
    Selectable* following = std::next(at) == candidates.end() ? candidates.front() : *std::next(at);
    setFocus(following, true);
    return following != *at;
}

bool UiFocus::activate() {
    // A shown focus implies a holder, so the pointer read next is not null.
    if (!isShown()) {
        return false;
    }
    Selectable* holder = focused();
    if (auto* slider = dynamic_cast<Slider*>(holder)) {
        slider->commitPending();
        return true;
    }
    // This is the same point that reachableNow hit-tested, so the press lands where a real pointer
    // would reach the holder.
    const Vec2 centre = rectOf(*holder).center();
    if (!holder->pointerDown(kFocusPointerId, centre)) {
        return false;
    }
    holder->pointerUp(kFocusPointerId, centre, true);
    return true;
}

}  // namespace engine
