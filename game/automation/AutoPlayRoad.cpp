// The road the automated player takes: the intro's start, then for each robot the hub, its
// assembly and the play scene, back to the hub for the next one.
#include "game/automation/AutoPlayer.h"
#include "game/automation/AutoPlayTools.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/Services.h"
#include "game/assist/AssistMode.h"
#include "game/data/DataManager.h"
#include "game/data/UserManager.h"
#include "game/flow/ScreenFaderManager.h"
#include "game/services/adscreen/AdScreenOverlay.h"
#include "game/ui/UIPopupAd.h"

using autoplay::ActiveObject;
using autoplay::ScreenCovered;

namespace {
// The clear popup's button home, under the play scene's popup root.
constexpr const char* kClearHomePath = "PopupCanvas/PopupRoot/P_PopupClearPlaymode/Root/Window/Home";
}  // namespace

engine::Coroutine AutoPlayer::IPlay() {
    if (options_.assist) {
        AssistMode::SetOn(true);
        Milestone("assist mode on");
    }
    co_await IIntro();
    std::vector<int> robots = options_.robots;
    if (robots.empty())
        for (const CharacterData& row : DataManager::Instance->CharacterDatas()) robots.push_back(row.id);
    for (int id : robots) {
        if (DataManager::Instance->GetCharacterDataById(id).id == 0) {
            Stop(kStuckExitCode, "there is no robot with id " + std::to_string(id));
            co_return;
        }
    }
    for (int round = 1;; ++round) {
        for (int id : robots) {
            co_await IHub(id);
            if (finished_) co_return;
            co_await IAssembly(id);
            if (finished_) co_return;
            co_await IPlayScene(id);
            if (finished_) co_return;
        }
        if (!options_.again) break;
        Milestone("round " + std::to_string(round) + " complete, again");
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", engine::Time::unscaledTime());
    std::string done = "road complete: " + std::to_string(robots.size()) + " robot" + (robots.size() == 1 ? "" : "s") +
                       " in " + seconds + " s of game time";
    Stop(0, done);
}

engine::Coroutine AutoPlayer::IIntro() {
    std::function<bool()> startShown = [] { return ActiveObject("IntroCanvas/StartButton") != nullptr; };
    std::string startWhat = "the intro's start button";
    co_await IWaitFor(startWhat, startShown);
    // The start button takes presses once the intro has set itself up.
    co_await engine::WaitForSeconds(0.5f);
    engine::Ref<engine::GameObject> start = ActiveObject("IntroCanvas/StartButton");
    co_await ITapObject(start);
    Milestone("intro: start tapped");
    std::string hub = "SelectScene";
    co_await IWaitScene(hub);
    std::function<bool()> uncovered = [] { return !ScreenCovered(); };
    std::string fadeIn = "the hub's fade-in";
    co_await IWaitFor(fadeIn, uncovered);
    Milestone("hub: arrived");
}

engine::Coroutine AutoPlayer::IAcceptAdOffer(std::string what) {
    // The offer is the ad popup: its watch button shows the rewarded ad.
    std::function<bool()> offer = [] { return autoplay::OpenPopupWith<UIPopupAd>() != nullptr; };
    std::string offerWhat = "the ad offer for " + what;
    co_await IWaitFor(offerWhat, offer);
    engine::Transform* button = autoplay::OpenPopupWith<UIPopupAd>()->transform()->Find("Root/Window/Watch");
    engine::Ref<engine::GameObject> watch = button ? button->gameObject() : nullptr;
    co_await ITapObject(watch);
    std::function<bool()> adShown = [] {
        engine::Services* services = engine::Services::Current();
        return services && services->adNetwork().isShowingFullScreenAd();
    };
    std::string adWhat = "the rewarded ad for " + what + " to show";
    co_await IWaitFor(adWhat, adShown);
    Progress();
    // The simulated ad: watched to the end of its countdown, then closed.
    std::function<bool()> watched = [] {
        std::optional<engine::AdScreenView> ad = ShowingAd();
        return ad && ad->closeVisible && ad->rewardEarned &&
               Pellix::Ad::AdScreenOverlay::CloseButtonScreenPoint().has_value();
    };
    std::string watchedWhat = "the rewarded ad for " + what + " to run its countdown";
    co_await IWaitFor(watchedWhat, watched);
    Milestone("ad watched for " + what);
    engine::Vector2 close = *Pellix::Ad::AdScreenOverlay::CloseButtonScreenPoint();
    co_await ITap(close);
}

engine::Coroutine AutoPlayer::ICloseNotice(std::string what, std::function<UIPopupBehaviour*()> open,
                                          float linger) {
    std::function<bool()> shown = [open] { return open() != nullptr; };
    co_await IWaitFor(what, shown);
    co_await engine::WaitForSeconds(linger);
    // Another popup shown over it a moment later (a pick-up line) may take the tap: tap again.
    Expect(what + " to close");
    while (!finished_ && open()) {
        engine::Ref<engine::GameObject> ok = autoplay::ConfirmButtonUnder(open()->gameObject());
        co_await ITapObject(ok);
        for (int frame = 0; frame < 60 && open(); ++frame) co_await engine::NextFrame{};
    }
}

engine::Coroutine AutoPlayer::IPlayScene(int characterId) {
    const std::string name = autoplay::RobotName(characterId);
    std::string play = "PlayModeScene";
    co_await IWaitScene(play);
    std::function<bool()> uncovered = [] { return !ScreenCovered(); };
    std::string fadeIn = "the play scene's fade-in";
    co_await IWaitFor(fadeIn, uncovered);
    Milestone("play: " + name + " on the stage");
    co_await IPlayStage(characterId);
    if (finished_) co_return;
    // The clear popup's home button leads to the hub.
    std::function<bool()> homeShown = [] { return ActiveObject(kClearHomePath) != nullptr; };
    std::string homeWhat = std::string("the clear popup's home button ") + kClearHomePath;
    co_await IWaitFor(homeWhat, homeShown);
    co_await engine::WaitForSeconds(0.5f);  // a moment for the cheer
    engine::Ref<engine::GameObject> home = ActiveObject(kClearHomePath);
    co_await ITapObject(home);
    std::string hub = "SelectScene";
    co_await IWaitScene(hub);
    Milestone("play: home again");
}
