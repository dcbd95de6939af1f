#include "backend/server/BoardSeeder.h"

#include <algorithm>
#include <vector>

#include "backend/server/Tickets.h"

namespace backend {
namespace {

/// Entries per transaction: large enough that commits do not dominate, small enough to keep
/// the batch's memory modest on million-entry boards.
constexpr std::int64_t kSeedBatch = 100000;
/// Times from 9.5 s to 19.5 s in steps of 0.1 ms, stored as truncate(t × −10000).
constexpr std::int32_t kFastestEncoded = -95000;
constexpr std::uint64_t kEncodedSpread = 100000;

/// splitmix64: a fixed, documented generator, so the same seed gives the same board anywhere.
std::uint64_t nextRandom(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

Result<Done> seedBoard(Storage& storage, const BoardSeedSettings& settings) {
    std::uint64_t state = settings.seed;
    const std::string prefix =
        "seed-" + std::to_string(settings.seed) + "-" + settings.statistic + "-";
    for (std::int64_t first = 0; first < settings.count; first += kSeedBatch) {
        const std::int64_t last = std::min(settings.count, first + kSeedBatch);
        std::vector<SeedEntry> batch;
        batch.reserve(static_cast<std::size_t>(last - first));
        for (std::int64_t i = first; i < last; ++i) {
            auto id = newAccountId();
            if (!id) {
                return id.error();
            }
            const auto offset = static_cast<std::int32_t>(nextRandom(state) % kEncodedSpread);
            batch.push_back({prefix + std::to_string(i), std::move(id.value()),
                             "Seeded " + std::to_string(i), kFastestEncoded - offset});
        }
        if (auto seeded = storage.seedBoard(settings.statistic, batch); !seeded) {
            return seeded;
        }
    }
    return Done{};
}

}  // namespace backend
