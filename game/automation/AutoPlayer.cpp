// The automated player's frame: its gestures, waits, milestones and the stop when it is stuck; the
// road itself is in AutoPlayRoad.cpp.
#include "game/automation/AutoPlayer.h"

#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "game/automation/AutoPlayTools.h"
#include "game/automation/ScenarioSteps.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"
#include "game/services/adscreen/AdScreenOverlay.h"

namespace {
// Begin sets this before it adds the component, because AddComponent passes no arguments on and
// Start needs the input system. It is not owned here.
engine::InputSystem* gInput = nullptr;
}

AutoPlayer* AutoPlayer::Begin(engine::InputSystem& input, AutoPlayOptions options) {
    gInput = &input;
    engine::GameObject* go = engine::GameObject::Create("AutoPlayer");
    engine::Object::DontDestroyOnLoad(go);
    auto* player = go->AddComponent<AutoPlayer>();
    // The options arrive only after AddComponent, so nothing may read them before Start, which
    // begins the road.
    player->options_ = std::move(options);
    return player;
}

void AutoPlayer::Start() {
    pointer_ = std::make_unique<engine::ScriptedInput>(*gInput);
    // The stuck clock starts with the player. Left at 0, a player begun 25 s into the game with a
    // limit of 20 would be stopped on its first check.
    lastProgress_ = engine::Time::unscaledTime();
    StartCoroutine(IPlay());
}

void AutoPlayer::Update() {
    if (finished_) return;
    // Only Milestone and Progress push this clock forward; Expect merely changes the name in the
    // message. With a limit of 20 and the last progress at 100 s, the run stops on the first frame
    // past 120 s, so any longer stretch of work must report progress on the way.
    if (engine::Time::unscaledTime() - lastProgress_ > options_.stuckSeconds)
        Stop(kStuckExitCode, "stuck for " + std::to_string(static_cast<int>(options_.stuckSeconds)) +
                                 " s waiting for " + waitingFor_);
}

void AutoPlayer::Milestone(const std::string& line) {
    milestones_.push_back(line);
    lastProgress_ = engine::Time::unscaledTime();
    std::printf("autoplay: %s\n", line.c_str());
    std::fflush(stdout);
}

void AutoPlayer::Progress() { lastProgress_ = engine::Time::unscaledTime(); }

void AutoPlayer::Stop(int exitCode, const std::string& reason) {
    // The first stop wins: a later call changes neither the exit code nor the reason.
    if (finished_) return;
    finished_ = true;
    exitCode_ = exitCode;
    failure_ = reason;
    StopAllCoroutines();
    // A gesture halted between its press and its release can no longer let go itself, so the
    // pointer is lifted here.
    if (pointer_ && pointer_->pressed()) pointer_->Release();
    if (exitCode == 0) {
        std::printf("autoplay: %s\n", reason.c_str());
    } else {
        std::printf("autoplay: stopped: %s\n", reason.c_str());
        engine::Debug::LogError("autoplay: stopped: " + reason);
    }
    std::fflush(stdout);
    engine::Engine::Get().Quit();
}

engine::Coroutine AutoPlayer::ITap(engine::Vector2 point) {
    // Press and release fall in different frames so the game sees the pointer down before it goes
    // up. The last frame lets it react before the caller looks at the result.
    pointer_->Press(point);
    co_await engine::NextFrame{};
    pointer_->Release();
    co_await engine::NextFrame{};
}

engine::Coroutine AutoPlayer::IDrag(engine::Vector2 from, engine::Vector2 to, float seconds,
                                    engine::Ref<engine::GameObject> lifted) {
    dragLifted_ = false;
    pointer_->Press(from);
    co_await engine::NextFrame{};
    float start = engine::Time::unscaledTime();
    while (true) {
        // For a drag of 0.5 s, 0.25 s gives t = 0.5, the midpoint; a late frame at 0.52 s gives
        // 1.04, clamped so the pointer lands exactly on `to`. A duration of 0 jumps there in one
        // move.
        float t = seconds > 0 ? (engine::Time::unscaledTime() - start) / seconds : 1.0f;
        pointer_->Move(glm::mix(from, to, std::min(t, 1.0f)));
        co_await engine::NextFrame{};
        // Once set, this stays set until the next drag, so the object may turn active again before
        // the drag ends without the pick-up being forgotten.
        if (lifted && !lifted->activeInHierarchy()) dragLifted_ = true;
        if (t >= 1.0f) break;
    }
    co_await engine::NextFrame{};  // held a moment at the end, as a finger would
    pointer_->Release();
    co_await engine::NextFrame{};
}

engine::Coroutine AutoPlayer::ITapObject(engine::Ref<engine::GameObject> object) {
    // The ad and the notice go first, as either would take the tap. Both calls return at once when
    // nothing is in the way.
    co_await IWaitNoAd();
    co_await ICloseSaveProblemNotice();
    // Popups grow in and lists glide: tap once the object has stood still on screen for a few frames.
    std::optional<engine::Vector2> point;
    engine::Vector3 size{0.0f};
    int still = 0;
    // The first frame has no earlier point to compare with, so an object at rest is tapped after
    // four frames: the count runs 0, 1, 2, 3. An object that never settles is tapped after 180
    // frames all the same.
    for (int frame = 0; frame < 180 && still < 3; ++frame) {
        std::optional<engine::Vector2> now = ScreenPointOf(object.get());
        engine::RectTransform* rect = object ? engine::RectTransform::Of(object.get()) : nullptr;
        // The size is compared too, because a popup growing around its centre keeps the same
        // point. Objects without a rectangle have size zero and are judged by position alone.
        engine::Vector3 nowSize = rect ? rect->worldBounds().extents : engine::Vector3(0.0f);
        bool same = now && point && glm::distance(*now, *point) < 0.25f && glm::distance(nowSize, size) < 0.25f;
        still = same ? still + 1 : 0;
        point = now;
        size = nowSize;
        co_await engine::NextFrame{};
    }
    // A frame has passed since the last measurement, so the point is read afresh. An object that
    // is null by now has no point and ends the run.
    point = ScreenPointOf(object.get());
    if (!point) {
        Stop(kStuckExitCode, "\"" + (object ? object->name : std::string("nothing")) + "\" is not on screen");
        co_return;
    }
    co_await ITap(*point);
}

engine::Coroutine AutoPlayer::IWaitFor(std::string what, std::function<bool()> ready) {
    Expect(what);
    // There is no time limit here: a wait that never comes true is ended by Update, whose Stop
    // halts the coroutines. A condition that already holds costs no frame.
    while (!ready()) {
        // Closing the notice taps a button, and that tap can wait here again for an ad to go. The
        // flag keeps the inner wait from starting a second closing.
        if (!closingNotice_ && autoplay::OpenSaveProblemNotice()) {
            co_await ICloseSaveProblemNotice();
            Expect(what);
            continue;
        }
        // An interstitial ad (shown after a scene change) is closed once its close button shows.
        std::optional<engine::AdScreenView> ad = ShowingAd();
        // Rewarded ads are left alone: IAcceptAdOffer closes those itself once the reward is
        // earned.
        if (ad && !ad->rewarded && ad->closeVisible) {
            if (std::optional<engine::Vector2> close = Pellix::Ad::AdScreenOverlay::CloseButtonScreenPoint()) {
                co_await ITap(*close);
                Milestone("closed an interstitial ad");
                Expect(what);
                continue;
            }
        }
        co_await engine::NextFrame{};
    }
}

engine::Coroutine AutoPlayer::ICloseSaveProblemNotice() {
    // ITapObject below calls back into this method; the flag makes that inner call return at once
    // instead of recursing without end.
    if (closingNotice_ || !autoplay::OpenSaveProblemNotice()) co_return;
    closingNotice_ = true;
    engine::Ref<engine::GameObject> ok = autoplay::ConfirmButtonUnder(autoplay::OpenSaveProblemNotice()->gameObject());
    co_await ITapObject(ok);
    // The tap is not checked for success. If the notice is still open, the next pass of IWaitFor
    // finds it and taps again.
    closingNotice_ = false;
    Milestone("closed the notice that progress cannot be saved");
}

engine::Coroutine AutoPlayer::IWaitNoAd() {
    if (!ShowingAd()) co_return;
    // The outer wait's name is put back afterwards, so a later stop message names what the player
    // was really after.
    std::string was = waitingFor_;
    std::function<bool()> noAd = [] { return !ShowingAd(); };
    std::string adWhat = "the ad on screen to close";
    co_await IWaitFor(adWhat, noAd);
    Expect(was);
}

std::optional<engine::AdScreenView> AutoPlayer::ShowingAd() {
    engine::Services* services = engine::Services::Current();
    return services ? services->desktopAdNetwork().ActiveScreenView() : std::nullopt;
}

engine::Coroutine AutoPlayer::IWaitScene(std::string name) {
    // The name is captured by value because the check runs over many frames. Arrival means only
    // that the scene is active; a fade may still cover it, which ScreenCovered tells.
    std::function<bool()> arrived = [name] {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s && s->name() == name;
    };
    std::string what = "the scene " + name;
    co_await IWaitFor(what, arrived);
}
