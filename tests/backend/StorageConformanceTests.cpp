/*
 * Holds each storage implementation to the same behaviour for logins, sessions, player and title
 * data, statistics and seeds. Changes go in as Write values through commit(), which takes a group
 * and gives one result per write; one(), account() and submit() wrap it for a single write, and
 * the read methods then show what was stored. Seeding a board is the exception and has a call of
 * its own. Each test runs on a storage opened just for it, so row counts and sequence numbers
 * depend on that test alone.
 */
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "backend/server/SqliteStorage.h"
#include "tests/backend/StorageOpeners.h"

namespace backend::test {
namespace {

/// The storage contract the service relies on, run against every implementation and way of
/// opening a database (the list is in StorageOpeners.cpp).
class StorageConformanceTests : public ::testing::TestWithParam<StorageOpener> {
  protected:
    // The directory is made for every opener, also for those that ignore it. An opener that
    // returns null ends the set-up here, and GoogleTest then skips the test body.
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sprintline-storage-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        storage_ = GetParam().open(dir_);
        ASSERT_NE(storage_, nullptr);
    }
    // Closing the storage has to come before removing the directory that may hold its file.
    void TearDown() override {
        storage_.reset();
        std::filesystem::remove_all(dir_);
    }

    // Commits a group of one and hands back its only result, error or not, for the caller to
    // judge. at() throws if commit() returned nothing, where an index would read past the end.
    Result<WriteResult> one(Write write) {
        std::vector<Result<WriteResult>> results = storage_->commit({std::move(write)});
        EXPECT_EQ(results.size(), 1u);
        return std::move(results.at(0));
    }
    // A login also saves a session, so each call leaves one under "hash-" plus the custom id,
    // expiring at expiresAt; the session tests count on it.
    Account account(const std::string& customId, std::int64_t expiresAt = 1000) {
        auto result =
            one(LoginWrite{customId, true, "ID-" + customId, "hash-" + customId, expiresAt});
        EXPECT_TRUE(result.ok() && result.value().account.has_value());
        return result.ok() && result.value().account ? *result.value().account : Account{};
    }
    // Returns the rows as stored after the write, one for each statistic named, whether or not the
    // update changed them.
    std::vector<StatisticRow> submit(AccountKey account, std::vector<StatisticUpdate> updates) {
        auto result = one(StatisticsWrite{account, std::move(updates)});
        EXPECT_TRUE(result.ok());
        return result.ok() ? result.value().rows : std::vector<StatisticRow>{};
    }
    // One board keyed by public id, so that tests can name the rows without knowing account keys
    // or the loading order.
    std::map<std::string, StatisticRow> storedRows(const std::string& statistic) {
        std::map<std::string, StatisticRow> rows;
        // Kept in a variable because a range-for over value() of a temporary could leave the loop
        // reading destroyed rows.
        const auto loaded = storage_->loadStatistics();
        for (const StatisticRow& row : loaded.value()) {
            if (row.statistic == statistic) {
                rows[storage_->accountsByKey({row.account}).value()[0].id] = row;
            }
        }
        return rows;
    }

    std::filesystem::path dir_;
    std::unique_ptr<Storage> storage_;
};

TEST_P(StorageConformanceTests, LoginFindsOrCreatesTheAccountAndSavesTheSession) {
    const Account a = account("device-a", 500);
    EXPECT_EQ(a.id, "ID-device-a");
    EXPECT_EQ(a.displayName, "");
    // The new public id is ignored for a known custom id, but the new session is saved, as the
    // lookup of "hash-again" below shows.
    auto again = one(LoginWrite{"device-a", true, "OTHER", "hash-again", 600});
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value().account->key, a.key) << "a second login must not make an account";
    EXPECT_EQ(again.value().account->id, "ID-device-a");
    // With creation off, an unknown custom id gives a successful result without an account, and
    // the session that came with it must not be stored either.
    auto absent = one(LoginWrite{"device-b", false, "ID-b", "hash-b", 600});
    ASSERT_TRUE(absent.ok());
    EXPECT_FALSE(absent.value().account.has_value());
    EXPECT_FALSE(storage_->findSession("hash-b").value().has_value())
        << "no session without an account";
    EXPECT_FALSE(storage_->accountById("ID-b").value().has_value());

    EXPECT_EQ(storage_->findSession("hash-device-a").value()->expiresAt, 500);
    EXPECT_EQ(storage_->findSession("hash-again").value()->account, a.key);
    ASSERT_TRUE(one(DisplayNameWrite{a.key, "Ann"}).ok());
    EXPECT_EQ(storage_->accountById("ID-device-a").value()->displayName, "Ann");
    // Results keep the order and the repeats of the keys asked for; the unknown key gives an
    // account whose key is 0.
    const std::vector<Account> found = storage_->accountsByKey({a.key, 424242, a.key}).value();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].displayName, "Ann");
    EXPECT_EQ(found[1].key, 0);
    EXPECT_EQ(found[2].id, a.id);
    // Three logins have run by now, and only the first may have added an account.
    const std::vector<Account> all = storage_->loadAccounts().value();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].displayName, "Ann");
}

TEST_P(StorageConformanceTests, SessionsLoadWhileLiveAndArePurgedAfterExpiry) {
    const Account a = account("device-a", 100);
    // The same account now has two sessions, expiring at 100 and 300, and 200 is used as the
    // present for both loading and purging.
    ASSERT_TRUE(one(LoginWrite{"device-a", true, "x", "hash-new", 300}).ok());
    EXPECT_FALSE(storage_->findSession("hash-none").value().has_value());
    const auto live = storage_->loadSessions(200).value();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].first, "hash-new");
    EXPECT_EQ(live[0].second.account, a.key);
    // Loading only leaves out the expired session; it is this write that removes it from the
    // storage.
    ASSERT_TRUE(one(SessionPurgeWrite{200}).ok());
    EXPECT_FALSE(storage_->findSession("hash-device-a").value().has_value());
    EXPECT_EQ(storage_->findSession("hash-new").value()->expiresAt, 300);
}

TEST_P(StorageConformanceTests, DataWritesReplaceOnlyTheirKeysAndTakeAnyText) {
    const Account a = account("device-a"), b = account("device-b");
    // Quotes and SQL in values and keys are data: every statement binds its parameters.
    const std::string tricky = "x'); DROP TABLE player_data; --\"";
    // The quota is std::nullopt, so these writes are not limited in keys or bytes.
    ASSERT_TRUE(one(PlayerDataWrite{a.key, {{"k1", "1"}, {"k2", "2"}}, std::nullopt}).ok());
    ASSERT_TRUE(one(PlayerDataWrite{a.key, {{"k2", tricky}, {tricky, "3"}}, std::nullopt}).ok());
    ASSERT_TRUE(one(PlayerDataWrite{b.key, {{"k1", "b"}}, std::nullopt}).ok());
    EXPECT_EQ(storage_->readPlayerData(a.key, std::nullopt).value(),
              (StringMap{{"k1", "1"}, {"k2", tricky}, {tricky, "3"}}));
    // Asking for an absent key is no error; the key is simply missing from the result.
    EXPECT_EQ(storage_->readPlayerData(a.key, std::vector<std::string>{"k2", "absent"}).value(),
              (StringMap{{"k2", tricky}}));
    EXPECT_EQ(storage_->readPlayerData(b.key, std::nullopt).value(), (StringMap{{"k1", "b"}}));

    ASSERT_TRUE(one(TitleDataWrite{"Most Recent Version", "2.12"}).ok());
    ASSERT_TRUE(one(TitleDataWrite{"Most Recent Version", "2.13"}).ok());
    ASSERT_TRUE(one(TitleDataWrite{tricky, "x"}).ok());
    // A title write without a value deletes the key, and the other title entry must survive it.
    ASSERT_TRUE(one(TitleDataWrite{tricky, std::nullopt}).ok());
    EXPECT_EQ(storage_->titleData().value(), (StringMap{{"Most Recent Version", "2.13"}}));
}

TEST_P(StorageConformanceTests, AQuotaRefusesTheWriteThatPassesItAndOnlyThatOne) {
    const Account a = account("device-a");
    // At most 3 keys and 40 bytes, where both keys and values count towards the bytes.
    const DataQuota quota{3, 40};
    // "k1"+"0123456789" is 12 bytes; three such keys are 36.
    ASSERT_TRUE(
        one(PlayerDataWrite{a.key, {{"k1", "0123456789"}, {"k2", "0123456789"}}, quota}).ok());
    // Each write is judged on what the player would have after it. The first would come to 24 + 12
    // + 3 = 39 bytes, so only its fourth key refuses it. The second replaces k1 and stays at two
    // keys, so only its size does: 32 + 12 = 44 bytes. The third passes because the two refused
    // writes left nothing behind.
    std::vector<Write> group = {
        PlayerDataWrite{a.key, {{"k3", "0123456789"}, {"k4", "x"}}, quota},  // 4 keys
        PlayerDataWrite{a.key, {{"k1", std::string(30, 'y')}}, quota},       // 54 bytes
        PlayerDataWrite{a.key, {{"k3", "0123456789"}}, quota},               // 36 bytes, 3 keys
        PlayerDataWrite{a.key, {{"k4", "operator"}}, std::nullopt},          // no quota
    };
    const auto results = storage_->commit(group);
    ASSERT_EQ(results.size(), 4u);
    for (int refused : {0, 1}) {
        ASSERT_FALSE(results[refused].ok());
        // A refusal for quota carries its own status and code, so it can be told from other
        // storage errors.
        EXPECT_EQ(results[refused].error().status, 413);
        EXPECT_EQ(results[refused].error().code, errc::kQuotaExceeded);
    }
    EXPECT_TRUE(results[2].ok());
    EXPECT_TRUE(results[3].ok());
    EXPECT_EQ(
        storage_->readPlayerData(a.key, std::nullopt).value(),
        (StringMap{
            {"k1", "0123456789"}, {"k2", "0123456789"}, {"k3", "0123456789"}, {"k4", "operator"}}));
    // The operator's key counts against the player's next write.
    EXPECT_FALSE(one(PlayerDataWrite{a.key, {{"k1", "shorter"}}, quota}).ok())
        << "four keys are over a three-key quota";
    // The same write passes under a wider quota: the four keys then hold 9 + 12 + 12 + 10 = 43
    // bytes.
    EXPECT_TRUE(one(PlayerDataWrite{a.key, {{"k1", "shorter"}}, DataQuota{4, 100}}).ok());
}

TEST_P(StorageConformanceTests, StatisticsKeepTheBestValueWithSequenceNumbersInOrder) {
    const Account a = account("device-a"), b = account("device-b");
    // Higher is better, also among negative values: -100000 beats -105000.
    const auto first = submit(a.key, {{"100m", -105000}, {"200m", -1}});
    ASSERT_EQ(first.size(), 2u);
    const auto worse = submit(a.key, {{"100m", -110000}});
    ASSERT_EQ(worse.size(), 1u);
    EXPECT_EQ(worse[0].value, -105000) << "the stored row comes back when it did not change";
    EXPECT_EQ(worse[0].seq, first[0].seq);
    // A tie from another account takes a later number than the value it equals, which records who
    // was there first.
    const auto tie = submit(b.key, {{"100m", -105000}});
    EXPECT_GT(tie[0].seq, first[0].seq);
    // Three updates of one statistic in a single write fold into one row. The last, -95000, must
    // not replace the better -90000 before it.
    const auto better = submit(a.key, {{"100m", -100000}, {"100m", -90000}, {"100m", -95000}});
    ASSERT_EQ(better.size(), 1u);
    EXPECT_EQ(better[0].value, -90000) << "the best of one call counts";
    // A raised best takes a new number, so it now comes after b's row, although a was first on the
    // board.
    EXPECT_GT(better[0].seq, tie[0].seq);

    const auto rows = storedRows("100m");
    EXPECT_EQ(rows.at("ID-device-a").value, -90000);
    EXPECT_EQ(rows.at("ID-device-a").seq, better[0].seq);
    EXPECT_EQ(rows.at("ID-device-b").seq, tie[0].seq);

    // The deleted row itself is returned, here with value -1. A second delete succeeds with no
    // rows.
    auto deleted = one(StatisticDeleteWrite{a.key, "200m"});
    ASSERT_TRUE(deleted.ok());
    ASSERT_EQ(deleted.value().rows.size(), 1u);
    EXPECT_EQ(deleted.value().rows[0].value, -1);
    EXPECT_TRUE(one(StatisticDeleteWrite{a.key, "200m"}).value().rows.empty());
    // With the old best of -1 gone, the -5 submitted below must be accepted, though it would have
    // lost against it.
    EXPECT_TRUE(storedRows("200m").empty());
    // After a deletion any value goes on again.
    EXPECT_EQ(submit(a.key, {{"200m", -5}})[0].value, -5);
}

// Data kept with a statistic's best is written only by the write that raises it: a first
// value and a better one keep theirs, a worse one and a tie leave the best's in place.
TEST_P(StorageConformanceTests, DataKeptWithABestIsWrittenOnlyWhenTheBestRises) {
    const Account a = account("device-a");
    // Sends one value for 100m together with a text to be kept under Run_100m, and returns all the
    // player's data afterwards, so that stray keys would show as well.
    const auto keep = [&](std::int32_t value, const std::string& run) {
        auto result = one(StatisticsWrite{a.key, {{"100m", value}}, {{"100m", {"Run_100m", run}}}});
        EXPECT_TRUE(result.ok());
        return storage_->readPlayerData(a.key, std::nullopt).value();
    };
    EXPECT_EQ(keep(-105000, "first"), (StringMap{{"Run_100m", "first"}}));
    EXPECT_EQ(keep(-110000, "worse"), (StringMap{{"Run_100m", "first"}}));
    EXPECT_EQ(keep(-105000, "tie"), (StringMap{{"Run_100m", "first"}}));
    EXPECT_EQ(keep(-100000, "better"), (StringMap{{"Run_100m", "better"}}));
    // This write raises 200m, but the text it carries is tied to 100m, which the write does not
    // touch, so "better" has to stay.
    const auto other = one(StatisticsWrite{a.key, {{"200m", -1}}, {{"100m", {"Run_100m", "x"}}}});
    ASSERT_TRUE(other.ok());
    EXPECT_EQ(storage_->readPlayerData(a.key, std::nullopt).value(),
              (StringMap{{"Run_100m", "better"}}))
        << "data kept with another statistic waits for that one";
}

TEST_P(StorageConformanceTests, AFailedWriteLeavesTheRestOfItsGroup) {
    const Account a = account("device-a");
    // The second write needs 101 bytes under a quota of 10 and is refused. The writes before and
    // after it must still be stored, and the results must stand in the order of the writes.
    const auto results = storage_->commit({
        StatisticsWrite{a.key, {{"100m", -100000}}},
        PlayerDataWrite{a.key, {{"k", std::string(100, 'x')}}, DataQuota{1, 10}},
        TitleDataWrite{"Most Recent Version", "2.12"},
        LoginWrite{"device-b", true, "ID-device-b", "hash-b", 10},
    });
    ASSERT_EQ(results.size(), 4u);
    EXPECT_TRUE(results[0].ok());
    EXPECT_FALSE(results[1].ok());
    EXPECT_TRUE(results[2].ok());
    // A login creates its account even behind a refused write in the same group.
    EXPECT_EQ(results[3].value().account->id, "ID-device-b");
    EXPECT_EQ(storedRows("100m").size(), 1u);
    EXPECT_TRUE(storage_->readPlayerData(a.key, std::nullopt).value().empty());
    EXPECT_EQ(storage_->titleData().value().size(), 1u);
}

TEST_P(StorageConformanceTests, SeedsContinueTheSequenceAndFailWhole) {
    const Account a = account("device-a");
    const auto sent = submit(a.key, {{"100m", -100000}});
    ASSERT_TRUE(
        storage_
            ->seedBoard("100m", {{"seed-1", "S1", "One", -90000}, {"seed-2", "S2", "Two", -90000}})
            .ok());
    const auto rows = storedRows("100m");
    ASSERT_EQ(rows.size(), 3u);
    // Only the order is required: numbers rise from the submission to S1 to S2, but an
    // implementation may leave gaps between them.
    EXPECT_GT(rows.at("S1").seq, sent[0].seq);
    EXPECT_GT(rows.at("S2").seq, rows.at("S1").seq);
    EXPECT_EQ(storage_->accountById("S2").value()->displayName, "Two");
    // A seed that collides with an existing custom id changes nothing.
    EXPECT_FALSE(
        storage_->seedBoard("200m", {{"seed-3", "S3", "Three", 1}, {"seed-1", "S4", "Again", 1}})
            .ok());
    // The refused call began with a valid seed, so three rows and no S3 prove that the whole call
    // was undone.
    EXPECT_EQ(storage_->loadStatistics().value().size(), 3u);
    EXPECT_FALSE(storage_->accountById("S3").value().has_value());
    // Later submissions still come after the seed.
    EXPECT_GT(submit(account("device-b").key, {{"100m", -1}})[0].seq, rows.at("S2").seq);
}

INSTANTIATE_TEST_SUITE_P(Databases, StorageConformanceTests, ::testing::ValuesIn(storageOpeners()),
                         [](const ::testing::TestParamInfo<StorageOpener>& info) {
                             // GoogleTest builds the test names from this, so opener names must be
                             // unique and plain.
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace backend::test
