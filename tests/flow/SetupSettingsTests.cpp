/*
 * Plays a headless game session through its setup screen and settings window, and checks what is
 * shown, applied and stored. The tests act through named widgets, key presses or the managers
 * directly, run frames where the game needs time to react, and then read the widgets, the game
 * objects and the preference store. Three places can hold a setting: the widget, the running game
 * and the store. A restart over the same store tells which changes were really saved, and the last
 * test loads key bindings from a store without any session.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowFixture.h"
#include "engine/scene/Time.h"
#include "engine/ui/UiDriver.h"
#include "game/flow/GameCamera.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/RacerIds.h"
#include "game/flow/SettingsManager.h"
#include "game/flow/SetupPreview.h"
#include "game/flow/screens/Widgets.h"

namespace {

using flow_test::FlowFixture;
using game::RaceVocabulary;
using game::SetupManager;
namespace keys = game::keys;
namespace names = game::screen_names;

/// The game from its setup screen: a first start (its upkeep fills the racer slots), a name
/// chosen, and a second start.
class SetupSettingsTest : public FlowFixture {
  protected:
    // The first start fills the store, and the name is written between the two starts so that the
    // second one opens on the setup screen. A failed ASSERT in this helper ends only the helper;
    // the calling test carries on with the failure recorded.
    void start() {
        session->startGame();
        frames(2);
        ASSERT_TRUE(store->setString("display_name", "Ada"));
        restart();
        ASSERT_TRUE(session->screens().SetupScreen->activeSelf());
    }
    /// A new start of the game over the same store.
    void restart() {
        openStore();
        session->startGame();
        frames(2);
    }
    // Steps by a fixed frame time instead of the real clock, so n frames always cover the same
    // game time.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            session->runFrame(engine::Time::kHeadlessFrameTime);
        }
    }
    // Fails the test if the click is not carried out, so a missing button can't pass for a click
    // without effect.
    void click(const std::string& name) { ASSERT_TRUE(engine::ui::clickButton(*scene, name)); }
    /// The headless session's camera: the stand-in that keeps what it is told.
    game::CameraFocus& camera() { return dynamic_cast<game::CameraFocus&>(session->camera()); }
    // Press and release each get a frame of their own, because going down and up before a single
    // frame could hide the press from code that looks once per frame. A tap therefore advances the
    // game by two frames.
    void tapKey(engine::Key key) {
        session->input().keyDown(key);
        frames(1);
        session->input().keyUp(key);
        frames(1);
    }
    game::SettingsManager& settings() { return session->settings(); }
    const game::SettingsWindowWidgets& window() { return session->screens().settingsWindow; }
    // Reads the store afresh on each call, which gives the tests a value to compare with that
    // doesn't come from the setup manager.
    std::string slotId(int slot) { return store->getString(keys::customRacerSlot(slot).name); }
    const engine::GameObject& preview() { return *setup->previewRacer; }
    std::string previewId() { return preview().getComponent<game::PlayerAttributes>()->id; }
};

// The slots form a ring of eleven: 0 is the default racer and 1 to 10 are the custom ones. One
// step back from 0 gives 10, and one step on from 10 gives 0.
TEST_F(SetupSettingsTest, CyclingWrapsAtBothEndsAndOnlyTheDefaultSlotCannotBeEdited) {
    start();
    struct Case {
        int from;
        int places;
        int to;
        const char* label;
        bool editable;
    };
    for (const Case& c : {Case{0, -1, 10, "Custom 10", true}, Case{10, 1, 0, "Default", false},
                          Case{3, 1, 4, "Custom 4", true}, Case{1, -1, 0, "Default", false}}) {
        // Setting the index by hand makes each case independent of the one before. CyclePlayer
        // then has to bring the type, the racer id, the label and the edit button into line with
        // the new index.
        setup->currentPlayerKeyIndex = c.from;
        setup->CyclePlayer(c.places);
        EXPECT_EQ(setup->currentPlayerKeyIndex, c.to) << c.from << " by " << c.places;
        // The type is the name of the slot's key, while the selected id is the value stored under
        // that key.
        EXPECT_EQ(setup->currentPlayerType, game::RacerIds::CUSTOM_PLAYER_SLOT_KEYS[c.to]);
        EXPECT_EQ(setup->selectedRacerId, slotId(c.to));
        EXPECT_EQ(session->screens().setup.slotLabel->text, c.label);
        EXPECT_EQ(session->screens().setup.editButton->gameObject().activeSelf(), c.editable)
            << c.label;
    }

    // Through the screen's arrows the preview racer follows the slot.
    setup->currentPlayerKeyIndex = 0;
    // Moving by zero places keeps slot 0 but refreshes everything derived from the index that was
    // just set by hand.
    setup->CyclePlayer(0);
    click(names::PREVIOUS_RACER_BUTTON);
    // The preview is updated by the running game, so it needs a frame after the click.
    frames(1);
    EXPECT_EQ(setup->currentPlayerKeyIndex, 10);
    EXPECT_TRUE(preview().activeSelf()) << "the preview racer stands on the stadium";
    EXPECT_EQ(previewId(), slotId(10));
    EXPECT_EQ(preview().tag, "Untagged");
}

TEST_F(SetupSettingsTest, ASlotNotInMemoryShowsNoPreviewRacer) {
    start();
    // SetSelectedRacerId takes the name of a slot's key and looks up the racer's id under it. With
    // the key deleted there is no id to find, and the manager keeps its NOT_IN_MEMORY marker
    // instead.
    ASSERT_TRUE(store->deleteKey(keys::customRacerSlot(4).name));
    setup->SetSelectedRacerId(keys::customRacerSlot(4).name);
    EXPECT_EQ(setup->selectedRacerId, SetupManager::NOT_IN_MEMORY);
    setup->UpdatePreviewRacer();
    EXPECT_FALSE(preview().activeSelf());

    // An empty slot must not leave the preview switched off for good: choosing a filled one brings
    // it back.
    setup->SetSelectedRacerId(keys::customRacerSlot(2).name);
    setup->UpdatePreviewRacer();
    EXPECT_TRUE(preview().activeSelf());
    EXPECT_EQ(previewId(), slotId(2));

    // Leaving the setup screen has to switch off both the racer and its camera, though a valid
    // racer is still selected.
    gc->goLeaderboardScreen();
    frames(2);
    EXPECT_FALSE(preview().activeSelf()) << "the preview belongs to the setup screen";
    EXPECT_FALSE(gc->previewCamera_setup->gameObject().activeSelf());
}

TEST_F(SetupSettingsTest, TheEditButtonLeadsToTheCreatorAndBackToAFreshPreview) {
    start();
    // The next button moves on from 1 to slot 2, a custom slot that may be edited. That is why
    // slot 2's id is expected at the end.
    setup->currentPlayerKeyIndex = 1;
    click(names::NEXT_RACER_BUTTON);
    ASSERT_TRUE(session->screens().setup.editButton->gameObject().activeSelf());
    click(names::EDIT_RACER_BUTTON);
    frames(2);
    EXPECT_EQ(gc->currentScreen, "characterCreator");
    EXPECT_FALSE(preview().activeSelf());
    // What the creator saves is what the preview shows on the way back.
    auto& shown = *setup->previewRacer->getComponent<game::PlayerAttributes>();
    // The marker name goes only into the live component, not into the store. If the preview were
    // merely switched on again without being reloaded, the marker would still be there and the
    // last check would fail.
    shown.racerName = "not the stored racer";
    click(names::CREATOR_BACK_BUTTON);
    frames(2);
    EXPECT_EQ(gc->currentScreen, "setup");
    EXPECT_TRUE(preview().activeSelf());
    EXPECT_EQ(previewId(), slotId(2));
    EXPECT_NE(shown.racerName, "not the stored racer");
}

TEST_F(SetupSettingsTest, AnOpponentButtonIsYellowExactlyWhileItsTypeIsChosen) {
    start();
    // A button's position in this array is the value of the opponent type it stands for, so the
    // index can be compared with the chosen type directly.
    const auto& buttons = session->screens().setup.opponentButtons;
    for (std::int32_t chosen : {SetupManager::ONLINE, SetupManager::BOTS, SetupManager::NONE}) {
        setup->SetOpponentType(chosen);
        // The window is opened after the choice and hidden at the end of each round, so the colors
        // are checked on a fresh opening every time.
        settings().show();
        for (std::size_t type = 0; type < buttons.size(); ++type) {
            const engine::Color expected = static_cast<std::int32_t>(type) == chosen
                                               ? game::SetupButtonController::selectedColor
                                               : game::SetupButtonController::unselectedColor;
            EXPECT_EQ(buttons[type]->colors.normal, expected) << type << " with " << chosen;
        }
        settings().hide();
    }
}

TEST_F(SetupSettingsTest, TheDifficultyAsksForNewGhostsOnlyWhenLetGoOfAtANewValue) {
    start();
    // Start-up asks for new ghosts everywhere; say the searches have run since.
    for (game::RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        // Starting from 0 everywhere means that a 1 found later can only come from the slider.
        ASSERT_TRUE(store->setInt(keys::newGhostsNeeded(e).name, 0));
    }
    // The daily challenge has a flag of its own outside the list of race events, so it is reset
    // and checked separately throughout.
    ASSERT_TRUE(store->setInt(keys::newGhostsNeededDailyChallenge.name, 0));
    settings().show();
    const std::string slider = names::OPPONENT_DIFFICULTY_SLIDER;
    // The slider has to begin at its right end, because the first drag below must return to
    // exactly this value.
    ASSERT_FLOAT_EQ(window().opponentDifficulty.slider->value(), 1.0f);
    // Pressed in the middle, dragged back to the right end and let go: the old value.
    ASSERT_TRUE(engine::ui::dragButton(*scene, slider, {2000.0f, 0.0f}));
    // What counts is the value at release against the value before the press. The press moves the
    // slider to the middle and the long drag pins it at 1.0 again, so nothing has changed in the
    // end, although it was different in between.
    ASSERT_TRUE(engine::ui::releaseButton(*scene, slider));
    EXPECT_FLOAT_EQ(settings().GetOpponentDifficultySetting(), 1.0f);
    for (game::RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        EXPECT_EQ(store->getInt(keys::newGhostsNeeded(e).name), 0) << e;
    }
    EXPECT_EQ(store->getInt(keys::newGhostsNeededDailyChallenge.name), 0);

    // Let go of in the middle: a new value, and every board wants new ghosts.
    ASSERT_TRUE(engine::ui::pressButton(*scene, slider));
    // Pressed and released without a drag, the slider stays at 0.5. That differs from 1.0, so the
    // release raises every flag.
    ASSERT_TRUE(engine::ui::releaseButton(*scene, slider));
    EXPECT_FLOAT_EQ(settings().GetOpponentDifficultySetting(), 0.5f);
    EXPECT_FLOAT_EQ(setup->GetOpponentDifficultySetting(), 0.5f) << "what race setup reads";
    for (game::RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        EXPECT_EQ(store->getInt(keys::newGhostsNeeded(e).name), 1) << e;
    }
    EXPECT_EQ(store->getInt(keys::newGhostsNeededDailyChallenge.name), 1);
    // The fallback of -1 comes back when the key is absent, which shows that letting go of the
    // slider did not write the difficulty.
    EXPECT_FLOAT_EQ(store->getFloat(keys::opponentDifficulty.name, -1.0f), -1.0f)
        << "stored only by saveSettings";
}

TEST_F(SetupSettingsTest, SlidersApplyAtOnceAndOnlySavedSettingsSurviveARestart) {
    start();
    settings().show();
    window().cameraDistance.slider->setValue(0.3f);
    // The divisor is a whole number, so 2.2 becomes 2 in the camera, in the label and, after
    // saving, in the store.
    window().resolutionDivisor.slider->setValue(2.2f);
    EXPECT_FLOAT_EQ(camera().distance, 0.3f) << "applied through the camera at once";
    EXPECT_EQ(camera().resolutionDivisor, 2) << "whole numbers";
    // The label beside the slider is read after a frame, while the camera was already checked
    // without one.
    frames(1);
    EXPECT_EQ(window().resolutionDivisor.value->text, "2");
    click(names::SAVE_SETTINGS_BUTTON);
    EXPECT_FALSE(settings().isShowing());

    settings().show();
    // This change comes after the save and the window is closed without another. The camera keeps
    // 0.25 for this session, but the restart below brings back 1.0.
    window().screenStretch.slider->setValue(0.25f);
    click(names::CLOSE_SETTINGS_BUTTON);
    EXPECT_FLOAT_EQ(camera().stretch, 0.25f) << "closing keeps what was applied";

    restart();
    EXPECT_EQ(store->getInt(keys::screenResolutionDivisor.name), 2);
    EXPECT_EQ(camera().resolutionDivisor, 2);
    EXPECT_FLOAT_EQ(camera().distance, 0.3f);
    EXPECT_FLOAT_EQ(camera().stretch, 1.0f) << "never saved";
    // After the restart the slider stands on the stored 2, not on the 2.2 it was once dragged to.
    EXPECT_FLOAT_EQ(session->screens().settingsWindow.resolutionDivisor.slider->value(), 2.0f);
}

TEST_F(SetupSettingsTest, TheVeryFirstSessionPlaysByTheFirstStartsChoices) {
    // Doesn't use start(), whose restart would hide the case in question: the first session has to
    // play by the defaults it has only just written, without reading them at a later start.
    session->startGame();
    frames(2);
    ASSERT_EQ(store->getInt(keys::includePlayerGhost.name), 1);
    EXPECT_TRUE(gc->includePlayerGhost) << "the choice the first start has just stored";
    // The game and the store keep this choice as a prevention, while the toggle asks whether to
    // send. A ticked toggle therefore goes with false here.
    EXPECT_FALSE(gc->userChoicePreventLeaderboardSend);
    settings().show();
    EXPECT_TRUE(window().includeGhost->isOn()) << "shown ticked before any restart";
    EXPECT_TRUE(window().sendScores->isOn());
    click(names::SAVE_SETTINGS_BUTTON);
    EXPECT_EQ(store->getInt(keys::includePlayerGhost.name), 1) << "saving unchanged keeps it";
}

TEST_F(SetupSettingsTest, TheTwoTogglesCountWhenSaved) {
    start();
    ASSERT_TRUE(gc->includePlayerGhost) << "the first start's choice";
    ASSERT_FALSE(gc->userChoicePreventLeaderboardSend);
    settings().show();
    EXPECT_TRUE(window().includeGhost->isOn());
    EXPECT_TRUE(window().sendScores->isOn());
    // Both toggles start ticked, so these clicks untick them. The game's own flags follow only
    // when the settings are saved: no ghost is stored as 0, and no sending as a prevention of 1.
    click(names::INCLUDE_GHOST_TOGGLE);
    click(names::SEND_SCORES_SETTING_TOGGLE);
    EXPECT_TRUE(gc->includePlayerGhost) << "nothing changes before saving";
    click(names::SAVE_SETTINGS_BUTTON);
    EXPECT_FALSE(gc->includePlayerGhost);
    EXPECT_TRUE(gc->userChoicePreventLeaderboardSend);
    EXPECT_EQ(store->getInt(keys::includePlayerGhost.name), 0);
    EXPECT_EQ(store->getInt(keys::preventLeaderboardSend.name), 1);
    // The restart shows that the flags are read back from the store and not just left over in
    // memory.
    restart();
    EXPECT_FALSE(gc->includePlayerGhost);
    EXPECT_TRUE(gc->userChoicePreventLeaderboardSend);
}

TEST_F(SetupSettingsTest, KeysAreRemappedInTheWindowSwappedRatherThanSharedAndStored) {
    using engine::Key;
    using game::KeyBindings;
    start();
    settings().show();
    // A key button's name is the prefix followed by the number of its action in the enum, so
    // renumbering the actions renames the buttons.
    const auto keyButton = [](KeyBindings::Action a) {
        return names::KEY_BINDING_PREFIX + std::to_string(a);
    };
    // Clicking a key button makes the window wait, and the next usable key is bound to that action
    // and ends the wait.
    click(keyButton(KeyBindings::RightLeg));
    frames(1);
    EXPECT_TRUE(settings().isListeningForKey());
    tapKey(Key::K);
    EXPECT_FALSE(settings().isListeningForKey());
    EXPECT_EQ(gc->keyBindings.key(KeyBindings::RightLeg), Key::K);

    // At this point the right leg is on K and the left leg still on A. Giving K to the left leg
    // hands A to the right, so no key serves two actions and no action is left without one.
    click(keyButton(KeyBindings::LeftLeg));
    frames(1);
    tapKey(Key::K);  // the right leg's: the right leg takes the left's old key
    EXPECT_EQ(gc->keyBindings.key(KeyBindings::LeftLeg), Key::K);
    EXPECT_EQ(gc->keyBindings.key(KeyBindings::RightLeg), Key::A);

    // A refused key leaves both the old binding and the wait in place, so another key can be tried
    // at once. Escape gives up the wait, and the hurdle stays on Space.
    click(keyButton(KeyBindings::Hurdle));
    frames(1);
    tapKey(Key::Digit3);  // starts the 200 m on the setup screen
    EXPECT_TRUE(settings().isListeningForKey()) << "a key with a fixed job is refused";
    EXPECT_NE(window().keysHint->text.find("3 has a fixed job"), std::string::npos);
    tapKey(Key::Escape);
    EXPECT_FALSE(settings().isListeningForKey());
    EXPECT_TRUE(settings().isShowing()) << "Escape ended the wait, not the window";
    EXPECT_EQ(gc->keyBindings.key(KeyBindings::Hurdle), Key::Space);
    EXPECT_EQ(gc->currentScreen, "setup") << "no key reached the screen meanwhile";
    // keyButtons is indexed by action, and the caption has to follow the new binding.
    EXPECT_EQ(game::widgets::captionOf(*window().keyButtons[KeyBindings::LeftLeg]).text, "K");

    tapKey(Key::Escape);
    EXPECT_FALSE(settings().isShowing()) << "a second Escape closes the window";
    EXPECT_FALSE(session->quitRequested()) << "and does not close the game";
    // The swapped keys outlived the closing of the window, so reopening and saving writes them to
    // the store for the restart to read.
    settings().show();
    click(names::SAVE_SETTINGS_BUTTON);
    restart();
    EXPECT_EQ(gc->keyBindings.key(KeyBindings::LeftLeg), Key::K);
    EXPECT_EQ(gc->keyBindings.key(KeyBindings::RightLeg), Key::A);
    EXPECT_EQ(gc->keyBindings.key(KeyBindings::Restart), Key::R);
}

// Each stored key is judged by itself. The refused Return and the unknown name fall back to R and
// V, while the usable H still replaces the hurdle's default.
TEST(KeyBindingsTest, StoredKeysThatCannotBeUsedKeepTheirDefaults) {
    engine::PreferenceStore store(":memory:");
    using game::KeyBindings;
    ASSERT_TRUE(store.setString(KeyBindings::storeKey(KeyBindings::Restart), "Return"));
    ASSERT_TRUE(store.setString(KeyBindings::storeKey(KeyBindings::WatchReplay), "no such key"));
    ASSERT_TRUE(store.setString(KeyBindings::storeKey(KeyBindings::Hurdle), "H"));
    KeyBindings bindings;
    bindings.load(store);
    EXPECT_EQ(bindings.key(KeyBindings::Restart), engine::Key::R);
    EXPECT_EQ(bindings.key(KeyBindings::WatchReplay), engine::Key::V);
    EXPECT_EQ(bindings.key(KeyBindings::Hurdle), engine::Key::H);
    EXPECT_EQ(store.getString("Key Binding Right leg"), "") << "a read writes nothing";
}

}  // namespace
