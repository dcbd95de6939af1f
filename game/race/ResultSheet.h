#pragma once

#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/text/ProfanityCensor.h"
#include "engine/ui/Text.h"
#include "game/race/ClockController.h"
#include "game/race/RaceHooks.h"
#include "game/race/RecordLookups.h"

namespace game {

class RaceManager;

/// The result sheet of a race and what the user's finish means: bests and records with
/// their coloured tags, the celebration, one ranked line per finisher, and the header with
/// the user's best and the world or daily record once the backend has answered. Reads and
/// writes the race manager's best and record fields.
class ResultSheet : public engine::Component, public RaceResults {
  public:
    /// Finisher lines pad the time to this width minus the name's length.
    static constexpr int FINISHER_PAD_WIDTH = 25;
    /// Record lines pad the date to this width minus the holder's name's length.
    static constexpr int RECORD_PAD_WIDTH = 20;
    static constexpr const char* RESULTS_HEADING = "<mspace=.65em><u>成绩</u>";
    static constexpr const char* DISPLAY_NAME_KEY = "display_name";
    static constexpr const char* FLAG_NUMBER_KEY = "player_flag_number";

    /// The race whose fields this sheet reads and sets; its store, screens and sound too.
    RaceManager* rm = nullptr;
    /// Masks names on the sheet; null shows them as they are.
    const engine::ProfanityCensor* censor = nullptr;
    /// The backend; null counts as a failed login and failed lookups.
    RecordLookups* lookups = nullptr;
    ClockController* clock = nullptr;
    engine::Text* resultsText_eventHeader = nullptr;
    engine::Text* resultsText_wrAndPb = nullptr;
    engine::Text* resultsText_results = nullptr;
    /// The lookups in flight; they fill these.
    RecordInfo worldRecordInfo;
    RecordInfo dailyRecordInfo;

    void evaluateUserFinish(float finishTime) override;
    void addFinisherLine(engine::GameObject& racer, int place, float finishTime) override;
    void SetClockText(float time, const std::string& name) override;
    /// The text under "display_name", empty when absent.
    std::string GetDisplayName() const override;
    /// The integer under "player_flag_number", 0 when absent.
    int GetFlagNumber() const;
    /// Restarts the header routine; its first step runs at once.
    void startResultSheetHeader() override;

    /// One finisher's line (without its place): flag, coloured censored name, padded time,
    /// the racer's tag.
    std::string FinisherLine(int flagNumber, const std::string& color, const std::string& name,
                             float finishTime, const std::string& tag) const;

  private:
    engine::Routine setResultSheetHeader();
    void celebrate();
    void storeFlag(const std::string& key);
    std::string personalBestText() const;
    std::string dailyBestText() const;
};

}  // namespace game
