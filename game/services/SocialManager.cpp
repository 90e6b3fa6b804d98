/*
 * Forwards sign-in, cloud, achievement and leaderboard requests to GPGSBinder and its game
 * service, and passes the answers on to callbacks. Sign-in has two sources: IsLogin asks the
 * binder, while loginType holds the last result of Login or Logout here, and cloud work needs
 * both. Answers that touch members go through an engine::Ref, since the manager may be gone when
 * they arrive. SetAchievement has to fill the key table before achievements are unlocked or
 * checked.
 */
#include "game/services/SocialManager.h"

#include "game/foundation/Singleton.h"
#include "game/services/GPGSBinder.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <set>

namespace Pellix::Social {

void SocialManager::Fields(engine::FieldVisitor& v) { MARVASK_FIELD(v, leaderboardId); }

void SocialManager::Awake() { Pellix::Util::ClaimPersistentInstance(Instance, this); }

bool SocialManager::IsLogin() const { return GPGSBinder::Instance().IsAuthenticated(); }

void SocialManager::Login(SocialType type, std::function<void(bool)> callback) {
    // Only GPGS has a sign-in path; other types get false at once and leave loginType as it was.
    if (type != SocialType::GPGS) {
        if (callback) callback(false);
        return;
    }
    engine::Ref<SocialManager> self = this;
    GPGSBinder::Instance().Login([self, callback](bool success, engine::GameUser) {
        // loginType is set before the callback runs, so a callback may start a cloud load or save
        // straight away.
        if (SocialManager* m = self.get()) m->loginType = success ? SocialType::GPGS : SocialType::None;
        if (callback) callback(success);
    });
}

void SocialManager::Logout() {
    GPGSBinder::Instance().Logout();
    loginType = SocialType::None;
}

void SocialManager::LoadCloud(const std::string& fileName, std::function<void(bool, std::string)> callback) {
    if (!readyCloud) return;  // another cloud operation runs: dropped without an answer
    readyCloud = false;
    if (IsLogin() && loginType == SocialType::GPGS) {
        engine::Ref<SocialManager> self = this;
        GPGSBinder::Instance().LoadCloud(fileName, [self, callback](bool success, std::string text) {
            // Released before the callback, which may therefore start the next cloud operation
            // itself.
            if (SocialManager* m = self.get()) m->readyCloud = true;
            if (callback) callback(success, std::move(text));
        });
        return;
    }
    readyCloud = true;
    if (callback) callback(false, "");
}

void SocialManager::SaveCloud(const std::string& fileName, const std::string& data, std::function<void(bool)> callback) {
    // One waiting entry per file name: saving "a" with "1" and then with "2" while it still waits
    // leaves a single entry holding "2", at its old place in the queue.
    auto same = std::find_if(waitCloudDatas.begin(), waitCloudDatas.end(),
                             [&](const CloudData& c) { return c.fileName == fileName; });
    if (same != waitCloudDatas.end()) same->data = data;
    else waitCloudDatas.push_back({fileName, data});
    // While a save loop runs, it writes this entry when it gets to it; this callback is never called.
    if (!readyCloud) return;
    readyCloud = false;
    SaveLoop(std::move(callback));
}

void SocialManager::SaveLoop(std::function<void(bool)> callback) {
    // Only an entry with empty data goes round this loop again. A real write returns, and its
    // answer calls SaveLoop for the rest of the queue, so writes never overlap.
    while (true) {
        // A sign-out during the loop also ends here: entries still queued stay there until a later
        // SaveCloud starts a new loop.
        if (!IsLogin() || waitCloudDatas.empty()) {
            readyCloud = true;
            if (callback) callback(false);
            return;
        }
        // The entry leaves the queue before it is written. A save of the same file asked for
        // during the write becomes a new entry and is written afterwards, not lost.
        CloudData entry = std::move(waitCloudDatas.front());
        waitCloudDatas.pop_front();
        if (entry.data.empty()) continue;
        if (loginType != SocialType::GPGS) {
            readyCloud = true;
            if (callback) callback(false);
            return;
        }
        engine::Ref<SocialManager> self = this;
        GPGSBinder::Instance().SaveCloud(entry.fileName, entry.data, [self, callback](bool written) {
            SocialManager* m = self.get();
            if (!m) return;
            // With files A and B queued, the answer for A starts B, and the callback gets B's
            // result. readyCloud stays false in between, so no load can slip in.
            if (!m->waitCloudDatas.empty()) {
                m->SaveLoop(callback);
                return;
            }
            m->readyCloud = true;
            if (callback) callback(written);
        });
        return;
    }
}

void SocialManager::UnlockAchievement(const std::string& key, std::function<void(bool)> callback) {
    // Callers use the game's own keys; the table gives the platform id. An unknown key ends here,
    // with no report and no callback.
    auto it = achievements.find(key);
    if (it == achievements.end()) return;
    if (engine::IGameService* s = GPGSBinder::Instance().service()) {
        s->ReportProgress(it->second, 100.0, [callback](bool ok) {
            if (callback) callback(ok);
        });
    }
}

void SocialManager::ShowAchievement(SocialType type) {
    if (IsLogin()) {
        if (auto* s = GPGSBinder::Instance().service()) s->ShowAchievementsUI();
        return;
    }
    // Not signed in yet: the screen opens only after a successful login. `type` matters only on
    // this path.
    Login(type, [](bool success) {
        if (!success) return;
        if (auto* s = GPGSBinder::Instance().service()) s->ShowAchievementsUI();
    });
}

void SocialManager::ShowAllLeaderboard(SocialType type) {
    if (IsLogin()) {
        if (auto* s = GPGSBinder::Instance().service()) s->ShowLeaderboardUI();
        return;
    }
    Login(type, [](bool success) {
        if (!success) return;
        if (auto* s = GPGSBinder::Instance().service()) s->ShowLeaderboardUI();
    });
}

void SocialManager::CheckCompleteAchievement(std::vector<std::string> completeKeys, std::function<void()> callback) {
    engine::IGameService* s = GPGSBinder::Instance().service();
    // The callback also runs when nothing could be checked, so it signals the end of the step, not
    // success.
    if (!IsLogin() || !s) {
        if (callback) callback();
        return;
    }
    engine::Ref<SocialManager> self = this;
    s->LoadAchievements([self, completeKeys, callback](std::vector<engine::AchievementState> states) {
        SocialManager* m = self.get();
        std::string done = "Completed achievements:\n";
        std::set<std::string> completedIds;
        for (const auto& a : states) {
            done += "\t" + a.id + " " + std::to_string(a.percentCompleted) + " " + (a.completed ? "True" : "False") +
                    " " + std::to_string(a.lastReportedDate) + "\n";
            // The platform reports ids while completeKeys holds game keys, so the loop below
            // translates each key before comparing. A key mapped to "id1" is skipped if "id1" is
            // in this set, and unlocked otherwise.
            if (a.completed) completedIds.insert(a.id);
        }
        engine::Debug::Log(done);
        std::string missing = "Missing achievements:\n";
        if (m) {
            for (const auto& key : completeKeys) {
                auto it = m->achievements.find(key);
                if (it == m->achievements.end() || completedIds.count(it->second)) continue;
                missing += "\t" + key + "\n";
                m->UnlockAchievement(key);
            }
        }
        engine::Debug::Log(missing);
        // Runs once the unlock reports have been sent; it does not wait for their results.
        if (callback) callback();
    });
}

void SocialManager::ReportLeaderboard(long long score, std::function<void(bool)> callback) {
    engine::IGameService* s = GPGSBinder::Instance().service();
    if (!IsLogin() || !s) {
        if (callback) callback(false);
        return;
    }
    s->ReportScore(score, leaderboardId, [callback](bool ok) {
        if (callback) callback(ok);
    });
}

}  // namespace Pellix::Social
