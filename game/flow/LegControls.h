#pragma once

#include <array>
#include <functional>

#include "engine/input/Input.h"
#include "engine/scene/Component.h"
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

/// The keyboard's legs, while the leg buttons show: L or → the right leg, A or ← the left,
/// Space held the hurdle drag of both sides.
class LegKeys : public engine::Component {
  public:
    const engine::Input* input = nullptr;
    Controls* controls = nullptr;

    void update() override;

  private:
    std::array<bool, 2> held_{};
    bool dragging_ = false;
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
