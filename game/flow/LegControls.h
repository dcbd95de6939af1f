#pragma once

#include <array>
#include <functional>

#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "game/flow/KeyBindings.h"
#include "game/flow/screens/Screens.h"
#include "game/sim/Bot_AI.h"
#include "game/sim/Controls.h"
#include "game/sim/LaneProbe.h"

namespace game {

class RaceManager;

enum class Leg { Right, Left };

/// A leg button (or its key) goes down: the leg is pressed and the button shows it; the
/// flashing hint stops at the first press.
void legDown(Controls& controls, Leg leg);
void legUp(Controls& controls, Leg leg);

/// Binds the two leg buttons to `controls`: a press holds the leg, a drag on a button is the
/// hurdle drag of its side until it ends.
void bindLegButtons(const ControlsWidgets& buttons, Controls& controls);

/// The keyboard's and the gamepad's legs, while the leg buttons show. The right leg: its
/// key (L unless remapped) or →, the right trigger or shoulder button; the left leg: its key
/// (A) or ←, the left trigger or shoulder. The hurdle drag: its key (Space) or the gamepad's
/// A held drags both sides; a stick flicked drags its own side. Each reaches the same
/// Controls operations as the buttons.
class LegInputs : public engine::Component {
  public:
    /// A trigger holds its leg from this far pulled, and lets go below the lower mark.
    static constexpr float TRIGGER_DOWN = 0.55f;
    static constexpr float TRIGGER_UP = 0.45f;
    /// A stick drags its side from this far out, until it is back under the lower mark.
    static constexpr float FLICK_OUT = 0.7f;
    static constexpr float FLICK_BACK = 0.5f;

    const engine::Input* input = nullptr;
    Controls* controls = nullptr;
    const KeyBindings* keys = nullptr;

    void update() override;

  private:
    /// What the inputs hold this frame, by side (right first).
    struct Wanted {
        std::array<bool, 2> legs{};
        std::array<bool, 2> drags{};
    };
    Wanted wanted();

    std::array<bool, 2> held_{};
    std::array<bool, 2> dragging_{};
    std::array<bool, 2> triggers_{};
    std::array<bool, 2> flicks_{};
};

/// The legs of a scripted player for a frame, counted from the gun (negative before it).
struct ScriptedLegs {
    bool right = false;
    bool left = false;
};
using LegScript = std::function<ScriptedLegs(int framesSinceGun)>;

/// The scripted player: the first press 10 frames after the gun, then the legs in turn,
/// 6 frames each.
ScriptedLegs scriptedPlayer(int framesSinceGun);

/// Plays a leg script through the on-screen leg buttons in every live race, as a person
/// pressing them would (the buttons' own events reach the controls).
class ScriptedPlayer : public engine::Component {
  public:
    LegScript script;
    const RaceManager* raceManager = nullptr;
    const engine::GameObject* raceScreen = nullptr;
    const engine::GameObject* legButtons = nullptr;
    /// When set, the script also drags for the hurdles: while a hurdle of the player's lane
    /// is as near ahead as a bot's probe sees one, as Space held would.
    Controls* hurdleControls = nullptr;

    void update() override;

  private:
    void release();
    void dragForHurdles(bool racing);
    int framesSinceGun_ = -1;
    ScriptedLegs pressed_;
    LaneProbe hurdleProbe_{Bot_AI::HURDLE_LAYER_NAME};
    bool dragging_ = false;
};

}  // namespace game
