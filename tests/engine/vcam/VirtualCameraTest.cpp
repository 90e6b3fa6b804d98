// Virtual cameras: priority switches and blends, follow and aim, the free-look rig's rings,
// axes and input, target warps, and the 2D confiner.
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/CameraConfiner2D.h"
#include "engine/vcam/FreeLookCamera.h"
#include "engine/vcam/VirtualCamera.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

class VcamTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // This object has no Camera component, so the tests read the result from the brain itself:
        // its transform through Output(), and its outputLens().
        brain = GameObject::Create("Main Camera")->AddComponent<CameraBrain>();
        target = GameObject::Create("Robot")->transform();
    }
    VirtualCamera* MakeCamera(const char* name, Vector3 position, int priority) {
        GameObject* go = GameObject::Create(name);
        // Placed before the component is added, so the virtual camera already stands at its
        // position when it is created.
        go->transform()->SetPosition(position);
        auto* cam = go->AddComponent<VirtualCamera>();
        cam->priority = priority;
        return cam;
    }
    Vector3 Output() const { return brain->transform()->position(); }

    CameraBrain* brain = nullptr;
    Transform* target = nullptr;
};

TEST_F(VcamTest, HighestPriorityWinsAndSwitchesBlendOverTheBlendTime) {
    brain->defaultBlend = {CameraBlendStyle::Linear, 1.0f};
    VirtualCamera* a = MakeCamera("A", {0, 0, 0}, 10);
    VirtualCamera* b = MakeCamera("B", {10, 0, 0}, 5);
    b->lens.fieldOfView = 40;
    Step();
    EXPECT_EQ(brain->activeVirtualCamera(), a);
    EXPECT_FALSE(brain->isBlending()) << "the first camera cuts in";

    b->priority = 20;
    // Five frames of 0.1 s are half of the 1 s linear blend. The position is halfway from 0 to 10,
    // and the field of view halfway from A's default of 60 to B's 40, which is 50.
    Step(5);
    EXPECT_EQ(brain->activeVirtualCamera(), b);
    EXPECT_TRUE(brain->isBlending());
    EXPECT_NEAR(Output().x, 5.0f, 1e-4f);
    EXPECT_NEAR(brain->outputLens().fieldOfView, 50.0f, 1e-3f);
    Step(5);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(Output(), Vector3(10, 0, 0));

    // Deactivating the live camera hands over to the next one; equal priorities go to the newest.
    brain->defaultBlend.style = CameraBlendStyle::Cut;
    // B leaves the contest although its priority of 20 is still the highest, because an inactive
    // object's camera is not a candidate. C then ties with A at 10.
    b->gameObject()->SetActive(false);
    VirtualCamera* c = MakeCamera("C", {0, 5, 0}, 10);
    Step();
    EXPECT_EQ(brain->activeVirtualCamera(), c);
    EXPECT_EQ(Output(), Vector3(0, 5, 0));
    // Switching A off and on again makes it the most recently activated camera, so it now wins the
    // tie against C without any change of priority.
    a->SetEnabled(false);
    a->SetEnabled(true);
    Step();
    EXPECT_EQ(brain->activeVirtualCamera(), a);
}

TEST_F(VcamTest, DrivesTheOutputCamerasLens) {
    // A separate object is used because the lens is written to a Camera on the brain's own object,
    // which the fixture's brain does not have.
    GameObject* output = GameObject::Create("Output");
    auto* camera = output->AddComponent<Camera>();
    camera->fieldOfView = 35;
    auto* ownBrain = output->AddComponent<CameraBrain>();
    EXPECT_EQ(ownBrain->outputLens().fieldOfView, 35.0f) << "the camera's own lens until a camera is live";
    Step();
    EXPECT_EQ(camera->fieldOfView, 35.0f) << "no virtual camera: the camera is left alone";

    VirtualCamera* cam = MakeCamera("Ortho", {1, 2, 3}, 10);
    cam->lens.orthographic = true;
    cam->lens.orthographicSize = 9;
    cam->lens.fieldOfView = 50;
    Step();
    EXPECT_TRUE(camera->orthographic);
    EXPECT_EQ(camera->orthographicSize, 9.0f);
    // The field of view is copied even though the lens is orthographic, so the whole lens is
    // passed on and not just the values in use.
    EXPECT_EQ(camera->fieldOfView, 50.0f);
    EXPECT_EQ(output->transform()->position(), Vector3(1, 2, 3));
}

TEST_F(VcamTest, FollowsAtAnOffsetAndAimsAtTheTargetPlusAimOffset) {
    VirtualCamera* cam = MakeCamera("CloseUp", {0, 0, 0}, 10);
    cam->follow = target;
    cam->lookAt = target;
    cam->followOffset = {0, 0, -10};
    cam->aimOffset = {0, 1, 0};
    target->SetPosition({3, 0, 4});
    Step();
    // Target (3, 0, 4) plus the follow offset (0, 0, -10) gives (3, 0, -6).
    EXPECT_EQ(Output(), Vector3(3, 0, -6));
    // The aim point is (3, 1, 4), the target plus aimOffset. Seen from the camera at (3, 0, -6) it
    // lies in the direction (0, 1, 10).
    Vector3 expected = Vec3::Normalize(Vector3(0, 1, 10));
    // The dot product of two unit vectors is 1 only when they point the same way, so this compares
    // directions without comparing components.
    EXPECT_NEAR(glm::dot(brain->transform()->forward(), expected), 1.0f, 1e-5f);
    EXPECT_EQ(cam->transform()->position(), Output()) << "the camera's own transform follows its pose";
}

TEST_F(VcamTest, FreeLookSlidesBetweenRingsAndPlacesTheCameraByHeading) {
    auto* rig = GameObject::Create("FreeLook")->AddComponent<FreeLookCamera>();
    rig->follow = target;
    rig->lookAt = target;
    // The rings are listed from top to bottom, while the vertical axis runs upwards: 0 selects the
    // last ring, 0.5 the middle one and 1 the first.
    rig->orbits = {OrbitRing{6, 2}, OrbitRing{4, 6}, OrbitRing{0, 4}};
    struct Case {
        float y;
        float height;
        float radius;
    };
    // Values between rings are interpolated within their half of the axis. At 0.25, halfway from
    // {0, 4} to {4, 6}, the ring is {2, 5}; at 0.75, halfway from {4, 6} to {6, 2}, it is {5, 4}.
    for (Case c : {Case{0, 0, 4}, Case{0.25f, 2, 5}, Case{0.5f, 4, 6}, Case{0.75f, 5, 4}, Case{1, 6, 2}}) {
        OrbitRing ring = rig->RingAt(c.y);
        EXPECT_FLOAT_EQ(ring.height, c.height) << c.y;
        EXPECT_FLOAT_EQ(ring.radius, c.radius) << c.y;
    }
    rig->yAxis.value = 0.5f;
    rig->xAxis.value = 90;
    Step();
    // The middle ring has radius 6 and height 4. A camera that looks along +x at a target in the
    // origin has to stand on the opposite side, at x = -6.
    EXPECT_NEAR(Output().x, -6.0f, 1e-4f);
    EXPECT_NEAR(Output().y, 4.0f, 1e-4f);
    EXPECT_NEAR(Output().z, 0.0f, 1e-4f);
    EXPECT_NEAR(brain->transform()->eulerAngles().y, 90.0f, 1e-3f) << "a heading of 90 looks along +x";
}

TEST_F(VcamTest, FreeLookAxesFollowTheInputProviderWrapAndDecelerate) {
    GameObject* go = GameObject::Create("FreeLook");
    auto* provider = go->AddComponent<CameraInputProvider>();
    auto* rig = go->AddComponent<FreeLookCamera>();
    rig->follow = target;
    // No acceleration time means full speed from the first frame, so the expected angle is exact:
    // one 0.1 s frame adds 30 degrees to 170.
    rig->xAxis.accelTime = 0;
    rig->xAxis.decelTime = 0.2f;
    rig->xAxis.value = 170;
    rig->yAxis.accelTime = 0;
    provider->axisValues = {1, 1, 0};
    Step();
    EXPECT_FLOAT_EQ(rig->xAxis.value, -160.0f) << "200 wraps to -160";
    Step(5);
    EXPECT_FLOAT_EQ(rig->yAxis.value, 1.0f) << "the vertical axis clamps at the top ring";

    provider->axisValues = {0, 0, 0};
    float before = rig->xAxis.value;
    Step();
    EXPECT_GT(rig->xAxis.value, before) << "still gliding while it decelerates";
    // Together with the frame above these make 0.3 s without input, longer than the 0.2 s
    // deceleration, so the axis must be at rest before it is sampled again.
    Step(2);
    before = rig->xAxis.value;
    Step();
    EXPECT_EQ(rig->xAxis.value, before) << "stopped after the deceleration time";

    // The provider holds a non-zero input while disabled, so an unchanged axis can only mean that
    // its values are not being read.
    provider->axisValues = {1, 0, 0};
    provider->SetEnabled(false);
    Step(3);
    EXPECT_EQ(rig->xAxis.value, before) << "a disabled provider gives no input";
}

TEST_F(VcamTest, WarpNoticeMovesADampedCameraWithItsTarget) {
    VirtualCamera* cam = MakeCamera("Follow", {0, 0, 0}, 10);
    cam->follow = target;
    cam->positionDamping = 1.0f;
    Step();
    // Checked with ASSERT because the rest builds on it. The first frame puts the camera at its
    // offset at once despite the damping, so it starts settled.
    ASSERT_EQ(Output(), Vector3(0, 0, -10));

    target->SetPosition({100, 0, 0});
    // The delta is the same displacement the target has just made. The camera is shifted by it as
    // well, which leaves no distance for the damping to work off.
    cam->OnTargetObjectWarped(target, {100, 0, 0});
    Step();
    EXPECT_NEAR(Output().x, 100.0f, 1e-3f);

    target->SetPosition({200, 0, 0});
    Step();
    // The same jump of 100 without the notice: starting from x = 100, one frame of 0.1 s against a
    // damping of 1 covers less than half of the way.
    EXPECT_LT(Output().x, 150.0f) << "without the notice the camera glides after the target";
}

TEST_F(VcamTest, ConfinerKeepsTheOrthographicViewInsideTheArea) {
    auto* area = GameObject::Create("Area")->AddComponent<ConfinerArea2D>();
    // The area is centred on the origin, so it covers x -10..10 and y -5..5.
    area->size = {20, 10};
    VirtualCamera* cam = MakeCamera("Cam2D", {0, 0, -10}, 10);
    cam->follow = target;
    cam->lens.orthographic = true;
    cam->lens.orthographicSize = 2;
    auto* confiner = cam->gameObject()->AddComponent<CameraConfiner2D>();
    confiner->boundingShape2D = area;
    // Set by hand because the brain has no Camera. The confiner needs it for the view's width: at
    // orthographic size 2 the view reaches 2 up and 4 sideways, which leaves the centre x -6..6
    // and y -3..3.
    brain->outputAspect = 2.0f;

    struct Case {
        Vector3 target;
        float size;
        Vector2 expected;
    };
    const Case cases[] = {
        {{1, 1, 0}, 2, {1, 1}},      // inside: untouched
        {{100, 100, 0}, 2, {6, 3}},  // corner: view edge on the area edge
        {{-100, 0, 0}, 2, {-6, 0}},
        {{100, 100, 0}, 10, {0, 0}},  // view larger than the area: centred
    };
    for (const Case& c : cases) {
        target->SetPosition(c.target);
        cam->lens.orthographicSize = c.size;
        Step();
        EXPECT_NEAR(Output().x, c.expected.x, 1e-4f) << c.target.x << "," << c.target.y << " size " << c.size;
        EXPECT_NEAR(Output().y, c.expected.y, 1e-4f) << c.target.x << "," << c.target.y << " size " << c.size;
        // The confiner moves the camera in x and y only, so the depth given by the follow offset
        // must survive every case.
        EXPECT_EQ(Output().z, -10.0f);
    }

    // A triangle (hypotenuse x + 2y = 0) pulls the centre to the nearest point of its edge.
    area->points = {{-10, -5}, {10, -5}, {-10, 5}};
    // The nearest point to (8, 4) on the line x + 2y = 0 is found by subtracting (8 + 2 * 4) / 5 =
    // 3.2 times the normal (1, 2), which gives (4.8, -2.4).
    cam->lens.orthographicSize = 0.5f;
    target->SetPosition({8, 4, 0});
    Step();
    EXPECT_NEAR(Output().x, 4.8f, 1e-4f);
    EXPECT_NEAR(Output().y, -2.4f, 1e-4f);
}

}  // namespace
