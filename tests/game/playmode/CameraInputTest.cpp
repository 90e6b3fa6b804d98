// The orbit camera's drag filter: a drag that begins on the controls never turns the camera, even
// when it moves off them; a drag that begins on the open stage does.
#include "game/playmode/CameraInputLayerMask.h"

#include "RobotSceneFixture.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "game/playmode/PlayerInputProvider.h"

namespace {

using robottest::RobotSceneTest;

class CameraInputTest : public RobotSceneTest {
protected:
    engine::FreeLookCamera* MakeRig(Robot* robot) {
        engine::Camera::main()->gameObject()->AddComponent<engine::CameraBrain>();
        engine::GameObject* rig = engine::GameObject::Create("FreeLook");
        auto* camera = rig->AddComponent<engine::FreeLookCamera>();
        camera->follow = robot->transform();
        camera->inputProvider = rig->AddComponent<PlayerInputProvider>();
        auto* mask = rig->AddComponent<CameraInputLayerMask>();
        mask->passLayerMask = engine::LayerMask::GetMask({"UI"});
        return camera;
    }
    // Drags from `from` by `by` pixels over half a second.
    void Drag(engine::Vector2 from, engine::Vector2 by) {
        finger.Press(from);
        Step();
        for (int i = 1; i <= 25; ++i) {
            finger.Move(from + by * (i / 25.0f));
            Step();
        }
        finger.Release();
        Step(10);
    }
};

TEST_F(CameraInputTest, ADragThatBeginsOnAButtonNeverOrbitsTheCamera) {
    Robot* robot = OpenStage(1);
    ASSERT_NE(robot, nullptr);
    engine::FreeLookCamera* rig = MakeRig(robot);
    Step(5);
    float heading = rig->xAxis.value;
    // From the skill button, out across the open stage.
    Drag(PointOf("InputsCanvas/SafeArea/Pad/Skill3"), {-500, 0});
    EXPECT_EQ(rig->xAxis.value, heading);
    EXPECT_FALSE(rig->inputProvider->enabled());
    // The same drag begun on the open stage turns it.
    Drag({700, 450}, {-500, 0});
    EXPECT_GT(std::fabs(engine::Mathf::DeltaAngle(heading, rig->xAxis.value)), 5.0f);
    EXPECT_FALSE(rig->inputProvider->enabled()) << "off again at release";
}

}  // namespace
