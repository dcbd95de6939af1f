#pragma once

#include "engine/store/PreferenceStore.h"
#include "game/flow/FlowServices.h"

namespace game {

/// The services of a game with no backend: the identity comes from the store, every send
/// and search ends at once as failed (a score stays kept unsent), and there is no daily
/// challenge.
class OfflineServices : public FlowServices {
  public:
    /// `store` holds the display name and flag; it must outlive this.
    explicit OfflineServices(engine::PreferenceStore& store) : store_(store) {}

    std::string loginId() const override { return {}; }
    std::string displayName() const override;
    std::int32_t GetFlagNumber() const override;
    void setUserDisplayName(const std::string&) override {}
    void handleLogin(bool, bool) override {}
    void submitScore(const std::string&, RaceEvent, std::string_view, bool) override {}
    bool scoreSendFinished(RaceEvent, bool) const override { return true; }
    bool onlineOpponentsAvailable() const override { return false; }
    void FetchNewGhosts(RaceEvent, bool) override {}
    bool ghostFetchFinished() const override { return true; }
    bool ghostSearchFailed(RaceEvent) const override { return true; }
    std::optional<std::string> downloadedGhostText(RaceEvent, int) const override {
        return std::nullopt;
    }
    void StartDailyChallenge() override;
    void LoadDailyChallengePlayer() override;
    void UpdateDailyChallengeInfo() override {}
    bool dailyChallengeInfoSucceeded() const override { return false; }
    bool dailyChallengeInfoFailed() const override { return true; }
    std::int32_t dailyChallengeIteration() const override { return -1; }
    std::int32_t lastParticipatedIteration() const override;
    void setLastParticipatedIteration(std::int32_t iteration) override;

  private:
    engine::PreferenceStore& store_;
};

}  // namespace game
