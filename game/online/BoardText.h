#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/protocol/Messages.h"
#include "game/core/RaceVocabulary.h"

namespace game {

/// How board data from the service becomes the game's texts. Everything here comes from
/// other players (names, dates, flags, ghosts) or from a service the game does not control,
/// so each value is checked and bounded on read: a value that does not pass is replaced by
/// what the game shows for a missing one, never passed on.
namespace board_text {

/// The longest name shown, in UTF-16 code units (the service's display-name limit).
inline constexpr std::size_t MAX_SHOWN_NAME = 25;
/// Account ids are the service's: letters and digits (and "-", "_"), at most this long.
inline constexpr std::size_t MAX_ACCOUNT_ID = 64;
/// The longest date read: "12/31/9999".
inline constexpr std::size_t MAX_DATE_LENGTH = 10;

/// The fields a page entry shows before the holder's data is read, and when that read fails.
inline constexpr const char* NO_RACER_NAME = "NoName";
inline constexpr const char* NO_DATE = " ";
inline constexpr const char* NO_FLAG = "-1";
/// A key the holder's data lacks: racer name, date.
inline constexpr const char* MISSING_RACER_NAME = "NA";
inline constexpr const char* MISSING_DATE = "1/1/1";
/// What a downloaded entry holds in place of what could not be read.
inline constexpr const char* NOT_FOUND = "Not found";

/// `raw` as the game may show it to other players: without the page string's separators "*"
/// and ":", the rich text's "<" and ">", control characters and invalid UTF-8, cut to
/// MAX_SHOWN_NAME UTF-16 code units.
std::string shownName(std::string_view raw);
/// `raw` when it reads as a month/day/year date (digits and two "/", at most
/// MAX_DATE_LENGTH characters); nothing otherwise.
std::optional<std::string> readDate(std::string_view raw);
/// `raw` when it is a flag number (0 to 238) in plain decimal; nothing otherwise.
std::optional<std::string> readFlag(std::string_view raw);
/// Whether `id` can stand in the game's texts as an account id: 1 to MAX_ACCOUNT_ID
/// letters, digits, "-" and "_".
bool usableAccountId(std::string_view id);
/// Account ids compared as the service issues them, whatever their letter case.
bool sameAccount(std::string_view a, std::string_view b);

}  // namespace board_text

/// One entry of a page's result string: seven fields joined by "*", then ":".
struct PageEntry {
    std::string accountId;
    /// From 0.
    std::int64_t position = 0;
    std::string displayName;
    /// The board's value as stored (times encoded, the total score as it is).
    std::int32_t value = 0;
    std::string racerName = board_text::NO_RACER_NAME;
    std::string date = board_text::NO_DATE;
    std::string flagNumber = board_text::NO_FLAG;

    /// The entry's seven fields and its ":".
    std::string text() const;
};

/// The entries of a result string, in order. A piece that does not hold seven fields with a
/// numeric position and value is skipped, as is the empty piece after the last ":".
std::vector<PageEntry> parsePageString(std::string_view leaderboardString);
/// How many pieces the result string splits into at ":" (entries + 1).
std::size_t pageStringPieces(std::string_view leaderboardString);

/// The board a page is read from: an event's, the total score's (TOTAL_SCORE_EVENT) or the
/// daily challenge's, whose holders' data keys end in "DC".
struct BoardKind {
    RaceEvent raceEvent = RaceVocabulary::RACE_EVENT_100M;
    bool dailyChallenge = false;

    bool totalScore() const {
        return !dailyChallenge && raceEvent == RaceVocabulary::TOTAL_SCORE_EVENT;
    }
    /// "DC" on the daily board, else the event's short name.
    std::string keySuffix() const;
    /// The player-data keys a page entry of this board shows.
    std::vector<std::string> pageKeys() const;
};

using PlayerData = std::map<std::string, backend::PlayerDataRecord>;

/// Fills `entry`'s racer name, date and flag from its holder's data on `board`. On an event
/// or daily board: "RacerName_" + suffix (else "NA"), "Date_" + suffix (else "1/1/1"); on
/// the total board the holder's racer names of every event with its tag, and
/// "Date_UserTotalScore". A missing or unreadable flag shows none ("-1").
void readPageData(PageEntry& entry, const BoardKind& board, const PlayerData& data);

/// A downloaded racer: its ghost text and what the board shows of it.
struct EntryData {
    std::string racerData;
    std::string racerName;
    std::string date;
    std::string flagNumber;
};

/// The racer of `data` on an event board (`suffix` the short name) or the daily board
/// ("DC"): nothing when "RacerData_", "RacerName_" or "FlagNumber" is missing, the ghost text
/// is longer than a ghost can be, or the flag does not read. A missing or unreadable date is
/// "1/1/1".
std::optional<EntryData> readEntryData(const PlayerData& data, std::string_view suffix);
/// The keys readEntryData needs.
std::vector<std::string> entryKeys(std::string_view suffix);

}  // namespace game
