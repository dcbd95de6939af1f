/*
 * Checks the preference store against SQLite files on disk, a path that cannot be opened and an
 * in-memory database. The fixture gives each test its own folder and removes it afterwards. Values
 * carry a kind, and reading one as another kind gives the caller's default instead of a
 * conversion.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/log/Log.h"
#include "engine/store/PreferenceStore.h"

namespace {

using Kind = engine::PreferenceStore::Kind;

class PreferenceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep test runs that happen at the same time out of each
        // other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("prefs-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder behind under the same process id.
        std::filesystem::remove_all(folder);
        // Nothing here creates "nested", so opening the store has to make the missing folders
        // itself.
        path = (folder / "nested" / "prefs.sqlite").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    std::string path;
};

TEST_F(PreferenceStoreTest, ValuesSurviveReopeningAndKeepTheirKind) {
    {
        // The inner scope destroys this store before the second one opens the same path, so the
        // values below must come from the file.
        engine::PreferenceStore store(path);
        ASSERT_TRUE(store.isOpen());
        EXPECT_TRUE(store.setInt("hasInitialSetup", 1));
        EXPECT_TRUE(store.setFloat("Audio Volume", 0.04f));
        EXPECT_TRUE(store.setString("display_name", "Ana 7"));
        EXPECT_TRUE(store.setString("unicode", "冠军 ✓"));
        EXPECT_TRUE(store.setInt("changes kind", 5));
        // A later write under the same key replaces both value and kind: Integer 5 becomes Text.
        EXPECT_TRUE(store.setString("changes kind", "now text"));
    }
    engine::PreferenceStore store(path);
    EXPECT_EQ(store.getInt("hasInitialSetup"), 1);
    EXPECT_EQ(store.getFloat("Audio Volume"), 0.04f);
    EXPECT_EQ(store.getString("display_name"), "Ana 7");
    EXPECT_EQ(store.getString("unicode"), "冠军 ✓");
    EXPECT_EQ(store.kindOf("hasInitialSetup"), Kind::Integer);
    EXPECT_EQ(store.kindOf("Audio Volume"), Kind::Real);
    EXPECT_EQ(store.kindOf("changes kind"), Kind::Text);
    EXPECT_EQ(store.getString("changes kind"), "now text");
}

TEST_F(PreferenceStoreTest, AbsentKeysAndOtherKindsGiveTheDefault) {
    engine::PreferenceStore store(path);
    store.setInt("n", 3);
    store.setString("s", "12");
    EXPECT_EQ(store.getInt("missing", 42), 42);
    // Even an integer read as a float gives the default, 1.5 and not 3.0, and the text "12" below
    // is not parsed as a number.
    EXPECT_EQ(store.getFloat("n", 1.5f), 1.5f);
    EXPECT_EQ(store.getString("n", "fallback"), "fallback");
    EXPECT_EQ(store.getInt("s", -1), -1);
    EXPECT_FALSE(store.hasKey("N"));  // keys are case-sensitive
    EXPECT_TRUE(store.hasKey("n"));
}

TEST_F(PreferenceStoreTest, DeleteRemovesOneKeyOrAll) {
    engine::PreferenceStore store(path);
    store.setInt("a", 1);
    store.setInt("b", 2);
    EXPECT_TRUE(store.deleteKey("a"));
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_TRUE(store.hasKey("b"));
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(store.deleteKey("never there"));
    EXPECT_TRUE(store.deleteAll());
    EXPECT_FALSE(store.hasKey("b"));
}

TEST_F(PreferenceStoreTest, UnopenableFileFailsSoftly) {
    std::filesystem::create_directories(folder);
    // A folder where the file should be: SQLite cannot open it.
    const std::string blocked = (folder / "is-a-folder").string();
    std::filesystem::create_directories(blocked);
    engine::Log::setEcho(false);
    engine::PreferenceStore store(blocked);
    EXPECT_FALSE(store.isOpen());
    // With no open database, writes report false and reads fall back to the default, without
    // throwing.
    EXPECT_FALSE(store.setInt("a", 1));
    engine::Log::setEcho(true);
    EXPECT_EQ(store.getInt("a", 9), 9);
    EXPECT_FALSE(store.hasKey("a"));
}

TEST(PreferenceStoreMemoryTest, InMemoryStoreWorks) {
    engine::PreferenceStore store(":memory:");
    ASSERT_TRUE(store.isOpen());
    // The lowest int is written as a subtraction because 2147483648 does not fit an int before the
    // minus sign applies.
    store.setInt("x", -2147483647 - 1);
    EXPECT_EQ(store.getInt("x"), -2147483647 - 1);
}

}  // namespace
