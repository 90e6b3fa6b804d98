// The game's single entry point for sign-in, cloud load and cloud save. Cloud work runs one
// operation at a time behind `readyCloud`; saves asked for meanwhile wait in a queue (latest data
// per file wins), loads asked for meanwhile are dropped.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Pellix::Social {

enum class SocialType { None = 0, GPGS = 1, GameCenter = 2 };

struct CloudData {
    std::string fileName;
    std::string data;
};

class SocialManager : public engine::Behaviour {
public:
    static inline engine::Ref<SocialManager> Instance;

    SocialType loginType = SocialType::None;
    std::string leaderboardId;
    std::map<std::string, std::string> achievements;
    bool readyCloud = true;
    std::deque<CloudData> waitCloudDatas;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;

    SocialType LoginType() const { return loginType; }
    // Whether the platform reports the local player as signed in.
    bool IsLogin() const;

    void Login(SocialType type, std::function<void(bool)> callback);
    void Logout();
    void LoadCloud(const std::string& fileName, std::function<void(bool, std::string)> callback);
    void SaveCloud(const std::string& fileName, const std::string& data, std::function<void(bool)> callback);

    void SetAchievement(std::map<std::string, std::string> map) { achievements = std::move(map); }
    void UnlockAchievement(const std::string& key, std::function<void(bool)> callback = {});
    void ShowAchievement(SocialType type);
    void ShowAllLeaderboard(SocialType type);
    void CheckCompleteAchievement(std::vector<std::string> completeKeys, std::function<void()> callback);
    void SetLeaderboardId(std::string id) { leaderboardId = std::move(id); }
    void ReportLeaderboard(long long score, std::function<void(bool)> callback);

private:
    void SaveLoop(std::function<void(bool)> callback);
};

}  // namespace Pellix::Social
