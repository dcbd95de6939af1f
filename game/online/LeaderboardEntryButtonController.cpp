/*
 * Fills one leaderboard row: init copies the entry into the row's fields, then builds the widgets'
 * texts from those fields. The widgets must be assigned before init, which uses their pointers
 * unchecked, while the censor may be null. Calling init again overwrites the row with another
 * entry.
 */
#include "game/online/LeaderboardEntryButtonController.h"

#include <charconv>

#include "game/core/NumberForms.h"
#include "game/online/BoardText.h"
#include "game/race/ResultText.h"

namespace game {
namespace {

constexpr const char* kFlagSizeOpen = "<size=36>";
constexpr const char* kFlagSizeClose = "</size>";

std::string withDecimals(float value, int decimals) {
    // to_chars never looks at the locale, unlike printf.
    char buffer[64];
    // The buffer holds the longest finite float at three decimals: a sign, 39 digits, the point
    // and 3 decimals make 44 characters. If the conversion fails, the text is empty.
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, error == std::errc{} ? end : buffer);
}

}  // namespace

void LeaderboardEntryButtonController::init(LeaderboardManager& _lbm, RaceEvent _raceEvent,
                                            bool _dailyChallenge, const std::string& _pfid,
                                            std::int64_t _position, const std::string& _userName,
                                            float _score, const std::string& _date,
                                            const std::string& _flagNumber) {
    lbm = &_lbm;
    button = widgets.button;
    raceEvent = _raceEvent;
    dailyChallenge = _dailyChallenge;
    pfid = _pfid;
    position = _position;
    userName = _userName;
    score = _score;
    date = _date == board_text::MISSING_DATE ? std::string() : _date;
    flagNumber = _flagNumber.empty() ? std::string("0") : _flagNumber;

    widgets.placing->text = std::to_string(position + 1);
    widgets.username->text = censor != nullptr ? censor->censor(userName) : userName;
    widgets.date->text = date;
    // A flag that does not parse or is negative, such as "-1", leaves a single space between the
    // size tags.
    const std::optional<std::int32_t> flag = parseInteger(flagNumber);
    widgets.flag->text = std::string(kFlagSizeOpen) +
                         (flag && *flag >= 0 ? GetFlagTag(*flag) : std::string(" ")) +
                         kFlagSizeClose;
    widgets.score->text = raceEvent == RaceVocabulary::TOTAL_SCORE_EVENT && !dailyChallenge
                              ? withDecimals(score, 0) + " pts"
                              : withDecimals(score, 3) + " sec";
}

}  // namespace game
