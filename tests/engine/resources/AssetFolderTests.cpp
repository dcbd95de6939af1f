/*
 * Checks the order in which possible asset folders are listed and searched, and what a failed
 * search reports. The fixture gives each test its own directory tree, and its path helpers name
 * the four places that assetCandidates derives from a program folder and a data folder. Tests
 * create some of those places on disk, pass the candidates to searchAssets, and compare the found
 * path and the list of places tried. The last test does without the fixture and runs locateAssets
 * on the real build.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/resources/AssetFolder.h"

namespace {

namespace fs = std::filesystem;

/// A prefix as a package lays it out (`games/`, `share/sprintline/`) plus a separate data folder,
/// in a temporary folder of its own.
class AssetFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep runs that overlap out of each other's folder, and
        // remove_all clears anything left under the same name.
        base = fs::temp_directory_path() /
               ("asset-folder-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        fs::create_directories(programs());
        fs::create_directories(base / "data");
    }
    void TearDown() override { fs::remove_all(base); }

    // These helpers only compute paths; a place exists on disk once a test creates it.
    fs::path programs() const { return base / "prefix" / "games"; }
    fs::path besideProgram() const { return programs() / "assets"; }
    fs::path oneUp() const { return base / "prefix" / "assets"; }
    fs::path installed() const { return base / "prefix" / "share" / "sprintline" / "assets"; }
    fs::path fromVariable() const { return base / "data" / "assets"; }

    fs::path base;
};

TEST_F(AssetFolderTest, TheProgramsFolderComesFirstThenTheBuildFolderThenThePrefixThenTheVariable) {
    EXPECT_EQ(engine::assetCandidates(programs(), (base / "data").string()),
              (std::vector<fs::path>{besideProgram(), oneUp(), installed(), fromVariable()}));

    struct Case {
        std::vector<fs::path> present;
        fs::path expected;
    };
    // Each row drops the highest-ranked place of the row before, so each place wins once while
    // every lower-ranked one is still present.
    const std::vector<Case> cases{
        {{besideProgram(), oneUp(), installed(), fromVariable()}, besideProgram()},
        {{oneUp(), installed(), fromVariable()}, oneUp()},
        {{installed(), fromVariable()}, installed()},
        {{fromVariable()}, fromVariable()},
    };
    for (const Case& c : cases) {
        // Folders from the previous row must go first, or a higher-ranked leftover would win this
        // one.
        fs::remove_all(base / "prefix");
        fs::remove_all(base / "data");
        fs::create_directories(programs());
        for (const fs::path& folder : c.present) {
            fs::create_directories(folder);
        }
        const engine::AssetSearch search =
            engine::searchAssets(engine::assetCandidates(programs(), (base / "data").string()));
        EXPECT_TRUE(search.ok()) << c.expected;
        EXPECT_EQ(search.found, c.expected);
        EXPECT_EQ(search.tried.back(), c.expected);  // the search stops at the first that holds
    }
}

TEST_F(AssetFolderTest, WhenNoPlaceHoldsTheAssetsTheErrorNamesEveryPlaceTried) {
    // A file named "assets" is not an assets folder.
    std::ofstream(besideProgram()) << "not a folder";
    const engine::AssetSearch search =
        engine::searchAssets(engine::assetCandidates(programs(), (base / "data").string()));
    EXPECT_FALSE(search.ok());
    EXPECT_TRUE(search.found.empty());
    // A failed search has tried all four candidates, where a successful one stops early.
    ASSERT_EQ(search.tried.size(), 4u);
    const std::string error = search.error();
    for (const fs::path& place : search.tried) {
        EXPECT_NE(error.find(place.string()), std::string::npos) << error;
    }
    EXPECT_NE(error.find(engine::kDataDirVariable), std::string::npos) << error;
}

TEST_F(AssetFolderTest, AnUnknownProgramFolderOrAnUnsetVariableAddsNoPlace) {
    // An empty program folder drops the three places derived from it; an empty data folder drops
    // the fourth.
    EXPECT_EQ(engine::assetCandidates({}, (base / "data").string()),
              std::vector<fs::path>{fromVariable()});
    EXPECT_EQ(engine::assetCandidates(programs(), ""),
              (std::vector<fs::path>{besideProgram(), oneUp(), installed()}));
    EXPECT_TRUE(engine::assetCandidates({}, "").empty());
    EXPECT_FALSE(engine::searchAssets({}).ok());
}

TEST(AssetFolderInBuild, ABuiltProgramFindsTheTreesAssetsWithNoSetting) {
    const engine::AssetSearch search = engine::locateAssets();
    ASSERT_TRUE(search.ok()) << search.error();
    EXPECT_TRUE(fs::is_regular_file(search.found / "txt_censored_words.txt")) << search.found;
}

}  // namespace
