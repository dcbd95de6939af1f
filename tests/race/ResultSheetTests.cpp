/*
 * Checks the text a result sheet builds for its header, records and finisher lines, and which
 * bests and records a finish is credited with. Most tests call race(), which sets up a field and
 * runs one frame. The fake backend keeps the address of the record it is asked to fill, and a test
 * answers by writing through that address and running another frame, so answers have to come after
 * race(). Expected strings are compared whole, so markup, spacing and padding are all held fixed.
 */
#include <gtest/gtest.h>

#include <string>

#include "SetupFixture.h"
#include "game/race/ResultSheet.h"
#include "game/race/UserRecords.h"

namespace {

using game::RaceManager;
using game::ResultSheet;

/// The backend as the header sees it: login and lookups that the test answers.
struct FakeLookups : game::RecordLookups {
    // With a session already open the lookups start without a login; the login test turns this
    // off.
    bool session = true;
    bool loginFailed = false;
    int logins = 0;
    // Both pointers stay null until a lookup is made, then point at the caller's own record. The
    // fake does not own it, so it must still be alive when a test writes the answer.
    game::RecordInfo* worldRecord = nullptr;
    game::RecordInfo* dailyRecord = nullptr;
    int worldRecordEvent = -1;

    bool loggedIn() const override { return session; }
    bool loginError() const override { return loginFailed; }
    void clearLoginError() override { loginFailed = false; }
    void handleLogin(bool successMsg, bool failMsg) override {
        EXPECT_TRUE(successMsg);
        EXPECT_FALSE(failMsg);
        ++logins;
    }
    // Fills nothing in: the lookup stays pending until the test sets succeeded or failed on the
    // kept record.
    void GetWorldRecordInfo(int raceEvent, game::RecordInfo& info) override {
        worldRecordEvent = raceEvent;
        worldRecord = &info;
    }
    void GetDailyChallengeRecordInfo(game::RecordInfo& info) override { dailyRecord = &info; }
};

class ResultSheetTest : public race_test::SetupFixture {
  protected:
    ResultSheetTest() {
        engine::GameObject& object = scene.createObject("ResultSheet");
        sheet = &object.addComponent<ResultSheet>();
        sheet->rm = rm;
        sheet->lookups = &lookups;
        sheet->resultsText_eventHeader = &scene.createObject("Header").addComponent<engine::Text>();
        sheet->resultsText_wrAndPb = &scene.createObject("Records").addComponent<engine::Text>();
        sheet->resultsText_results = &scene.createObject("Results").addComponent<engine::Text>();
        rm->results = sheet;
        // The name and flag a personal best is printed with in the records text.
        EXPECT_TRUE(store.setString("display_name", "Ana"));
        EXPECT_TRUE(store.setInt("player_flag_number", 12));
    }

    /// A live 100 m with the user and one bot, set up and a frame run.
    std::vector<engine::GameObject*> race(int event = RaceManager::RACE_EVENT_100M) {
        auto racers = rm->setupRace(makeField(1), event, RaceManager::RACE_MODE_LIVE, true);
        scene.runFrames(1);
        return racers;
    }
    void answerWorldRecord(const std::string& name, float score, int flag,
                           const std::string& date) {
        // A fatal assertion returns from this helper only, so the calling test still runs on to
        // its own checks.
        ASSERT_NE(lookups.worldRecord, nullptr);
        lookups.worldRecord->name = name;
        lookups.worldRecord->score = score;
        lookups.worldRecord->flag = flag;
        lookups.worldRecord->date = date;
        // Set after the other fields because it marks the answer as complete; the frame that
        // follows lets the sheet pick it up.
        lookups.worldRecord->succeeded = true;
        scene.runFrames(1);
    }
    const std::string& header() const { return sheet->resultsText_eventHeader->text; }
    const std::string& records() const { return sheet->resultsText_wrAndPb->text; }
    const std::string& results() const { return sheet->resultsText_results->text; }

    ResultSheet* sheet = nullptr;
    FakeLookups lookups;
};

TEST_F(ResultSheetTest, HeaderWithNoBestAndAWorldRecord) {
    race();
    EXPECT_EQ(results(), "<mspace=.65em><u>成绩</u>") << "the heading is up before the backend";
    EXPECT_EQ(lookups.worldRecordEvent, RaceManager::RACE_EVENT_100M);
    // This is the lowest finite float, so no time can be smaller than it.
    EXPECT_EQ(rm->wr_time, -3.4028235e38f) << "nothing beats the record until it is known";
    answerWorldRecord("Bolt", 9.58f, 3, "8/16/2009");
    EXPECT_EQ(header(), "<sprite=668> 100m  <sprite=668>");
    // The date is right-aligned in 20 minus the name's length: Bolt has 4 letters, which leaves
    // 16, and the 9 characters of the date get 7 spaces in front.
    EXPECT_EQ(records(),
              "<color=#007bff><u>个人最好</u>\nNone</color>"
              "  <color=#f58700><u>\n\n世界最好</u>\n9.58   <sprite=3> Bolt "
              "       8/16/2009</color>");
    EXPECT_FLOAT_EQ(rm->wr_time, 9.58f);
    EXPECT_EQ(rm->wr_name, "Bolt");
}

TEST_F(ResultSheetTest, HeaderWithABestAndAFailedLookup) {
    // Event 1 is the 100 m. The best is stored before race() so that it is there when the header
    // is built.
    ASSERT_TRUE(game::UserRecords(store).setUserRecord(1, 10.5f, "1/5/2024"));
    race();
    ASSERT_NE(lookups.worldRecord, nullptr);
    lookups.worldRecord->failed = true;
    scene.runFrames(1);
    // The date is padded to 20 minus the name's length.
    EXPECT_EQ(records(),
              "<color=#007bff><u>个人最好</u>\n10.50   <sprite=12> Ana "
              "         1/5/2024</color>");
    // After a failed lookup the record keeps its unbeatable value, and the records text leaves out
    // the world part altogether.
    EXPECT_EQ(rm->wr_name, "NA");
    EXPECT_EQ(rm->wr_time, -3.4028235e38f);
}

TEST_F(ResultSheetTest, TheHeaderWaitsForTheLogin) {
    lookups.session = false;
    race();
    EXPECT_EQ(lookups.logins, 1);
    scene.runFrames(5);
    EXPECT_EQ(lookups.worldRecord, nullptr) << "no lookup before the login ends";
    // The session stays closed here, so it is the login error alone that ends the wait.
    lookups.loginFailed = true;
    scene.runFrames(2);
    ASSERT_NE(lookups.worldRecord, nullptr) << "a failed login still lets the lookup try";
}

TEST_F(ResultSheetTest, DailyChallengeHeader) {
    // The flag is static and must be set before race(), which then leads to the daily lookup. The
    // fixture clears it again afterwards.
    RaceManager::DAILY_CHALLENGE = true;
    race(RaceManager::RACE_EVENT_200M);
    ASSERT_NE(lookups.dailyRecord, nullptr);
    lookups.dailyRecord->name = "Mei";
    lookups.dailyRecord->score = 20.1f;
    lookups.dailyRecord->flag = 40;
    lookups.dailyRecord->succeeded = true;
    scene.runFrames(1);
    EXPECT_EQ(header(), "<sprite=668> 赛跑日: 200m dash <sprite=668>");
    EXPECT_EQ(records(),
              "<color=#00ffea><u>Daily personal best</u>\nNone</color>"
              " <color=#ff00e1><u>\n\nDaily world record</u>\n20.10   <sprite=40> "
              "Mei</color>");
    EXPECT_FLOAT_EQ(rm->dwr_time, 20.1f);
}

TEST_F(ResultSheetTest, TagsComeInTheOrderDbDrPbWr) {
    RaceManager::DAILY_CHALLENGE = true;
    // Starts false so that the finish itself has to set both the flag and its stored copy, checked
    // at the end.
    game::FirstTimeFlags::finishedFirstRace = false;
    ASSERT_TRUE(game::UserRecords(store).setUserRecord(1, 10.5f, "1/5/2024"));
    race();
    ASSERT_NE(lookups.dailyRecord, nullptr);
    lookups.dailyRecord->score = 3.4028235e38f;  // nobody has a daily record yet
    lookups.dailyRecord->succeeded = true;
    scene.runFrames(1);
    // Set by hand, as this test answers only the daily lookup. The finish of 9.9 is then under the
    // stored best of 10.5, the world record of 10.0, the daily best of 99999 and the daily record,
    // which earns all four tags.
    rm->wr_time = 10.0f;
    rm->userDPB_time = 99999.0f;

    sheet->evaluateUserFinish(9.9f);
    EXPECT_EQ(rm->playerAtt->resultTag,
              " <color=#00ffea>DB</color> <color=#ff00e1>DR</color>"
              " <color=#007bff>PB</color> <color=#f58700>WR</color>");
    EXPECT_TRUE(rm->userPB && rm->userDPB && rm->playerWR && rm->playerDWR);
    EXPECT_FLOAT_EQ(rm->userPB_time, 9.9f);
    EXPECT_FLOAT_EQ(rm->playerAtt->personalBests[1], 9.9f);
    EXPECT_EQ(stage.celebrations, 2) << "a daily best and a personal best each celebrate";
    // The key ends in the event's index, 1 for the 100 m, while the daily challenge has a key of
    // its own.
    EXPECT_EQ(store.getInt("new_ghosts_needed_1"), 1);
    EXPECT_EQ(store.getInt("new_ghosts_needed_dc"), 1);
    EXPECT_EQ(store.getInt("finishedFirstRace"), 1);
    EXPECT_TRUE(game::FirstTimeFlags::finishedFirstRace);
}

TEST_F(ResultSheetTest, ATimeOfZeroOrLessIsNeverABest) {
    race();
    rm->wr_time = 10.0f;
    // Both values are below the record of 10.0 and no personal best is stored, so a plain
    // comparison would accept them.
    for (float x : {0.0f, -1.0f}) {
        sheet->evaluateUserFinish(x);
        EXPECT_FALSE(rm->userPB);
        EXPECT_FALSE(rm->playerWR);
        EXPECT_EQ(rm->playerAtt->resultTag, "");
    }
    EXPECT_EQ(store.getInt("new_ghosts_needed_1"), 0);
}

TEST_F(ResultSheetTest, FinisherLinesPadTheTimeAndColourTheUsersPlace) {
    const auto racers = race();
    // A failed lookup settles the header before the finisher lines are added.
    lookups.worldRecord->failed = true;
    scene.runFrames(1);
    auto& user = *racers[0]->getComponent<game::PlayerAttributes>();
    auto& bot = *racers[1]->getComponent<game::PlayerAttributes>();
    user.flagNumber = 12;
    user.resultTag = " <color=#007bff>PB</color>";
    // With a flag of -1 the sprite is left out and two spaces stand in for it, so four spaces
    // follow the bot's place.
    bot.flagNumber = -1;
    bot.racerName = "Bartholomew-Fitzgerald-Jr";  // 25 characters: no padding
    // Lines are appended in call order under the heading, and the time is cut to two decimals,
    // 10.234 giving 10.23. Only the user's place is coloured. Ana's 3 letters leave 25 - 3 = 22
    // columns for the time, so 10.50 gets 17 spaces in front.
    sheet->addFinisherLine(*racers[1], 1, 10.234f);
    sheet->addFinisherLine(*racers[0], 2, 10.5f);
    EXPECT_EQ(results(),
              "<mspace=.65em><u>成绩</u>"
              "\n1    <color=" +
                  bot.resultColor +
                  ">Bartholomew-Fitzgerald-Jr</color>10.23 "
                  "\n<color=blue>2</color>  <sprite=12> <color=" +
                  user.resultColor +
                  ">Ana</color>                 10.50  <color=#007bff>PB</color>");
    EXPECT_EQ(bot.resultString, "h");
}

// The line is built from its arguments and the censor alone, so the sheet needs no scene, race
// manager or backend.
TEST(ResultSheetLineTest, NamesAreCensoredButPaddedByTheirOwnLength) {
    const engine::ProfanityCensor censor("darn\n");
    ResultSheet sheet;
    sheet.censor = &censor;
    // Flag 0 is a real flag and prints its sprite, unlike -1. The name is masked for display, and
    // its 4 letters leave 21 columns, so 9.50 gets 17 spaces in front.
    EXPECT_EQ(sheet.FinisherLine(0, "#fff", "darn", 9.5f, ""),
              "<sprite=0> <color=#fff>****</color>                 9.50 ");
    // Lengths count UTF-16 units: a CJK name of two characters pads to 23.
    EXPECT_EQ(sheet.FinisherLine(-1, "#fff", "李娜", 9.5f, ""),
              "  <color=#fff>李娜</color>                   9.50 ");
}

}  // namespace
