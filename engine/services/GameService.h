// The platform's game service as the game sees it: sign-in with a local player, named saved games
// (opened with automatic conflict resolution, read and written as bytes), achievements and a
// leaderboard. Every answer arrives later, on the main thread, through the frame loop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class SignInStatus { Success = 0, Canceled = 1, NetworkError = 2, InternalError = 3 };

enum class SavedGameStatus {
    Success = 1,
    TimeoutError = -1,         // the service could not be reached
    InternalError = -2,        // storage failed or the saved game cannot be read
    AuthenticationError = -3,  // not signed in
    BadInputError = -4,        // unsafe name, or a saved game that is not open
};

struct GameUser {
    std::string id;
    std::string userName;
};

// An opened saved game. Reads need it open; a commit closes it.
struct SavedGameMetadata {
    std::string fileName;
    bool isOpen = false;
};

struct AchievementState {
    std::string id;
    double percentCompleted = 0;
    bool completed = false;
    double lastReportedDate = 0;  // seconds since the epoch, 0 when never reported
};

class IGameService {
public:
    using SignInAnswer = std::function<void(SignInStatus)>;
    using OpenAnswer = std::function<void(SavedGameStatus, SavedGameMetadata)>;
    using ReadAnswer = std::function<void(SavedGameStatus, std::vector<uint8_t>)>;
    using CommitAnswer = std::function<void(SavedGameStatus, SavedGameMetadata)>;
    using DoneAnswer = std::function<void(bool)>;

    virtual ~IGameService() = default;

    virtual void Authenticate(SignInAnswer answer) = 0;
    virtual bool IsAuthenticated() const = 0;
    // The signed-in player; empty id and name when signed out.
    virtual GameUser LocalUser() const = 0;
    virtual void SignOut() = 0;

    // Opens (or creates, when there is none) the saved game `fileName`. When the newest version
    // cannot be read, the last known good version is the one read; with no good version at all the
    // read fails (InternalError) and a commit replaces the damaged data.
    virtual void OpenWithAutomaticConflictResolution(const std::string& fileName, OpenAnswer answer) = 0;
    virtual void ReadBinaryData(const SavedGameMetadata& game, ReadAnswer answer) = 0;
    // Replaces the saved game's bytes (atomically: the old version stays until the new one is safe).
    virtual void CommitUpdate(const SavedGameMetadata& game, std::vector<uint8_t> data,
                              CommitAnswer answer) = 0;

    virtual void ReportProgress(const std::string& achievementId, double percent, DoneAnswer answer) = 0;
    virtual void LoadAchievements(std::function<void(std::vector<AchievementState>)> answer) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ReportScore(int64_t score, const std::string& leaderboardId, DoneAnswer answer) = 0;
    virtual void ShowLeaderboardUI() = 0;
};

// Whether `fileName` may name a saved game: 1 to 100 characters from A-Z a-z 0-9 - . _ ~, not "."
// or "..", no "..", and not starting with a dot (saved-game names become file names).
bool IsSafeSavedGameName(const std::string& fileName);

}  // namespace engine
