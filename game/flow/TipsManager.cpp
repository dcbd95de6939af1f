/*
 * Shows one tip at a time in a shared message window. A showTips method sets the text, marks its
 * first-time flag if it has one, and opens the window; closing it at the marks lets the race look
 * for another tip.
 */
#include "game/flow/TipsManager.h"

#include "engine/log/Log.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/race/FirstTimeFlags.h"
#include "game/race/RaceManager.h"

namespace game {

// Run this once and before any tip: textField is null until then, and each call adds another close
// listener.
void TipsManager::bindWindow() {
    textField = window.text;
    window.close->onClick.addListener([this] { hide(); });
}

void TipsManager::setFlag(bool& flag, const IntKey& key) {
    // The flag in memory is set even when the store refuses, so the tip counts as seen for this
    // session.
    flag = true;
    if (!writeKey(*store, key, 1)) {
        engine::log("ERROR: the tip's flag \"" + key.name + "\" was not stored");
    }
}

void TipsManager::showTips_firstRace() {
    // The window's own text, put back: another tip may have shown before the first race.
    textField->text = FIRST_RACE_TEXT;
    setFlag(FirstTimeFlags::hasFirstRace, keys::hasFirstRace);
    show();
}

void TipsManager::showTips_400m() {
    textField->text = TIP_400M;
    setFlag(FirstTimeFlags::hasFirstRace_400m, keys::hasFirstRace400m);
    show();
}

void TipsManager::showTips_hurdles() {
    textField->text = TIP_HURDLES;
    setFlag(FirstTimeFlags::hasFirstRace_hurdles, keys::hasFirstRaceHurdles);
    show();
}

void TipsManager::showTips_dailyChallenge() {
    textField->text = TIP_DAILY_CHALLENGE;
    setFlag(FirstTimeFlags::hasFirstRace_dailyChallenge, keys::hasFirstRaceDailyChallenge);
    show();
}

void TipsManager::showTips_leaderboard() {
    textField->text = TIP_LEADERBOARD;
    setFlag(gc->hasFirstLeaderboard, keys::hasFirstLeaderboard);
    show();
}

// No flag is set, so this tip can show each time it is asked for.
void TipsManager::showTips_updateApp() {
    textField->text = TIP_UPDATE_APP;
    show();
}

void TipsManager::show() {
    window.root->setActive(true);
    isShowing_ = true;
}

void TipsManager::hide() {
    window.root->setActive(false);
    // Cleared before the race is asked, because that check may open the next tip and set
    // isShowing_ again.
    isShowing_ = false;
    // Only a race at its marks is waiting for tips; elsewhere (the leaderboard's tip) the
    // race's tips would come out of place.
    if (raceManager->raceStatus == RaceVocabulary::STATUS_MARKS) {
        raceManager->checkTipsConditions();
    }
}

// The race's way in; the leaderboard and update tips are not reached through it.
void TipsManager::show(Tip tip) {
    switch (tip) {
        case Tip::FirstRace:
            showTips_firstRace();
            return;
        case Tip::DailyChallenge:
            showTips_dailyChallenge();
            return;
        case Tip::Hurdles:
            showTips_hurdles();
            return;
        case Tip::FourHundred:
            showTips_400m();
            return;
    }
}

}  // namespace game
