#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/store/PreferenceStore.h"
#include "game/core/RaceVocabulary.h"
#include "game/race/RecordLookups.h"
#include "game/race/SetupHooks.h"

namespace backend {
class BackendClient;
struct ApiError;
}  // namespace backend

namespace game {

/// How one request of the session ended, filled in by its reply on the main thread; the
/// routine that made the request waits until done().
struct RequestOutcome {
    bool succeeded = false;
    bool failed = false;
    bool done() const { return succeeded || failed; }
};

/// A score send: the statistics update and the player-data write that carry one package.
/// It succeeded only when both did, so that a package is never counted as sent while its
/// ghost has not reached the service.
struct ScoreSendOutcome : RequestOutcome {
    bool statisticsDone = false;
    bool statisticsOk = false;
    bool dataDone = false;
    bool dataOk = false;
    /// The service raced the run again and it did not give its time: the send failed and the
    /// same package never will count, so it is not kept to be sent again.
    bool refused = false;
};

/// Whether the player's own data holds an event's racer name (the event was sent before).
struct HasSentOutcome : RequestOutcome {
    bool hasSentEventData = false;
};

/// The player's own entry on a board; a score of 0 means not on it.
struct OwnEntryOutcome : RequestOutcome {
    std::int64_t thisUserPosition = 0;
    std::int32_t thisUserScore = 0;
};

/// A page of a board as one result string: each entry's seven fields joined by "*", then ":"
/// (see PageEntry). An entry's racer name, date and flag come from its holder's data.
struct PageOutcome : RequestOutcome {
    std::string leaderboardString;
};

/// One account's entry on a board with its racer, for a download. On a failure the texts the
/// read could not fill hold "Not found".
struct EntryOutcome : RequestOutcome {
    std::string userTallyhubId;
    std::string userDisplayName;
    std::int64_t userPosition = 0;
    std::int32_t userScore = 0;
    /// The ghost text.
    std::string userRacerData;
    std::string userRacerName;
    std::string userDate;
    std::string userFlagNumber;
    std::string userTotalScore;
};

/// The number of players on a board, from the title data.
struct PlayerCountOutcome : RequestOutcome {
    std::int64_t numPlayersInLeaderboard = 0;
};

/// The game's one door to the game-backend service: the session (login, the connection
/// watch every 5 s, the display name, the version check), score sending, the daily
/// challenge's iteration and the record lookups, each over one of the service's nine
/// operations through the client package. Every request is asynchronous; its reply arrives
/// on the main thread at the start of a later frame and only sets values and flags here
/// (or in the outcome the call returned). One per session, on the session's scene.
class TallyhubManager : public engine::Component {
  public:
    static constexpr const char* DAILY_CHALLENGE_LEADERBOARD_NAME_EVEN = "DailyChallengeEven";
    static constexpr const char* DAILY_CHALLENGE_LEADERBOARD_NAME_ODD = "DailyChallengeOdd";
    static constexpr const char* TOTAL_SCORE_STATISTIC = "Total Score";
    /// A display name shorter than this is padded with blanks; a longer one than
    /// DISPLAY_NAME_MAX is cut.
    static constexpr std::size_t DISPLAY_NAME_MIN = 3;
    static constexpr std::size_t DISPLAY_NAME_MAX = 25;
    /// A record holder's date is shown only when it reads as month/day/year within this size.
    static constexpr std::size_t MAX_DATE_LENGTH = 10;

    /// The service and the client's time limits.
    struct Connection {
        std::string url;
        std::chrono::milliseconds connectTimeout{3000};
        std::chrono::milliseconds writeTimeout{5000};
        std::chrono::milliseconds readTimeout{5000};
    };

    TallyhubManager();
    ~TallyhubManager() override;

    // Links, set by the installer; each must outlive this.
    /// Holds "App Version" (the installed version the check compares).
    engine::PreferenceStore* store = nullptr;
    /// Today's date for every date written to the service.
    DeviceClock* dates = nullptr;

    // The session.
    /// The custom id this installation logs in with.
    std::string loginID;
    /// The account of the last successful login.
    std::string thisUserTallyhubId;
    /// The display name as the service last confirmed it.
    std::string thisUserDisplayName;
    bool loggedIn = false;
    bool loginError = false;
    bool connected = false;
    float timeSinceConnectionTest = 0.0f;
    float connectionTestTimestep = 5.0f;

    // The version check's verdict (the app version's flags).
    bool APP_VERSION_UP_TO_DATE = true;
    bool SHOW_UPDATE_PROMPT = false;

    // The daily challenge.
    std::int32_t dailyChallengeIteration = -1;
    RaceEvent dailyChallengeRaceEvent = -1;
    bool dailyChallengeInfoRetrieveSuccess = false;
    bool dailyChallengInfoRetrieveFail = false;

    // The manual link.
    /// The account whose records are to be adopted.
    std::string manualLinkTallyhubID;
    /// A link is to be applied now, after this login.
    bool manualLinkTallyhubIDTrue = false;
    /// Cleared whenever the check ends.
    bool manualLinkTallyhubIDProcessing = false;

    /// Opens the client package to the service; before this every request fails.
    void connect(const Connection& connection);
    /// Hands the replies that have arrived to their handlers (the session's frame start).
    void deliverReplies();
    /// The connection watch.
    void update() override;

    /// Logs in with loginID, creating the account if needed; ends in loggedIn or loginError.
    std::shared_ptr<const RequestOutcome> login();
    /// Asks the service's time: loggedIn and connected follow the answer.
    void TestConnection();
    /// Sends `username` as the display name when logged in; the confirmed name lands in
    /// thisUserDisplayName.
    void setUserDisplayName(const std::string& username);
    /// Compares the installed version with "Most Recent Version" of the title data.
    void CompareVersionToLatest();
    void OnMostRecentAppVersionGet(const std::string& latest);
    /// The service's time as seconds from 0001-01-01 UTC; `onTime` is not called when the
    /// request fails (logged, a refusal before any login silently), `onFailure` is.
    void GetDate(std::function<void(double)> onTime, std::function<void()> onFailure);

    /// Sends one score package for `raceEvent` (to the daily board when `dailyChallenge`):
    /// the time and a risen total to the statistics, the racer, its ghost, its flag and the
    /// dates to the player data. A package without a positive time is done at once, as sent.
    std::shared_ptr<const ScoreSendOutcome> sendLeaderboard(RaceEvent raceEvent,
                                                            const std::string& packagedData,
                                                            std::string_view overrideDate,
                                                            bool dailyChallenge);
    /// Sends the total score alone (after a score deletion); -1 sends nothing.
    void SendTotalScore(std::int32_t totalScore);
    std::shared_ptr<const HasSentOutcome> GetHasSentEventData(RaceEvent raceEvent);
    /// The player's own entry on the board of `raceEvent` (the daily board when
    /// `dailyChallenge`). Every board query fails at once, sending nothing, while not logged
    /// in; a query the service refuses marks the session lost.
    std::shared_ptr<const OwnEntryOutcome> getThisUserLeaderboardInfo(RaceEvent raceEvent,
                                                                      bool dailyChallenge);
    /// At most `maxEntries` entries of a board (the event's, the "Total Score" board for
    /// TOTAL_SCORE_EVENT, the daily board when `dailyChallenge`) from `startPos`, with their
    /// holders' data, as one result string. Entries with an account id the game cannot use
    /// are left out.
    std::shared_ptr<const PageOutcome> getLeaderboard(RaceEvent raceEvent, std::int64_t startPos,
                                                      std::int64_t maxEntries, bool dailyChallenge);
    /// Account `pfid`'s entry on the board of `raceEvent` (or the daily board) with its
    /// racer. `retrievalIndex` names the download in the log.
    std::shared_ptr<const EntryOutcome> getLeaderboardEntryInfo(RaceEvent raceEvent,
                                                                const std::string& pfid,
                                                                int retrievalIndex,
                                                                bool dailyChallenge);
    /// The number of players on the board of `raceEvent` (TOTAL_SCORE_EVENT: "Total Score"),
    /// from the title data "Player Count " + the board's name; a missing or unreadable count
    /// fails.
    std::shared_ptr<const PlayerCountOutcome> GetLeaderboardPlayerCount(RaceEvent raceEvent);
    /// Whether the operator has linked this account to another one: fills manualLinkTallyhubID
    /// and manualLinkTallyhubIDTrue. A link found is kept in the store under "Manually Linked
    /// Tallyhub ID" and applied once: once the store also marks it applied, no request is
    /// sent any more.
    std::shared_ptr<const RequestOutcome> GetManualLinkTallyhubIDIfAppropriate();

    /// Reads the iteration from the title data into dailyChallengeIteration and
    /// dailyChallengeRaceEvent; clears both flags first and ends in one of them.
    void UpdateDailyChallengeInfo();
    /// The current daily board: even iterations "DailyChallengeEven", odd ones (and -1)
    /// "DailyChallengeOdd".
    std::string GetDailyChallengeLeaderboardName() const;
    /// The holder of the event's top entry into `info` (an empty board: no record, with the
    /// largest score, which every time beats); ends in info's succeeded or failed. A later
    /// lookup into the same `info` makes the earlier one's replies count for nothing.
    void GetWorldRecordInfo(RaceEvent raceEvent, RecordInfo& info);
    void GetDailyChallengeRecordInfo(RecordInfo& info);

    /// `name` padded with blanks to DISPLAY_NAME_MIN or cut to DISPLAY_NAME_MAX characters.
    static std::string confirmedDisplayName(std::string name);

  private:
    void setThisUserDisplayName(const std::string& name);
    /// The statistic of a board query.
    std::string boardName(RaceEvent raceEvent, bool dailyChallenge) const;
    /// What every failed board query does: the session counts as lost.
    void boardQueryFailed(RequestOutcome& outcome, const backend::ApiError& error);
    /// Fills `info` with the top entry of `statistic`: name and time, then the holder's flag
    /// and (with `dateKey`) date.
    void lookUpRecord(const std::string& statistic, const std::string& dateKey, RecordInfo& info,
                      const char* boardFailure, const char* dataFailure);
    static void logError(std::string_view line, const backend::ApiError& error);

    std::unique_ptr<backend::BackendClient> client_;
    /// The latest lookup into each record target; replies of older ones are dropped.
    std::map<const RecordInfo*, std::uint64_t> lookups_;
    std::uint64_t nextLookup_ = 0;
    /// What the racer record reads as the signed-in name; outlives this if need be.
    std::shared_ptr<std::string> signedInName_ = std::make_shared<std::string>();
};

}  // namespace game
