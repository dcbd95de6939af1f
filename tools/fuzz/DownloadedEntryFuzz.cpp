// libFuzzer target for what the game reads from another player's board entry: a reply of the
// service (a board page, a player's data) as JSON, the texts the game keeps from it, and the
// racer it would race. Besides the sanitizers' findings it checks that nothing it keeps can
// break a page string or the rich text, and that whatever it keeps as a racer decodes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "backend/protocol/Json.h"
#include "backend/protocol/Messages.h"
#include "engine/text/Utf8.h"
#include "game/core/GhostText.h"
#include "game/core/PathFields.h"
#include "game/core/RacerFields.h"
#include "game/online/BoardText.h"

namespace {

// Aborting is what makes libFuzzer report the input as a crash and save it. The message goes to
// stderr first, since the abort alone would not say which rule broke.
void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "downloaded entry invariant broken: %s\n", what);
        std::abort();
    }
}

// The star and the colon separate the fields and entries of a page string, and the angle brackets
// open rich text tags, so one of them left in a name could change how the text around it is read.
// The length is counted in UTF-16 units: a character outside the basic plane counts as two.
void requireShowable(std::string_view shown, const char* what) {
    require(shown.find_first_of("*:<>") == std::string_view::npos, what);
    require(engine::utf16Length(shown) <= game::board_text::MAX_SHOWN_NAME, what);
}

/// The total board's name list: the names, each with the tag the game puts after it.
void requireShowableList(std::string names, const char* what) {
    for (const char* tag : {" <i>(100m)</i>", " <i>(200m)</i>", " <i>(400m)</i>", " <i>(60m)</i>",
                            " <i>(110mH)</i>", " <i>(400mH)</i>"}) {
        // The search starts again from the front after each removal, so tags that only come
        // together through an erase are removed too. Each pass shortens the text, so the loop
        // ends.
        for (auto at = names.find(tag); at != std::string::npos; at = names.find(tag)) {
            names.erase(at, std::string_view(tag).size());
        }
    }
    // No length limit here, because the list joins several names.
    require(names.find_first_of("*:<>") == std::string::npos, what);
}

void checkPage(std::string_view body) {
    const backend::Result<backend::LeaderboardReply> reply =
        backend::decode<backend::LeaderboardReply>(body);
    if (!reply) {
        return;
    }
    std::string page;
    for (const backend::BoardEntry& entry : reply.value().entries) {
        // The count further down repeats this condition. The two must change together, or the
        // sizes compared at the end no longer match.
        if (!game::board_text::usableAccountId(entry.accountId) || entry.position < 0) {
            continue;
        }
        game::PageEntry shown{entry.accountId, entry.position,
                              game::board_text::shownName(entry.displayName), entry.value};
        requireShowable(shown.displayName, "a display name kept shows as plain text");
        page += shown.text();
    }
    std::size_t kept = 0;
    for (const backend::BoardEntry& entry : reply.value().entries) {
        kept += game::board_text::usableAccountId(entry.accountId) && entry.position >= 0 ? 1 : 0;
    }
    // A separator left in a name could split or spoil an entry, and the number read back would
    // then differ from the number kept.
    require(game::parsePageString(page).size() == kept,
            "every entry kept reads back from its page");
}

void checkData(std::string_view body) {
    const backend::Result<backend::PlayerDataReadReply> reply =
        backend::decode<backend::PlayerDataReadReply>(body);
    if (!reply) {
        return;
    }
    const game::PlayerData& data = reply.value().data;
    for (const game::BoardKind board :
         {game::BoardKind{1, false}, game::BoardKind{4, true}, game::BoardKind{100, false}}) {
        // Each board starts from a fresh entry with plain texts, so nothing read for one board
        // carries over to the next.
        game::PageEntry entry{"A", 0, "N", -1};
        game::readPageData(entry, board, data);
        if (board.totalScore()) {
            requireShowableList(entry.racerName, "the total board's names show as plain text");
        } else {
            requireShowable(entry.racerName, "a racer name kept shows as plain text");
        }
        // None would mean the entry's text is unreadable, two that a stray separator split it.
        require(game::parsePageString(entry.text()).size() == 1, "the entry reads back");
    }
    const std::optional<game::EntryData> racer = game::readEntryData(data, "100m");
    if (!racer) {
        return;
    }
    requireShowable(racer->racerName, "a downloaded racer's name shows as plain text");
    require(racer->racerData.size() <= game::kMaxGhostTextLength, "a ghost kept within its limit");
    // A text that does not split is no failure. When it does, both halves are decoded
    // independently, and either may be refused as long as it says why.
    const game::Decoded<game::GhostTextParts> parts = game::splitGhostText(racer->racerData);
    if (parts) {
        const game::Decoded<game::RacerFields> fields = game::decodeRacerFields(parts->racerData);
        const game::Decoded<game::PathFields> paths = game::decodePathFields(parts->pathData);
        require(fields.ok() || !fields.reason().empty(), "a refused racer gives its reason");
        require(paths.ok() || !paths.reason().empty(), "a refused recording gives its reason");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    // The same bytes are tried in three roles: a board page in JSON, a player's data in JSON, and
    // a page string as it stands.
    checkPage(body);
    checkData(body);
    for (const game::PageEntry& entry : game::parsePageString(body)) {
        require(entry.position >= 0, "a page's positions count from 0");
    }
    return 0;
}
