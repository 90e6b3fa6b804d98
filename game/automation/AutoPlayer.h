// The game playing itself through the pointer, the way a child would: the intro's start, the hub to
// each robot (unlocking it through the ad offer when it is locked), its assembly stage by stage with
// one deliberate wrong drop and locked parts unlocked through the ad offer, the clear popup, the
// play scene, and home again. It reads the scenes to decide where to touch, and acts only by
// pressing, moving and releasing the pointer.
//
// One line per milestone goes to standard output ("autoplay: ..."). When nothing has moved on for
// `stuckSeconds` of game time the run stops with exit code 4 and the reason.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Math.h"
#include "engine/services/AdScreen.h"

class Mark;
class UIPopupBehaviour;
class UIVirtualButton;

namespace engine {
class GameObject;
class InputSystem;
}  // namespace engine

struct AutoPlayOptions {
    std::vector<int> robots;  // character ids to play, in order; empty: every robot of the table
    double stuckSeconds = 20;
    bool again = false;       // after the road, the robots' roads again from the hub, until the run ends
    // The assist mode switched on at the start; each part placed by a tap on its tray picture.
    bool assist = false;
};

class AutoPlayer : public engine::Behaviour {
public:
    static constexpr int kStuckExitCode = 4;

    // Makes the player (kept across scenes) and starts the road on the next frame.
    static AutoPlayer* Begin(engine::InputSystem& input, AutoPlayOptions options);

    bool finished() const { return finished_; }
    // 0 once the whole road is played; kStuckExitCode after a stop.
    int exitCode() const { return exitCode_; }
    const std::string& failure() const { return failure_; }
    // The milestones reached, in order (also printed).
    const std::vector<std::string>& milestones() const { return milestones_; }

    void Start() override;
    void Update() override;

private:
    // What the player is waiting for, named in the stop message when it takes too long.
    void Expect(std::string what) { waitingFor_ = std::move(what); }
    void Milestone(const std::string& line);
    // Something moved on without a line of its own (a part placed, an ad on screen).
    void Progress();
    void Stop(int exitCode, const std::string& reason);

    // Pointer gestures; each ends with the pointer released.
    engine::Coroutine ITap(engine::Vector2 point);
    // A drag; when `lifted` is given, dragLifted_ tells whether it left the screen (went inactive)
    // during the drag, as a tray picture does when its part is picked up.
    engine::Coroutine IDrag(engine::Vector2 from, engine::Vector2 to, float seconds,
                            engine::Ref<engine::GameObject> lifted = nullptr);
    // Taps an object (a UI element at its rectangle's centre, a world object where it is drawn).
    engine::Coroutine ITapObject(engine::Ref<engine::GameObject> object);
    // Waits until `ready` holds; `what` names the wait for a stop message.
    engine::Coroutine IWaitFor(std::string what, std::function<bool()> ready);
    engine::Coroutine IWaitScene(std::string name);
    // An ad on screen takes every press: waits until it is gone (interstitials are closed).
    engine::Coroutine IWaitNoAd();
    // The notice that progress cannot be saved takes every press: a parent confirms it.
    engine::Coroutine ICloseSaveProblemNotice();
    // The full-screen ad on screen now, if any.
    static std::optional<engine::AdScreenView> ShowingAd();

    engine::Coroutine IPlay();
    engine::Coroutine IIntro();
    // The hub: to the robot's cell, its unlock when locked, and its start.
    engine::Coroutine IHub(int characterId);
    // The assembly scene: every stage, the clear popup and its play button.
    engine::Coroutine IAssembly(int characterId);
    // The play scene: the stage played to its clear popup, then home to the hub.
    engine::Coroutine IPlayScene(int characterId);
    // The stage: every mark used, locked skills, marks and the transform unlocked through the ad
    // offer, the other mode visited when the clear needs it; ends with the clear popup open.
    engine::Coroutine IPlayStage(int characterId);
    // Taps a mark and follows the robot to the obstacle and through its action; a tap that leads
    // nowhere counts in `tries` (by obstacle id).
    engine::Coroutine IUseMark(std::string name, Mark* mark, std::map<int, int>* tries);
    // Tells each obstacle's hits and clear as they happen, whatever reached it.
    engine::Coroutine IWatchObstacles(std::string name);
    engine::Coroutine IUnlockSkill(std::string name, UIVirtualButton* button);
    // Presses the transform button (unlocking the transform first when it is locked) and waits for
    // the robot of the other mode.
    engine::Coroutine ITransformRobot(std::string name);
    // Pushes the joystick back for a moment: the robot walks a few steps toward the camera.
    engine::Coroutine IWalkABit();
    // Drags across the stage to turn the orbit camera a little.
    engine::Coroutine ITurnCamera();
    // Waits a moment for the ad offer after a press; offerSeen_ tells whether it opened.
    engine::Coroutine IWaitOffer();
    // Answers the ad offer with "watch", waits for the rewarded ad and closes its screen.
    engine::Coroutine IAcceptAdOffer(std::string what);
    // Waits for the notice `open` finds, lets it show for `linger` seconds, confirms it and waits
    // until it has closed.
    engine::Coroutine ICloseNotice(std::string what, std::function<UIPopupBehaviour*()> open, float linger);

    std::unique_ptr<engine::ScriptedInput> pointer_;
    AutoPlayOptions options_;
    std::vector<std::string> milestones_;
    std::string waitingFor_ = "the intro scene";
    double lastProgress_ = 0;
    bool dragLifted_ = false;
    bool closingNotice_ = false;
    bool offerSeen_ = false;
    bool finished_ = false;
    int exitCode_ = 0;
    std::string failure_;
};
