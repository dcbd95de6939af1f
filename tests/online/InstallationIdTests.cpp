/*
 * Runs game::InstallationId::loadOrCreate on real files in a scratch directory. One test creates
 * an id, loads it again from the same path and draws a second one elsewhere; the other hands it
 * damaged files and checks that they are refused and untouched. The fixture empties the directory
 * before and after a test.
 */
#include "game/online/InstallationId.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

class InstallationIdTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Test name and process id keep runs side by side out of one another's files.
        dir = fs::temp_directory_path() /
              ("sprintline-id-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(getpid()));
        // Leftovers from a killed run would turn the first start into a later one.
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_F(InstallationIdTest, TheFirstStartMakesA128BitIdThatLaterStartsKeep) {
    const fs::path file = dir / "data" / "installation-id";
    const auto first = game::InstallationId::loadOrCreate(file);
    ASSERT_TRUE(first.ok()) << first.reason();
    // 128 bits at four bits per hex digit make 32 characters.
    EXPECT_EQ(first->size(), 32u);
    EXPECT_EQ(first->find_first_not_of("0123456789abcdef"), std::string::npos);
    const auto again = game::InstallationId::loadOrCreate(file);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, *first);
    EXPECT_FALSE(fs::exists(dir / "data" / "installation-id.new")) << "no partial file is left";
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    const auto other = game::InstallationId::loadOrCreate(dir / "other" / "installation-id");
    ASSERT_TRUE(other.ok());
    EXPECT_NE(*other, *first) << "every installation draws its own";
}

TEST_F(InstallationIdTest, ADamagedIdIsRefusedAndLeftAsItIs) {
    fs::create_directories(dir);
    const fs::path file = dir / "installation-id";
    // Empty, too short, 32 characters with a non-hex last one, and upper-case hex.
    for (const std::string damaged :
         {"", "0123", "0123456789abcdef0123456789abcdeX", "0123456789ABCDEF0123456789ABCDEF"}) {
        std::ofstream(file, std::ios::trunc) << damaged;
        const auto id = game::InstallationId::loadOrCreate(file);
        EXPECT_FALSE(id.ok()) << damaged;
        EXPECT_NE(id.reason().find(file.string()), std::string::npos) << id.reason();
        std::ifstream in(file);
        const std::string kept((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(kept, damaged);
    }
}

}  // namespace
