/*
 * Records headless races as ghost files and checks the way back: a race is run, its racers' ghost
 * texts are written to a folder, read again and entered as the field of a second race. The two
 * races are then compared through byCrossing, which puts both fields in the same order so that
 * places can be matched by index. The other tests feed in broken, surplus or oversized ghosts and
 * hostile racer ids, and check what is refused and how the files are named. The fixture gives each
 * test a folder path of its own and removes it before and after.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "game/core/GhostText.h"
#include "game/core/NumberForms.h"
#include "game/flow/GhostFiles.h"
#include "game/flow/HeadlessRace.h"

namespace {

namespace fs = std::filesystem;
using game::HeadlessRaceResult;
using game::HeadlessRacerResult;
using game::HeadlessRaceSettings;

/// Finishers in crossing order; racers crossing in the same tick by name.
std::vector<HeadlessRacerResult> byCrossing(const HeadlessRaceResult& result) {
    std::vector<HeadlessRacerResult> finishers;
    // A negative crossingTime drops a racer from the list, while a crossing at 0 would still
    // count.
    std::copy_if(result.racers.begin(), result.racers.end(), std::back_inserter(finishers),
                 [](const HeadlessRacerResult& r) { return r.crossingTime >= 0.0f; });
    std::sort(finishers.begin(), finishers.end(), [](const auto& a, const auto& b) {
        // std::sort does not keep the order of equal elements, so the name settles ties; otherwise
        // two racers crossing in one tick could swap places between the two races.
        return std::tie(a.crossingTime, a.name) < std::tie(b.crossingTime, b.name);
    });
    return finishers;
}

class GhostFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test name and process id keep tests that run at the same time in separate folders.
        // SetUp removes the folder but does not create it, so a test that opens files in it
        // directly must create it first.
        dir = fs::temp_directory_path() /
              ("ghost_files_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(GhostFileTest, ARaceRacedAgainByItsGhostsFinishesAsItDid) {
    HeadlessRaceSettings recorded;
    recorded.bots = 4;
    recorded.botDifficulty = 1.0f;
    recorded.seed = 5;
    const HeadlessRaceResult first = game::runHeadlessRace(recorded);
    const auto files = game::writeGhostFiles(dir / "ghosts", first);
    ASSERT_TRUE(files) << files.reason();
    // Four bots and the player make five ghosts.
    ASSERT_EQ(files->size(), 5U);

    HeadlessRaceSettings rerun;
    // With neither player nor bots, whoever finishes the second race is a ghost from the files.
    rerun.withPlayer = false;
    rerun.bots = 0;
    for (const fs::path& path : *files) {
        const auto text = game::readGhostFile(path);
        ASSERT_TRUE(text) << text.reason();
        rerun.ghostTexts.push_back(*text);
    }
    const HeadlessRaceResult second = game::runHeadlessRace(rerun);
    EXPECT_TRUE(second.refusedGhosts.empty());

    const auto before = byCrossing(first);
    const auto after = byCrossing(second);
    // The loop below indexes both lists by place, so a ghost that failed to finish has to stop the
    // test here.
    ASSERT_EQ(after.size(), before.size());
    float largestGap = 0.0f;
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].name, before[i].name) << "place " << i + 1;
        EXPECT_EQ(after[i].kind, "Ghost");
        // The shown time must match exactly as printed, but the replayed crossing may drift by up
        // to 0.05 s, which is three frames at 60 a second. A drift that swaps two racers still
        // fails on the name.
        EXPECT_EQ(game::formatReal(after[i].time), game::formatReal(before[i].time))
            << "a ghost shows its recorded time";
        const float gap = std::abs(after[i].crossingTime - before[i].crossingTime);
        EXPECT_LE(gap, 0.05f) << before[i].name;
        largestGap = std::max(largestGap, gap);
    }
    RecordProperty("largest_gap_seconds", std::to_string(largestGap));
}

TEST_F(GhostFileTest, UnreadableGhostsAreSkippedAndReported) {
    HeadlessRaceSettings one;
    one.bots = 0;
    const HeadlessRaceResult source = game::runHeadlessRace(one);
    const std::string good = source.racers.at(0).ghostText;
    ASSERT_FALSE(good.empty());

    HeadlessRaceSettings settings;
    settings.withPlayer = false;
    settings.bots = 0;
    // The first three texts and the fifth cannot be used; the fourth is good. The loop adds
    // MAX_GHOSTS more good ones, which makes one good ghost too many, so the refusals are four bad
    // texts plus that last one.
    settings.ghostTexts = {"", "no separator", "x:y&not a length:0", good,
                           std::string(game::kMaxGhostTextLength + 1, ',')};
    for (int i = 0; i < HeadlessRaceSettings::MAX_GHOSTS; ++i) {
        settings.ghostTexts.push_back(good);
    }
    const HeadlessRaceResult result = game::runHeadlessRace(settings);
    EXPECT_EQ(result.racerCount, HeadlessRaceSettings::MAX_GHOSTS);
    ASSERT_EQ(result.refusedGhosts.size(), 5U);
    EXPECT_TRUE(result.refusedGhosts[0].starts_with("ghost 1: "));
    // Refusals are numbered from 1 by position in ghostTexts, not by refusal: the good fourth text
    // is passed over, so the fourth refusal names ghost 5.
    EXPECT_TRUE(result.refusedGhosts[3].starts_with("ghost 5: "));
    EXPECT_NE(result.refusedGhosts[4].find("more than 7"), std::string::npos);
}

TEST_F(GhostFileTest, FileNamesStayInTheirFolder) {
    struct Case {
        const char* id;
        const char* file;
    };
    // Each dot, slash, backslash, colon or space turns into one underscore, so the six characters
    // of "../../" give six underscores. An id with no usable character, such as "..", falls back
    // to the stem "racer".
    for (const Case& c : {
             Case{"Ana_Bo_123456789", "Ana_Bo_123456789.ghost"},
             Case{"../../etc/passwd", "______etc_passwd.ghost"},
             Case{"..", "racer.ghost"},
             Case{"", "racer.ghost"},
             Case{"a/b\\c:d e", "a_b_c_d_e.ghost"},
         }) {
        EXPECT_EQ(game::ghostFileName(c.id), c.file) << c.id;
    }
    EXPECT_EQ(game::ghostFileName(std::string(500, 'x')).size(),
              game::kMaxGhostFileStem + game::kGhostFileExtension.size());

    // Two racers whose ids give the same file name must not overwrite each other: the second gets
    // "_2" before the extension. The folder does not exist yet at this point, so writeGhostFiles
    // has to make it.
    HeadlessRaceResult twins;
    twins.racers = {HeadlessRacerResult{}, HeadlessRacerResult{}};
    for (auto& racer : twins.racers) {
        racer.id = "../same";
        racer.ghostText = "text";
    }
    const auto files = game::writeGhostFiles(dir, twins);
    ASSERT_TRUE(files);
    ASSERT_EQ(files->size(), 2U);
    EXPECT_EQ((*files)[0], dir / "___same.ghost");
    EXPECT_EQ((*files)[1], dir / "___same_2.ghost");
}

TEST_F(GhostFileTest, OversizedAndMissingFilesAreRefused) {
    fs::create_directories(dir);
    {
        // The inner block closes the stream, so the whole text is on disk before it is read back.
        std::ofstream big(dir / "big.ghost", std::ios::binary);
        big << std::string(game::kMaxGhostTextLength + 1, ',');
    }
    {
        std::ofstream edge(dir / "edge.ghost", std::ios::binary);
        // Exactly kMaxGhostTextLength characters is still accepted; one more is refused. The
        // content is commas alone, so what this read checks is the size and not the ghost's form.
        edge << std::string(game::kMaxGhostTextLength, ',');
    }
    EXPECT_FALSE(game::readGhostFile(dir / "big.ghost"));
    EXPECT_FALSE(game::readGhostFile(dir / "absent.ghost"));
    EXPECT_FALSE(game::readGhostFile(dir));
    const auto edge = game::readGhostFile(dir / "edge.ghost");
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->size(), game::kMaxGhostTextLength);
}

}  // namespace
