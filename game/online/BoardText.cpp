/*
 * Turns values stored per player into leaderboard text and reads that text back. pageKeys names
 * the values a board needs, readPageData puts them into a PageEntry, PageEntry::text writes the
 * entry out and parsePageString parses a string of such entries. entryKeys and readEntryData do
 * the like for one entry with its racer data. Names, dates and flags pass through the board_text
 * functions, which filter or refuse what does not fit.
 */
#include "game/online/BoardText.h"

#include <algorithm>
#include <array>

#include "engine/text/Utf8.h"
#include "game/core/GhostText.h"
#include "game/core/NumberForms.h"
#include "game/core/PlayerAttributes.h"

namespace game {
namespace {

constexpr char kFieldSeparator = '*';
constexpr char kEntrySeparator = ':';
// Must equal the number of fields PageEntry::text writes, or parsePageString drops its entries.
constexpr std::size_t kEntryFields = 7;
constexpr const char* kDailySuffix = "DC";
constexpr const char* kFlagKey = "FlagNumber";
constexpr const char* kTotalDateKey = "Date_UserTotalScore";

/// The events of the total board's name list, in its order, with their tags.
struct TaggedEvent {
    RaceEvent raceEvent;
    const char* tag;
};
// pageKeys asks for the names in this order and readPageData joins them in it. Each event needs a
// row, since a row left out would hold a null tag, which cannot be appended to a string.
constexpr std::array<TaggedEvent, RaceVocabulary::TotalNumberOfRaceEvents> kTotalNameOrder{{
    {RaceVocabulary::RACE_EVENT_100M, " <i>(100m)</i>"},
    {RaceVocabulary::RACE_EVENT_200M, " <i>(200m)</i>"},
    {RaceVocabulary::RACE_EVENT_400M, " <i>(400m)</i>"},
    {RaceVocabulary::RACE_EVENT_60M, " <i>(60m)</i>"},
    {RaceVocabulary::RACE_EVENT_110MH, " <i>(110mH)</i>"},
    {RaceVocabulary::RACE_EVENT_400MH, " <i>(400mH)</i>"},
}};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Points into data, so the result holds only while that entry stays in place. Null means a missing
// key; an empty value still gives a pointer.
const std::string* valueOf(const PlayerData& data, const std::string& key) {
    const auto found = data.find(key);
    return found == data.end() ? nullptr : &found->second.value;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    // Gives one piece more than there are separators: "a:b:" yields "a", "b" and an empty piece,
    // and an empty text yields one empty piece. The pieces are views into text, which must outlive
    // them.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::optional<std::int64_t> parsePosition(std::string_view text) {
    // Eighteen digits fit a 64-bit integer, whose largest value has nineteen, so the loop below
    // cannot overflow. Signs and spaces are refused.
    if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), isDigit)) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

namespace board_text {

std::string shownName(std::string_view raw) {
    std::string shown;
    std::size_t units = 0;
    for (std::size_t at = 0; at < raw.size();) {
        const engine::DecodedCodePoint point = engine::decodeUtf8(raw, at);
        at += point.length;
        const char32_t c = point.value;
        // A separator inside a name would break the page string apart, and angle brackets could be
        // read as markup.
        const bool separator = c == kFieldSeparator || c == kEntrySeparator || c == '<' || c == '>';
        const bool control = c < 0x20 || (c >= 0x7f && c < 0xa0);
        if (separator || control || c == engine::kReplacementCharacter) {
            continue;
        }
        // Counts UTF-16 units, of which a character from 0x10000 up takes two. If only one unit is
        // left, such a character ends the name instead of being split. Dropped characters do not
        // count.
        units += c >= 0x10000 ? 2 : 1;
        if (units > MAX_SHOWN_NAME) {
            break;
        }
        engine::appendUtf8(shown, c);
    }
    return shown;
}

std::optional<std::string> readDate(std::string_view raw) {
    const auto slashes = std::count(raw.begin(), raw.end(), '/');
    // Asking for two slashes also ensures that raw is not empty before front and back are called.
    // Only the shape is tested: "1/2/3" passes, "1//2" and "/1/2" do not.
    const bool dateLike =
        raw.size() <= MAX_DATE_LENGTH && slashes == 2 &&
        std::all_of(raw.begin(), raw.end(), [](char c) { return c == '/' || isDigit(c); }) &&
        raw.front() != '/' && raw.back() != '/' && raw.find("//") == std::string_view::npos;
    return dateLike ? std::optional<std::string>(raw) : std::nullopt;
}

std::optional<std::string> readFlag(std::string_view raw) {
    const std::optional<std::int32_t> number = parseInteger(raw);
    // The number written back must equal the input, so each flag has one spelling: "7" is accepted
    // and "07" is not.
    if (!number || *number < 0 || *number >= PlayerAttributes::FLAG_COUNT ||
        formatInteger(*number) != raw) {
        return std::nullopt;
    }
    return std::string(raw);
}

bool usableAccountId(std::string_view id) {
    return !id.empty() && id.size() <= MAX_ACCOUNT_ID &&
           std::all_of(id.begin(), id.end(), [](char c) {
               // Neither '*' nor ':' is in this set, so a usable id cannot upset the page string.
               return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
                      c == '_';
           });
}

bool sameAccount(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    // The sizes are compared first because std::equal takes its length from a and would read past
    // a shorter b. Only ASCII letters are folded.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace board_text

std::string PageEntry::text() const {
    std::string out;
    for (const std::string& field : {accountId, std::to_string(position), displayName,
                                     std::to_string(value), racerName, date, flagNumber}) {
        // Fields are written as they stand, so they must already be free of '*' and ':'. accountId
        // must not be empty, since a separator is added only once something precedes it.
        if (!out.empty()) {
            out += kFieldSeparator;
        }
        out += field;
    }
    out += kEntrySeparator;
    return out;
}

std::vector<PageEntry> parsePageString(std::string_view leaderboardString) {
    std::vector<PageEntry> entries;
    for (std::string_view piece : split(leaderboardString, kEntrySeparator)) {
        const std::vector<std::string_view> fields = split(piece, kFieldSeparator);
        // A malformed piece is passed over and the rest of the page is kept. The empty piece after
        // the last ':' has one field and is dropped here too.
        if (fields.size() != kEntryFields) {
            continue;
        }
        const std::optional<std::int64_t> position = parsePosition(fields[1]);
        const std::optional<std::int32_t> value = parseInteger(fields[3]);
        if (!position || !value) {
            continue;
        }
        entries.push_back({std::string(fields[0]), *position, std::string(fields[2]), *value,
                           std::string(fields[4]), std::string(fields[5]), std::string(fields[6])});
    }
    return entries;
}

// Matches the number of pieces split makes, malformed ones and the empty tail included: two
// entries written by text() give 3.
std::size_t pageStringPieces(std::string_view leaderboardString) {
    return static_cast<std::size_t>(
               std::count(leaderboardString.begin(), leaderboardString.end(), kEntrySeparator)) +
           1;
}

std::string BoardKind::keySuffix() const {
    return dailyChallenge ? std::string(kDailySuffix)
                          : RaceVocabulary::RaceEventToString(raceEvent);
}

std::vector<std::string> BoardKind::pageKeys() const {
    std::vector<std::string> keys{kFlagKey};
    // These keys must stay the same as the ones readPageData looks up. A total board asks for the
    // flag, a name per event and one date, other boards for the flag, one name and one date.
    if (totalScore()) {
        for (const TaggedEvent& tagged : kTotalNameOrder) {
            keys.push_back("RacerName_" + RaceVocabulary::RaceEventToString(tagged.raceEvent));
        }
        keys.emplace_back(kTotalDateKey);
    } else {
        keys.push_back("RacerName_" + keySuffix());
        keys.push_back("Date_" + keySuffix());
    }
    return keys;
}

// Sets flagNumber, racerName and date and leaves the other fields alone. A missing or refused flag
// or date gets its fallback, so the entry is kept.
void readPageData(PageEntry& entry, const BoardKind& board, const PlayerData& data) {
    const std::string* flag = valueOf(data, kFlagKey);
    entry.flagNumber = flag != nullptr ? board_text::readFlag(*flag).value_or(board_text::NO_FLAG)
                                       : board_text::NO_FLAG;
    if (board.totalScore()) {
        std::string names;
        for (const TaggedEvent& tagged : kTotalNameOrder) {
            const std::string* name =
                valueOf(data, "RacerName_" + RaceVocabulary::RaceEventToString(tagged.raceEvent));
            // Events without a name are left out, so names for 100 m and 60 m alone give two
            // tagged names and one comma. The tag is added after shownName, which would strip its
            // brackets.
            if (name != nullptr) {
                names += (names.empty() ? "" : ", ") + board_text::shownName(*name) + tagged.tag;
            }
        }
        entry.racerName = names;
        const std::string* date = valueOf(data, kTotalDateKey);
        entry.date = date != nullptr
                         ? board_text::readDate(*date).value_or(board_text::MISSING_DATE)
                         : board_text::MISSING_DATE;
        return;
    }
    const std::string* name = valueOf(data, "RacerName_" + board.keySuffix());
    entry.racerName =
        name != nullptr ? board_text::shownName(*name) : board_text::MISSING_RACER_NAME;
    const std::string* date = valueOf(data, "Date_" + board.keySuffix());
    entry.date = date != nullptr ? board_text::readDate(*date).value_or(board_text::MISSING_DATE)
                                 : board_text::MISSING_DATE;
}

std::vector<std::string> entryKeys(std::string_view suffix) {
    const std::string s(suffix);
    return {"RacerData_" + s, "RacerName_" + s, "Date_" + s, kFlagKey};
}

std::optional<EntryData> readEntryData(const PlayerData& data, std::string_view suffix) {
    const std::string s(suffix);
    const std::string* racerData = valueOf(data, "RacerData_" + s);
    const std::string* racerName = valueOf(data, "RacerName_" + s);
    const std::string* flag = valueOf(data, kFlagKey);
    // Stricter than readPageData: without racer data, a name and a valid flag there is no entry,
    // while a missing or refused date only falls back. The length is tested before the racer data
    // is copied.
    if (racerData == nullptr || racerName == nullptr || flag == nullptr ||
        racerData->size() > kMaxGhostTextLength) {
        return std::nullopt;
    }
    const std::optional<std::string> flagNumber = board_text::readFlag(*flag);
    if (!flagNumber) {
        return std::nullopt;
    }
    const std::string* date = valueOf(data, "Date_" + s);
    return EntryData{*racerData, board_text::shownName(*racerName),
                     date != nullptr
                         ? board_text::readDate(*date).value_or(board_text::MISSING_DATE)
                         : board_text::MISSING_DATE,
                     *flagNumber};
}

}  // namespace game
