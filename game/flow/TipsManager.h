#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/store/PreferenceStore.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/screens/Screens.h"
#include "game/race/SetupHooks.h"

namespace game {

class GlobalController;
class RaceManager;

/// The one-time tips window. Each tip sets its first-time flag (and stores it) when it shows,
/// so it shows once for good; closing a tip before a race asks the race for the next one, so
/// several first-time tips follow each other while the countdown holds at its marks.
class TipsManager : public engine::Component, public TipsWindow {
  public:
    /// The first-race tip: the window's own text.
    static constexpr const char* FIRST_RACE_TEXT =
        "<b>Your first race!</b>\n\n"
        "Tap <b>LEFT</b> and <b>RIGHT</b> in turn to run: the two buttons, the keys A and L, "
        "or a gamepad's triggers or shoulder buttons. Hold a leg to lean forward, let go of "
        "both to straighten up.\n\n"
        "Wait for the gun: a leg moved before it is a false start.";
    static constexpr const char* TIP_400M =
        "Tip:\n\nWhen you see yourself begin to sweat, you are getting tired and will start "
        "start to slow down! Running your best 400m dash might require some pacing...";
    static constexpr const char* TIP_HURDLES =
        "提示:\n\n当你接近障碍时，向任何方向滑动，让你的腿向上并越过它!";
    static constexpr const char* TIP_DAILY_CHALLENGE =
        "每天比赛!\n\n每个人都在一个单独的排行榜上玩相同的赛事和相同的赛车手，每天都会重置。"
        "竞争当天的最佳表现!";
    static constexpr const char* TIP_LEADERBOARD =
        "Click on any score to get that player's ghost. Then you can race against it by "
        "selecting it when you start a race!";
    static constexpr const char* TIP_UPDATE_APP =
        "App update available! To race against ghosts of real players, please update your app.";

    // Links, set once by the session and outliving this.
    engine::PreferenceStore* store = nullptr;
    GlobalController* gc = nullptr;
    RaceManager* raceManager = nullptr;
    MessageWindowWidgets window;
    engine::Text* textField = nullptr;

    /// Puts the window's own text in place and binds its OK button.
    void bindWindow();

    void showTips_firstRace();
    void showTips_400m();
    void showTips_hurdles();
    void showTips_dailyChallenge();
    void showTips_leaderboard();
    void showTips_updateApp();
    void show();
    /// Hides the window; before a race (at its marks) the race then looks for a further tip.
    void hide();

    bool isShowing() const override { return isShowing_; }
    void show(Tip tip) override;

  private:
    void setFlag(bool& flag, const IntKey& key);

    bool isShowing_ = false;
};

}  // namespace game
