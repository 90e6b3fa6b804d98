// The game service on the desktop: a local account that signs in unless offline or refused by the
// settings, saved games as files in the data folder's cloud/ folder, achievements and scores kept
// for the run. Answers arrive a few frames later, as a network service's would.
#pragma once

#include <map>
#include <set>

#include "engine/services/GameService.h"
#include "engine/services/ServiceDispatcher.h"
#include "engine/services/ServicesConfig.h"
#include "engine/services/desktop/SavedGameStore.h"

namespace engine {

class DesktopGameService final : public IGameService {
public:
    DesktopGameService(const ServicesConfig& config, ServiceDispatcher& dispatcher,
                       std::filesystem::path cloudFolder);

    void Authenticate(SignInAnswer answer) override;
    bool IsAuthenticated() const override { return signedIn_; }
    GameUser LocalUser() const override;
    void SignOut() override;

    void OpenWithAutomaticConflictResolution(const std::string& fileName, OpenAnswer answer) override;
    void ReadBinaryData(const SavedGameMetadata& game, ReadAnswer answer) override;
    void CommitUpdate(const SavedGameMetadata& game, std::vector<uint8_t> data, CommitAnswer answer) override;

    void ReportProgress(const std::string& achievementId, double percent, DoneAnswer answer) override;
    void LoadAchievements(std::function<void(std::vector<AchievementState>)> answer) override;
    void ShowAchievementsUI() override;
    void ReportScore(int64_t score, const std::string& leaderboardId, DoneAnswer answer) override;
    void ShowLeaderboardUI() override;

    const SavedGameStore& store() const { return store_; }
    int achievementsUIShownCount() const { return achievementsUIShown_; }
    int leaderboardUIShownCount() const { return leaderboardUIShown_; }
    // Best score reported per leaderboard this run.
    const std::map<std::string, int64_t>& scores() const { return scores_; }

private:
    // Common checks of a network call: the status it fails with, or Success.
    SavedGameStatus Reachable() const;
    void Answer(std::function<void()> answer) { dispatcher_.Post(std::move(answer), config_.latencyFrames); }

    const ServicesConfig& config_;
    ServiceDispatcher& dispatcher_;
    SavedGameStore store_;
    bool signedIn_ = false;
    std::set<std::string> open_;
    std::map<std::string, AchievementState> achievements_;
    std::map<std::string, int64_t> scores_;
    int achievementsUIShown_ = 0;
    int leaderboardUIShown_ = 0;
};

}  // namespace engine
