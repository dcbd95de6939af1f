/*
 * Runs one set of storage checks against a SQLite database in a file and one in memory, calling
 * the storage's methods directly. Each test gets its own temporary directory and a newly opened
 * storage from the Opener it is run with, and most begin by creating accounts through account().
 * Later calls use the numeric key of the returned account, while the public id serves for lookups
 * from outside.
 */
#include "backend/server/SqliteStorage.h"

#include <filesystem>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace backend {
namespace {

/// The storage contract the service relies on, run against each way of opening a database.
/// A second implementation of Storage joins by adding its opener to the list at the bottom.
struct Opener {
    // Becomes part of the test's name, so it must be unique in the list and hold only letters,
    // digits and underscores.
    const char* name;
    std::function<std::unique_ptr<Storage>(const std::filesystem::path& dir)> open;
};

class SqliteStorageTests : public ::testing::TestWithParam<Opener> {
  protected:
    // mkdtemp writes the final name over the X's in place, which is why pattern is a mutable
    // string and is copied to dir_ only afterwards. A failed ASSERT here makes GoogleTest skip the
    // test body.
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sprintline-storage-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        storage_ = GetParam().open(dir_);
        ASSERT_NE(storage_, nullptr);
    }
    // The storage is closed first, so that its database file is no longer in use when the
    // directory goes.
    void TearDown() override {
        storage_.reset();
        std::filesystem::remove_all(dir_);
    }
    // Logs in with creation allowed and the public id "ID-" plus the custom id. On failure the
    // test is marked failed and an empty Account is returned, so the caller runs on.
    Account account(const std::string& customId) {
        auto result = storage_->loginAccount(customId, true, "ID-" + customId);
        EXPECT_TRUE(result.ok() && result.value().has_value());
        return result.ok() && result.value() ? *result.value() : Account{};
    }

    std::filesystem::path dir_;
    std::unique_ptr<Storage> storage_;
};

TEST_P(SqliteStorageTests, AccountsAreFoundByCustomIdPublicIdAndKey) {
    const Account a = account("device-a");
    EXPECT_EQ(a.id, "ID-device-a");
    EXPECT_EQ(storage_->loginAccount("device-a", true, "OTHER").value()->key, a.key)
        << "a second login must not create a second account";
    // With creation off, an unknown custom id is a success holding no account, not an error.
    EXPECT_FALSE(storage_->loginAccount("device-b", false, "ID-b").value().has_value());
    EXPECT_FALSE(storage_->accountById("ID-b").value().has_value());

    ASSERT_TRUE(storage_->setDisplayName(a.key, "Ann").ok());
    EXPECT_EQ(storage_->accountById("ID-device-a").value()->displayName, "Ann");
    // The answer lines up with the keys asked for: a repeated key is answered twice, and an
    // unknown one leaves an account with key 0 in its place.
    const std::vector<Account> found = storage_->accountsByKey({a.key, 424242, a.key}).value();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].displayName, "Ann");
    EXPECT_EQ(found[1].key, 0);
    EXPECT_EQ(found[2].id, a.id);
}

TEST_P(SqliteStorageTests, SessionsAreFoundByHashAndPurgedAfterExpiry) {
    const Account a = account("device-a");
    // The purge time of 200 lies between the two expiry times, so exactly the first session has to
    // go.
    ASSERT_TRUE(storage_->saveSession("hash-old", {a.key, 100}).ok());
    ASSERT_TRUE(storage_->saveSession("hash-new", {a.key, 300}).ok());
    EXPECT_EQ(storage_->findSession("hash-old").value()->expiresAt, 100);
    EXPECT_FALSE(storage_->findSession("hash-none").value().has_value());
    ASSERT_TRUE(storage_->purgeSessions(200).ok());
    EXPECT_FALSE(storage_->findSession("hash-old").value().has_value());
    EXPECT_EQ(storage_->findSession("hash-new").value()->account, a.key);
}

TEST_P(SqliteStorageTests, DataWritesReplaceOnlyTheirKeysAndTakeAnyText) {
    const Account a = account("device-a"), b = account("device-b");
    // Quotes and SQL in values and keys are data: every statement binds its parameters.
    const std::string tricky = "x'); DROP TABLE player_data; --\"";
    ASSERT_TRUE(storage_->writePlayerData(a.key, {{"k1", "1"}, {"k2", "2"}}).ok());
    ASSERT_TRUE(storage_->writePlayerData(a.key, {{"k2", tricky}, {tricky, "3"}}).ok());
    ASSERT_TRUE(storage_->writePlayerData(b.key, {{"k1", "b"}}).ok());
    EXPECT_EQ(storage_->readPlayerData(a.key, std::nullopt).value(),
              (StringMap{{"k1", "1"}, {"k2", tricky}, {tricky, "3"}}));
    // A list of keys narrows the read, and a key that is not stored is left out of the map instead
    // of failing the read.
    EXPECT_EQ(storage_->readPlayerData(a.key, std::vector<std::string>{"k2", "absent"}).value(),
              (StringMap{{"k2", tricky}}));
    EXPECT_EQ(storage_->readPlayerData(b.key, std::nullopt).value(), (StringMap{{"k1", "b"}}));

    ASSERT_TRUE(storage_->setTitleData("Most Recent Version", "2.12").ok());
    ASSERT_TRUE(storage_->setTitleData("Most Recent Version", "2.13").ok());
    ASSERT_TRUE(storage_->setTitleData(tricky, "x").ok());
    ASSERT_TRUE(storage_->deleteTitleData(tricky).ok());
    EXPECT_EQ(storage_->titleData().value(), (StringMap{{"Most Recent Version", "2.13"}}));
}

TEST_P(SqliteStorageTests, StatisticsRoundTripAndSeedsContinueTheSequence) {
    const Account a = account("device-a");
    ASSERT_TRUE(
        storage_->saveStatistics({{"100m", a.key, -105000, 5}, {"200m", a.key, -1, 6}}).ok());
    ASSERT_TRUE(storage_->saveStatistics({{"100m", a.key, -100000, 9}}).ok());
    // The value tells whether a row was there to delete; deleting again still succeeds, with
    // false.
    EXPECT_TRUE(storage_->deleteStatistic(a.key, "200m").value());
    EXPECT_FALSE(storage_->deleteStatistic(a.key, "200m").value());

    ASSERT_TRUE(
        storage_
            ->seedBoard("100m", {{"seed-1", "S1", "One", -90000}, {"seed-2", "S2", "Two", -90000}})
            .ok());
    const std::vector<StatisticRow> rows = storage_->loadStatistics().value();
    ASSERT_EQ(rows.size(), 3u);
    std::map<std::string, StatisticRow> byId;
    for (const StatisticRow& row : rows) {
        // Rows name their account by key, so each is looked up by public id, and the checks do not
        // depend on the order of loading.
        byId[storage_->accountsByKey({row.account}).value()[0].id] = row;
    }
    EXPECT_EQ(byId["ID-device-a"].value, -100000);
    EXPECT_EQ(byId["ID-device-a"].seq, 9);
    // The highest stored number is 9, so the seeds take 10 and 11 in the order given, although
    // their values are equal.
    EXPECT_EQ(byId["S1"].seq, 10);
    EXPECT_EQ(byId["S2"].seq, 11);
    EXPECT_EQ(storage_->accountById("S2").value()->displayName, "Two");
    // A seed that collides with an existing custom id changes nothing.
    EXPECT_FALSE(
        storage_->seedBoard("200m", {{"seed-3", "S3", "Three", 1}, {"seed-1", "S4", "Again", 1}})
            .ok());
    // The first seed of the refused call was valid by itself. Still three rows and no S3 show that
    // it was undone together with the colliding one.
    EXPECT_EQ(storage_->loadStatistics().value().size(), 3u);
    EXPECT_FALSE(storage_->accountById("S3").value().has_value());
}

const auto quiet = [](std::string_view) {};

INSTANTIATE_TEST_SUITE_P(
    Databases, SqliteStorageTests,
    ::testing::Values(Opener{"File",
                             [](const std::filesystem::path& dir) -> std::unique_ptr<Storage> {
                                 // A failed open becomes a null pointer, which the ASSERT_NE in
                                 // SetUp reports.
                                 auto s = SqliteStorage::open((dir / "s.db").string(), quiet);
                                 return s ? std::move(s.value()) : nullptr;
                             }},
                      Opener{"Memory",
                             [](const std::filesystem::path&) -> std::unique_ptr<Storage> {
                                 auto s = SqliteStorage::open(":memory:", quiet);
                                 return s ? std::move(s.value()) : nullptr;
                             }}),
    [](const ::testing::TestParamInfo<Opener>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace backend
