/*
 * Builds the whole interface under one canvas and returns a set of raw pointers into the scene.
 * Children are created in the order they are drawn, so the sequence of calls below is itself the
 * layering: moving a call moves that screen above or below its neighbours. Plain screens are
 * assembled here from the widget helpers, while the larger ones come from the layout builders,
 * whose widget structs are stored whole. Nothing here reacts to input; users of the set bind the
 * buttons and switch the roots.
 */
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

/// A picture over the whole of `parent`, cut to the parent's shape, that pointers pass.
engine::Image& picture(engine::Scene& scene, const std::string& name, engine::GameObject& parent) {
    auto& image = stretched(scene, name, parent).addComponent<engine::Image>();
    image.scaling = engine::Image::Scaling::Cover;
    image.raycastTarget = false;
    // Alpha 0 with full white: the picture starts invisible, and raising only the alpha later
    // shows it in its own colours.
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
    // The flash spans the canvas even while transparent, so it must let pointers pass.
    s.screenFlash->raycastTarget = false;

    s.EmptyScreen = &stretched(scene, "EmptyScreen", canvas);
    s.EmptyScreen->setActive(false);

    s.StartScreen = &stretched(scene, "StartScreen", canvas);
    s.startPicture = &picture(scene, "StartPicture", *s.StartScreen);
    // The wide title gets a second placement for portrait, 1000 units across instead of 1400. Its
    // text never changes, so no pointer is kept.
    text(place(scene, "StartTitle", *s.StartScreen,
               {{0.5f, 0.35f}, kCentre, {0.0f, 0.0f}, {1400.0f, 240.0f}},
               {{0.5f, 0.35f}, kCentre, {0.0f, 0.0f}, {1000.0f, 240.0f}}),
         140.0f, engine::colors::kWhite, TextAlignment::MiddleCenter, "<b>SPRINTLINE</b>");
    s.startPlayButton =
        &button(scene, names::START_PLAY_BUTTON, *s.StartScreen,
                {{0.5f, 0.65f}, kCentre, {0.0f, 0.0f}, {420.0f, 130.0f}}, "Play", 64.0f);
    s.StartScreen->setActive(false);

    s.setup = layouts::buildSetupScreen(scene, canvas);
    // The same object as `setup.root`, not a copy. The other screen roots below are paired in this
    // way, so both names must keep pointing at one object.
    s.SetupScreen = s.setup.root;
    s.leaderboard = layouts::buildLeaderboardScreen(scene, canvas);
    s.LeaderboardScreen = s.leaderboard.root;
    s.leaderboardBackButton = s.leaderboard.back;
    // Only the way back: the creation layer builds the creator into the screen.
    s.CharacterCreatorScreen = &stretched(scene, "CharacterCreatorScreen", canvas);
    // Anchor and pivot are both the bottom left corner and y grows downwards, so {40, -40} puts
    // the button 40 units in and 40 up.
    engine::Button* creatorBack =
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
    // The image sits on the screen's root, so the picture and the status line, being children, are
    // drawn over the cover.
    s.transitionCover = &s.TransitionScreen->addComponent<engine::Image>();
    s.transitionCover->color = kCoverColor;
    s.loadingPicture = &picture(scene, "LoadingPicture", *s.TransitionScreen);
    engine::GameObject& status =
        place(scene, "StatusBar", *s.TransitionScreen,
              {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -60.0f}, {1100.0f, 100.0f}},
              {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -60.0f}, {1000.0f, 100.0f}});
    // The status ends at the bar's centre and the dots begin there, each aligned to that seam, so
    // a changing number of dots never shifts the words. The 480 units fit the half bar in portrait
    // too (1000 / 2 = 500).
    s.statusText = &text(place(scene, "StatusText", status,
                               {{0.5f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f}, {480.0f, 100.0f}}),
                         56.0f, engine::colors::kWhite, TextAlignment::MiddleRight);
    s.dotdotdotText = &text(place(scene, "DotDotDotText", status,
                                  {{0.5f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {160.0f, 100.0f}}),
                            56.0f, engine::colors::kWhite, TextAlignment::MiddleLeft);
    return s;
}

}  // namespace game
