#pragma once

#include <optional>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/online/TallyhubManager.h"
#include "game/race/SetupHooks.h"

namespace game {

/// The date service: a clock anchored on the service's time, re-anchored every
/// timeResetStep seconds of logged-in frame time and standing still while the session is
/// lost. It dates every record and every score sent. Until its first anchor (and offline)
/// the device's clock answers; the seconds that seed the lane draw are always the device's.
class TimeManager : public engine::Component, public DeviceClock {
  public:
    // Links, set by the installer; each must outlive this.
    TallyhubManager* tallyhub = nullptr;
    /// The device's clock.
    DeviceClock* fallback = nullptr;

    /// Seconds from 0001-01-01 00:00:00 UTC to the service's time at the last anchor.
    double _cts = 0.0;
    /// The current date: _cts plus timeElapsed.
    double currentTimestamp = 0.0;
    /// The service's time of the last reply, while a synchronisation waits for it.
    std::optional<double> dateTime;
    float timeResetStep = 600.0f;
    /// Logged-in frame time since the last anchor; starting at timeResetStep makes the first
    /// logged-in frame synchronise.
    float timeElapsed = 600.0f;
    bool initializingDate = false;
    /// The clock holds the service's time (one synchronisation has succeeded).
    bool anchored = false;

    void update() override;
    /// Today as the service sees it, month/day/year without leading zeros; "1/1/1" before
    /// the first anchor.
    std::string DateToString() const;
    /// The seconds field (0 to 59) of the device's clock.
    int DateToSeconds() const;
    /// One server-time request; its answer lands in dateTime.
    void GetDate();

    int currentSecond() const override { return DateToSeconds(); }
    std::string dateText() const override;

  private:
    engine::Routine InitializeDate();
    /// timeElapsed at which the next synchronisation starts.
    float nextSynchronisation_ = 600.0f;
    bool requestFailed_ = false;
};

}  // namespace game
