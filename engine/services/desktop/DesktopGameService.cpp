// Desktop game service: local sign-in, file-backed saved games, run-long achievements and scores.
#include "engine/services/desktop/DesktopGameService.h"

#include <chrono>

#include "engine/core/Debug.h"

namespace engine {

// The settings are held by reference, so later changes to them count for answers still to come;
// the cloud folder is fixed here.
DesktopGameService::DesktopGameService(const ServicesConfig& config, ServiceDispatcher& dispatcher,
                                       std::filesystem::path cloudFolder)
    : config_(config), dispatcher_(dispatcher), store_(std::move(cloudFolder)) {}

// ---------------------------------------------------------------------------------------------
// Sign-in
// ---------------------------------------------------------------------------------------------

void DesktopGameService::Authenticate(SignInAnswer answer) {
    Answer([this, answer = std::move(answer)] {
        // Offline is tested before the cancel setting, so with both in force the answer is
        // NetworkError.
        SignInStatus status = config_.offline          ? SignInStatus::NetworkError
                              : !config_.signInAllowed ? SignInStatus::Canceled
                                                       : SignInStatus::Success;
        // Assigned on failure as well: a failed attempt while signed in leaves the player signed
        // out. It is set before the callback, so LocalUser() is valid there.
        signedIn_ = status == SignInStatus::Success;
        if (answer) answer(status);
    });
}

// Gives a default-constructed user while signed out, so the configured id shows only after a
// successful sign-in.
GameUser DesktopGameService::LocalUser() const {
    if (!signedIn_) return {};
    return {config_.userId, config_.userName};
}

// Works at once, without waiting for the queue. Clearing open_ makes metadata from this session
// useless: after a new sign-in, games must be opened again before they can be read or committed.
void DesktopGameService::SignOut() {
    signedIn_ = false;
    open_.clear();
}

// Called inside the queued answers, so it reflects the state at delivery: a sign-out between
// request and answer yields AuthenticationError. Being signed out is reported ahead of being
// offline.
SavedGameStatus DesktopGameService::Reachable() const {
    if (!signedIn_) return SavedGameStatus::AuthenticationError;
    if (config_.offline) return SavedGameStatus::TimeoutError;
    return SavedGameStatus::Success;
}

// ---------------------------------------------------------------------------------------------
// Saved games: the file is read or written when the answer is due, so the work happens "later".
// A saved game that cannot be read still opens, so that a new commit can replace it.
// ---------------------------------------------------------------------------------------------

void DesktopGameService::OpenWithAutomaticConflictResolution(const std::string& fileName, OpenAnswer answer) {
    Answer([this, fileName, answer = std::move(answer)] {
        // Starts out closed, so every failure below hands back the name with isOpen false.
        SavedGameMetadata game{fileName, false};
        SavedGameStatus status = Reachable();
        // Reading and committing require the name to be in open_, so a name refused here does not
        // get through to the store by way of them.
        if (status == SavedGameStatus::Success && !IsSafeSavedGameName(fileName)) {
            Debug::LogError("saved game: refused the unsafe name \"" + fileName + "\"");
            status = SavedGameStatus::BadInputError;
        }
        if (status == SavedGameStatus::Success) {
            game.isOpen = true;
            open_.insert(fileName);
        }
        if (answer) answer(status, game);
    });
}

void DesktopGameService::ReadBinaryData(const SavedGameMetadata& game, ReadAnswer answer) {
    Answer([this, game, answer = std::move(answer)] {
        SavedGameStatus status = Reachable();
        // Both tests matter. isOpen is only the caller's copy and stays true after a commit or
        // sign-out, while open_ holds what is open now.
        if (status == SavedGameStatus::Success && (!game.isOpen || !open_.count(game.fileName)))
            status = SavedGameStatus::BadInputError;
        std::vector<uint8_t> data;
        if (status == SavedGameStatus::Success) {
            bool fellBack = false;
            std::string error;
            // Only Unreadable counts as a failure; other results are delivered as success with
            // whatever the store put in `data`. A fallback made by the store is not reported to
            // the caller.
            if (store_.Read(game.fileName, data, fellBack, error) == SavedGameStore::ReadResult::Unreadable) {
                Debug::LogError(error);
                status = SavedGameStatus::InternalError;
                // Makes sure a failed read does not hand over partial bytes.
                data.clear();
            }
        }
        if (answer) answer(status, std::move(data));
    });
}

// The bytes are taken over at the call, so what gets written is the save as it was then, even
// though the file is touched later. Overlapping commits need separate opens: the first one
// delivered closes the name, and a second from the same open gets BadInputError.
void DesktopGameService::CommitUpdate(const SavedGameMetadata& game, std::vector<uint8_t> data,
                                      CommitAnswer answer) {
    Answer([this, game, data = std::move(data), answer = std::move(answer)] {
        SavedGameStatus status = Reachable();
        if (status == SavedGameStatus::Success && (!game.isOpen || !open_.count(game.fileName)))
            status = SavedGameStatus::BadInputError;
        if (status == SavedGameStatus::Success) {
            std::string error;
            if (!store_.Write(game.fileName, data, error)) {
                Debug::LogError("saved game " + game.fileName + ": " + error);
                status = SavedGameStatus::InternalError;
            }
        }
        // A commit closes the saved game whatever its outcome; it must be opened again.
        open_.erase(game.fileName);
        // The returned metadata is marked closed, so passing it straight to another commit or read
        // fails.
        if (answer) answer(status, SavedGameMetadata{game.fileName, false});
    });
}

// ---------------------------------------------------------------------------------------------
// Achievements and leaderboards (kept for the run)
// ---------------------------------------------------------------------------------------------

void DesktopGameService::ReportProgress(const std::string& achievementId, double percent, DoneAnswer answer) {
    Answer([this, achievementId, percent, answer = std::move(answer)] {
        bool ok = Reachable() == SavedGameStatus::Success && !achievementId.empty();
        if (ok) {
            AchievementState& a = achievements_[achievementId];
            a.id = achievementId;
            // Progress is capped at 100 and does not go down: with 60 stored, a report of 40
            // leaves 60, and a report of 130 gives 100 and completes the achievement.
            a.percentCompleted = std::max(a.percentCompleted, std::min(100.0, percent));
            a.completed = a.percentCompleted >= 100.0;
            // Seconds since the Unix epoch, renewed by each accepted report even when the
            // percentage did not rise.
            a.lastReportedDate =
                std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        }
        if (answer) answer(ok);
    });
}

// When signed out or offline the list is empty, which the caller cannot tell from having no
// reported achievements.
void DesktopGameService::LoadAchievements(std::function<void(std::vector<AchievementState>)> answer) {
    Answer([this, answer = std::move(answer)] {
        std::vector<AchievementState> list;
        if (Reachable() == SavedGameStatus::Success)
            for (const auto& [id, a] : achievements_) list.push_back(a);
        if (answer) answer(std::move(list));
    });
}

// Only counts and logs the request, immediately and without checking for sign-in.
void DesktopGameService::ShowAchievementsUI() {
    ++achievementsUIShown_;
    Debug::Log("game service: achievements list shown");
}

// Keeps the highest score per leaderboard: 500, then 300, then 800 stores 500, 500 and 800. The
// answer is true for the 300 as well, since it says the report was accepted, not that it was a new
// best.
void DesktopGameService::ReportScore(int64_t score, const std::string& leaderboardId, DoneAnswer answer) {
    Answer([this, score, leaderboardId, answer = std::move(answer)] {
        bool ok = Reachable() == SavedGameStatus::Success && !leaderboardId.empty();
        if (ok) {
            // The first score is stored as it is. Comparing it with a default of 0 instead would
            // lose a negative first score.
            auto [it, added] = scores_.emplace(leaderboardId, score);
            if (!added) it->second = std::max(it->second, score);
        }
        if (answer) answer(ok);
    });
}

void DesktopGameService::ShowLeaderboardUI() {
    ++leaderboardUIShown_;
    Debug::Log("game service: leaderboards shown");
}

}  // namespace engine
