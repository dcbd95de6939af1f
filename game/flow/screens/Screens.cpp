#include "game/flow/screens/Screens.h"

#include "engine/ui/Canvas.h"
#include "game/flow/screens/Layouts.h"
#include "game/flow/screens/Widgets.h"

namespace game {
namespace {

using engine::TextAlignment;
using namespace widgets;
namespace names = screen_names;

constexpr engine::Color kCoverColor{0.03f, 0.04f, 0.08f, 1.0f};
constexpr engine::Vec2 kCentre{0.5f, 0.5f};
constexpr engine::Vec2 kTop{0.5f, 0.0f};
constexpr engine::Vec2 kBottom{0.5f, 1.0f};

/// A screen that is one panel with a title, a line and a way back.
engine::GameObject& messageScreen(engine::Scene& scene, engine::GameObject& canvas,
                                  const char* name, const char* title, const char* line,
                                  const char* backName, engine::Button*& back) {
    engine::GameObject& screen = stretched(scene, name, canvas);
    engine::GameObject& box = place(scene, std::string(name) + "Panel", screen,
                                    {kCentre, kCentre, {0.0f, 0.0f}, {1200.0f, 560.0f}},
                                    {kCentre, kCentre, {0.0f, 0.0f}, {1000.0f, 640.0f}});
    panel(box, kPanel);
    text(place(scene, std::string(name) + "Title", box,
               {kTop, kTop, {0.0f, 40.0f}, {1100.0f, 110.0f}},
               {kTop, kTop, {0.0f, 40.0f}, {920.0f, 110.0f}}),
         80.0f, kAccent, TextAlignment::MiddleCenter, title);
    text(place(scene, std::string(name) + "Line", box,
               {kTop, kTop, {0.0f, 180.0f}, {1100.0f, 180.0f}},
               {kTop, kTop, {0.0f, 170.0f}, {920.0f, 280.0f}}),
         44.0f, engine::colors::kWhite, TextAlignment::MiddleCenter, line);
    back = &button(scene, backName, box, {kBottom, kBottom, {0.0f, -40.0f}, {360.0f, 110.0f}},
                   "Back (Esc)");
    screen.setActive(false);
    return screen;
}

/// A picture over the whole of `parent`, cut to the parent's shape, that pointers pass.
engine::Image& picture(engine::Scene& scene, const std::string& name, engine::GameObject& parent) {
    auto& image = stretched(scene, name, parent).addComponent<engine::Image>();
    image.scaling = engine::Image::Scaling::Cover;
    image.raycastTarget = false;
    image.color = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
    return image;
}

}  // namespace

ScreenSet buildScreens(engine::Scene& scene) {
    ScreenSet s;
    s.canvas = &scene.createObject("Canvas");
    s.canvas->addComponent<engine::Canvas>();
    engine::GameObject& canvas = *s.canvas;

    s.screenFlash = &stretched(scene, "ScreenFlash", canvas).addComponent<engine::Image>();
    s.screenFlash->color = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
    s.screenFlash->raycastTarget = false;

    s.EmptyScreen = &stretched(scene, "EmptyScreen", canvas);
    s.EmptyScreen->setActive(false);

    s.StartScreen = &stretched(scene, "StartScreen", canvas);
    s.startPicture = &picture(scene, "StartPicture", *s.StartScreen);
    text(place(scene, "StartTitle", *s.StartScreen,
               {{0.5f, 0.35f}, kCentre, {0.0f, 0.0f}, {1400.0f, 240.0f}},
               {{0.5f, 0.35f}, kCentre, {0.0f, 0.0f}, {1000.0f, 240.0f}}),
         140.0f, engine::colors::kWhite, TextAlignment::MiddleCenter, "<b>SPRINTLINE</b>");
    s.startPlayButton =
        &button(scene, names::START_PLAY_BUTTON, *s.StartScreen,
                {{0.5f, 0.65f}, kCentre, {0.0f, 0.0f}, {420.0f, 130.0f}}, "Play", 64.0f);
    s.StartScreen->setActive(false);

    s.setup = layouts::buildSetupScreen(scene, canvas);
    s.SetupScreen = s.setup.root;
    engine::Button* creatorBack = nullptr;
    s.LeaderboardScreen = &messageScreen(
        scene, canvas, "LeaderboardScreen", "Leaderboards",
        "The event boards, the total score and the daily challenge\nopen here with online play.",
        names::LEADERBOARD_BACK_BUTTON, s.leaderboardBackButton);
    // Only the way back: the creation layer builds the creator into the screen.
    s.CharacterCreatorScreen = &stretched(scene, "CharacterCreatorScreen", canvas);
    creatorBack =
        &button(scene, names::CREATOR_BACK_BUTTON, *s.CharacterCreatorScreen,
                {{0.0f, 1.0f}, {0.0f, 1.0f}, {40.0f, -40.0f}, {300.0f, 100.0f}}, "Back (Esc)");
    s.creatorBackButton = &creatorBack->gameObject();
    s.CharacterCreatorScreen->setActive(false);
    s.countdown = layouts::buildCountdownScreen(scene, canvas);
    s.CountdownScreen = s.countdown.root;
    s.race = layouts::buildRaceScreen(scene, canvas);
    s.RaceScreen = s.race.root;
    s.RaceUI = s.race.raceUI;
    s.finish = layouts::buildFinishScreen(scene, canvas);
    s.FinishScreen = s.finish.root;
    s.controls = layouts::buildControls(scene, canvas);

    // The windows over the screens and the legs, in the order they may stack.
    s.nameWindow = layouts::buildNameWindow(scene, canvas);
    s.nameInputWindow = s.nameWindow.root;
    s.welcomeWindow = layouts::buildWelcomeWindow(scene, canvas);
    s.settingsWindow = layouts::buildSettingsWindow(scene, canvas);
    s.helpWindow = layouts::buildHelpWindow(scene, canvas);
    s.creditsWindow = layouts::buildCreditsWindow(scene, canvas);
    s.unlockWindow = layouts::buildUnlockWindow(scene, canvas);
    s.tipsWindow = layouts::buildTipsWindow(scene, canvas);
    s.blip = layouts::buildNotificationBlip(scene, canvas);

    // Last, so that it covers everything and takes the pointers while it shows.
    s.TransitionScreen = &stretched(scene, "TransitionScreen", canvas);
    s.transitionCover = &s.TransitionScreen->addComponent<engine::Image>();
    s.transitionCover->color = kCoverColor;
    s.loadingPicture = &picture(scene, "LoadingPicture", *s.TransitionScreen);
    engine::GameObject& status =
        place(scene, "StatusBar", *s.TransitionScreen,
              {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -60.0f}, {1100.0f, 100.0f}},
              {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -60.0f}, {1000.0f, 100.0f}});
    s.statusText = &text(place(scene, "StatusText", status,
                               {{0.5f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f}, {480.0f, 100.0f}}),
                         56.0f, engine::colors::kWhite, TextAlignment::MiddleRight);
    s.dotdotdotText = &text(place(scene, "DotDotDotText", status,
                                  {{0.5f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {160.0f, 100.0f}}),
                            56.0f, engine::colors::kWhite, TextAlignment::MiddleLeft);
    return s;
}

}  // namespace game
