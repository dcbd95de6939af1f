/*
 * Applies the same random changes to a RankIndex and to a plain sorted vector, and compares size,
 * positions, values and ranges at intervals. The vector is sorted again after each insert or
 * replacement, so an entry's index in it is the position expected from the RankIndex.
 */
#include "backend/server/RankIndex.h"

#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace backend {
namespace {

/// The index against the obvious model (a vector sorted by value, then submission), through
/// a long fixed sequence of inserts, replacements and removals with many ties.
TEST(RankIndexTests, PositionsAndRangesMatchASortedModel) {
    RankIndex index;
    std::vector<RankIndex::Entry> model;
    const auto sortModel = [&model] {
        std::sort(model.begin(), model.end(), [](const auto& a, const auto& b) {
            return a.value != b.value ? a.value > b.value : a.seq < b.seq;
        });
    };
    // mt19937's sequence is fixed by the standard; only plain modulo is applied to it.
    std::mt19937 random(20260314);
    // Grows with every set, replacements included, so an account that is set again to an equal
    // value moves behind the others that share it.
    std::int64_t seq = 1;
    for (int step = 0; step < 4000; ++step) {
        // With 300 accounts over 4000 steps the same ones come up again and again, so both set and
        // erase meet accounts that are present and ones that are absent.
        const AccountKey account = static_cast<AccountKey>(random() % 300);
        const auto existing = std::find_if(model.begin(), model.end(),
                                           [&](const auto& e) { return e.account == account; });
        if (random() % 5 == 0) {
            EXPECT_EQ(index.erase(account), existing != model.end());
            if (existing != model.end()) {
                model.erase(existing);
            }
        } else {
            // Values run from -20 to 19. Forty values among up to 300 accounts force many ties,
            // which seq must settle.
            const RankIndex::Entry entry{account, static_cast<std::int32_t>(random() % 40) - 20,
                                         seq++};
            index.set(entry);
            if (existing != model.end()) {
                *existing = entry;
            } else {
                model.push_back(entry);
            }
            sortModel();
        }
        // The full comparison runs on every hundredth step, 40 times in all, the first when the
        // model has at most one entry.
        if (step % 100 != 0) {
            continue;
        }
        ASSERT_EQ(index.size(), static_cast<std::int64_t>(model.size()));
        for (std::size_t i = 0; i < model.size(); ++i) {
            ASSERT_EQ(index.position(model[i].account), static_cast<std::int64_t>(i));
            ASSERT_EQ(index.find(model[i].account)->value, model[i].value);
        }
        // Ranges start at the front, in the middle and three before the end, where asking for 7
        // must return just the 3 that are left.
        for (const std::int64_t start :
             {std::int64_t{0}, index.size() / 2, std::max<std::int64_t>(0, index.size() - 3)}) {
            const std::vector<RankIndex::Entry> got = index.range(start, 7);
            const auto from = std::min(static_cast<std::size_t>(start), model.size());
            const auto to = std::min(from + 7, model.size());
            ASSERT_EQ(got.size(), to - from);
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].account, model[from + i].account);
            }
        }
    }
    // Accounts are drawn from 0 to 299, so 1000 was never set. A start at the end or below zero
    // gives an empty range.
    EXPECT_FALSE(index.position(1000).has_value());
    EXPECT_TRUE(index.range(index.size(), 5).empty());
    EXPECT_TRUE(index.range(-1, 5).empty());
}

}  // namespace
}  // namespace backend
