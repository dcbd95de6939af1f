#pragma once

#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/ui/UiInput.h"
#include "game/flow/RaceSession.h"

namespace app {

/// Plays the command line's part of a session, as a person would through the interface: the
/// name on a first start, the event to start, the buttons to click and the keys to press at
/// given frames; with the scripted player it also closes the first-time tips and the welcome
/// window. The name, the event and the tips are tried again every few frames until the game
/// takes them (buttons have a cooldown).
class AutoPilot {
  public:
    AutoPilot(const Options& options, game::RaceSession& session, engine::UiInput& ui);

    /// Called once a frame, before the frame runs; `frame` counts from 1.
    void beforeFrame(int frame);
    /// Steps that could not be done, for the exit status.
    int failures() const { return failures_; }

  private:
    void enterName();
    void startEvent();
    void readTips();

    game::RaceSession& session_;
    engine::UiInput& ui_;
    std::string name_;
    bool nameTyped_ = false;
    bool nameDone_ = true;
    std::optional<game::RaceEvent> event_;
    std::vector<Press> presses_;
    std::vector<KeyPress> keys_;
    bool readsTips_ = false;
    int failures_ = 0;
};

}  // namespace app
