// A headless game on a copy of the shipped content that opens the play scene for one robot mode the
// way a child gets there (intro start, the hub, the robot's assembly scene, its play button), steps
// at a fixed 1/32 s, and drives the stage by a scripted finger: taps on marks, buttons and popups.
//
//   class MyTest : public playscene::PlaySceneFixture {};
//   TEST_F(MyTest, Something) {
//       ASSERT_TRUE(OpenPlayScene(1)) << Log();            // Max in dino mode, stage laid out
//       Mark* mark = VisibleMarks().front();
//       ASSERT_TRUE(TapMark(mark));                          // the robot sets off
//       ASSERT_TRUE(WaitFor([&] { return Inputs()->states == States::Action; }, 20));
//   }
//
// Link `marvask_playscene_fixture` (it brings the whole game). Each test has its own content copy
// and data folder; nothing is shared between tests.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiRenderer.h"
#include "game/flow/IntroTestSupport.h"
#include "game/playmode/States.h"

class Mark;
class MarkController;
class PlayModeManager;
class PlayerInputs;
class Robot;
class UIPopupBehaviour;

namespace playscene {

class PlaySceneFixture : public introtest::ServicesGameTest {
public:
    static constexpr float kFrameTime = 1.0f / 32.0f;

protected:
    void ChangeContent() override;
    void SetUp() override;
    void TearDown() override;

    // --- the road -------------------------------------------------------------------------------
    // Opens the play scene for `characterId` (1..8) from the assembly scene's play button; true once
    // the robot stands on its stage, the fade-in is over and no ad covers the screen.
    bool OpenPlayScene(int characterId);
    // Only the hub: the intro's start tapped, the select scene shown.
    bool ReachSelectScene();
    // The assembly scene of `characterId` (its group loaded, the puzzle built).
    bool EnterAssembly(int characterId);
    // The assembly scene's play button: loads the play group and opens the play scene. True once the
    // play scene is active (not yet uncovered).
    bool PressPlay(int characterId);
    // Waits for the stage: robot made, fade-in over, scene-change ad closed.
    bool WaitForStage();

    // --- the stage ------------------------------------------------------------------------------
    static PlayModeManager* Manager();
    static MarkController* Marks();
    static engine::GameObject* Character();
    static Robot* PlayedRobot();
    static PlayerInputs* Inputs();
    // Marks on screen now (their carrier's skill owned), in the controller's order.
    static std::vector<Mark*> VisibleMarks();
    // Where a mark's button is drawn on screen; nullopt when it is not shown.
    static std::optional<engine::Vector2> MarkPoint(Mark* mark);

    // --- the finger -----------------------------------------------------------------------------
    void TapAt(engine::Vector2 at);
    // Taps a UI element at the centre of its rectangle; false when it is missing or hidden.
    bool TapUi(const std::string& path);
    bool TapMark(Mark* mark);
    // The popup of that asset while it shows, or nullptr.
    static UIPopupBehaviour* OpenPopup(const std::string& prefab);
    // Taps the confirming button of the popup of that asset (its "Ok", "Watch", "Yes" or "Home").
    bool ConfirmPopup(const std::string& prefab);

    // --- time and ads ---------------------------------------------------------------------------
    // Steps until `done` holds, at most `seconds` of game time (ads and their pauses count as frames).
    bool WaitFor(const std::function<bool()>& done, float seconds);
    // Closes a full-screen ad as a child would once its close button shows; false when none was up.
    bool CloseFullScreenAd();
    // Answers an open ad offer with "watch", lets the rewarded ad run its countdown and closes it.
    bool WatchOfferedAd();

    // --- pictures -------------------------------------------------------------------------------
    // Opens an offscreen OpenGL context for pictures; false, with the reason in `pixelsMissing`, when
    // none can be had (skip the test then). Frames are still stepped without drawing.
    bool UsePixels();
    // The next frame, drawn and written to <build>/test-output/<folder>/<name>.
    std::optional<engine::Image> Picture(const std::string& folder, const std::string& name);

    // The engine log so far, for failure messages.
    std::string Log() const;

    std::unique_ptr<engine::PhysicsWorld> physics;
    std::unique_ptr<engine::NavMeshSystem> nav;
    engine::InputSystem input;
    engine::ScriptedInput finger{input};
    std::string pixelsMissing;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::RenderSystem> renderer;
    std::unique_ptr<engine::UiRenderer> uiRenderer;
};

}  // namespace playscene
