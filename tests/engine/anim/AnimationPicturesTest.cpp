// Offscreen pictures of a walking test robot (parts swinging), a particle burst and a free-look
// orbit, written to <build>/pictures/anim/; each picture is checked at sampled pixels.
#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GLBackend.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/FreeLookCamera.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

// Renders small scenes offscreen at 640 x 360 and checks them at projected points or by counting
// coloured pixels. Each test calls MakeStage first, which builds the camera, light, robot and
// free-look rig that the fixture's pointers then refer to. From there the order is to set the
// animation, particles or rig axes, step the engine, and only then take the picture. Pixel checks
// use the same camera that drew the picture, so no step may come between the two.
const Color kBackground{0.1f, 0.1f, 0.15f, 1};
// Red is six times green here, well past the 1.8 times that IsArm asks for, which leaves room for
// the lighting to change the shade.
const Color kArmColour{0.9f, 0.15f, 0.1f, 1};

class AnimationPicturesTest : public test::EngineTest {
protected:
    void SetUp() override {
        // Step counts in these tests are thirtieths of a second: Step(15) is half a second.
        frameTime = 1.0f / 30.0f;
        EngineTest::SetUp();
        std::string error;
        OffscreenGL gl = OpenOffscreenGL(640, 360, GLBackendOptions{}.samples, &error);
        window = std::move(gl.window);
        if (gl.backend) renderer = std::make_unique<RenderSystem>(std::move(gl.backend));
        // A machine without a usable context skips the tests instead of failing them. TearDown
        // still runs after a skip, hence its null check on the renderer.
        if (!renderer) GTEST_SKIP() << "no OpenGL: " << error;
        engine().AddSystem(renderer.get());
        folder = std::filesystem::path(MARVASK_BINARY_DIR) / "pictures" / "anim";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // The engine lets go of the renderer before its own teardown. The renderer is destroyed
        // after that, and the window last, because the renderer's GL objects need the window's
        // context.
        if (renderer) engine().RemoveSystem(renderer.get());
        EngineTest::TearDown();
        renderer.reset();
        window.reset();
    }

    // Builds a joint and its mesh as two objects. The returned node is the pivot the animation
    // turns, and the box hangs from it at meshOffset. ArmL is 0.8 tall with an offset of -0.4, so
    // it reaches from the shoulder down to -0.8 and swings about its top end, not its middle.
    Transform* Part(const char* name, Transform* parent, Vector3 at, Vector3 size, Vector3 meshOffset,
                    Color colour) {
        Transform* node = GameObject::Create(name, parent)->transform();
        node->SetLocalPosition(at);
        GameObject* shape = GameObject::Create(std::string(name) + "Mesh", node);
        shape->transform()->SetLocalPosition(meshOffset);
        shape->AddComponent<MeshFilter>()->SetMesh(Primitives::Box(size));
        shape->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Standard", colour));
        return node;
    }
    // Robot parts as the test robot's controller names them.
    GameObject* MakeRobot() {
        GameObject* robot = GameObject::Create("TestRobot");
        Color grey{0.7f, 0.72f, 0.75f, 1}, blue{0.2f, 0.4f, 0.9f, 1};
        Transform* body =
            Part("Body", robot->transform(), {0, 1, 0}, {0.8f, 0.9f, 0.5f}, {0, 0.45f, 0}, grey);
        Part("Head", body, {0, 0.95f, 0}, {0.5f, 0.45f, 0.45f}, {0, 0.22f, 0}, blue);
        Part("ArmL", body, {-0.55f, 0.8f, 0}, {0.22f, 0.8f, 0.22f}, {0, -0.4f, 0}, kArmColour);
        Part("ArmR", body, {0.55f, 0.8f, 0}, {0.22f, 0.8f, 0.22f}, {0, -0.4f, 0}, kArmColour);
        // The legs hang from the robot's root, not from Body like the head and arms, so a movement
        // of the body does not carry them along.
        Part("LegL", robot->transform(), {-0.22f, 1.0f, 0}, {0.28f, 0.95f, 0.3f}, {0, -0.5f, 0}, blue);
        Part("LegR", robot->transform(), {0.22f, 1.0f, 0}, {0.28f, 0.95f, 0.3f}, {0, -0.5f, 0}, blue);
        std::string error;
        robot->AddComponent<Animator>()->runtimeAnimatorController =
            AnimatorController::Load("TestRobot", &error);
        EXPECT_TRUE(error.empty()) << error;
        return robot;
    }
    void MakeStage() {
        GameObject* output = GameObject::Create("Main Camera");
        camera = output->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = kBackground;
        brain = output->AddComponent<CameraBrain>();
        // With a cut, the output camera takes the rig's pose at once, with no blend to wait for
        // before the first picture.
        brain->defaultBlend.style = CameraBlendStyle::Cut;
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>()->shadows = LightShadows::None;
        robot = MakeRobot();
        rig = GameObject::Create("FreeLook")->AddComponent<FreeLookCamera>();
        rig->follow = robot->transform();
        rig->lookAt = robot->transform()->Find("Body");
        rig->orbits = {OrbitRing{4, 3}, OrbitRing{1.5f, 5}, OrbitRing{0.5f, 4}};
        rig->lens.fieldOfView = 40;
    }
    // Does not step the engine, so callers do that first. A failed capture is reported and yields
    // an empty image, which lets the test go on.
    Image Shoot(const std::string& name) {
        std::optional<Image> image = renderer->CaptureScreen();
        EXPECT_TRUE(image.has_value());
        if (!image) return {};
        std::string error;
        EXPECT_TRUE(image->WritePNG((folder / (name + ".png")).string(), &error)) << error;
        return *image;
    }
    Vector2 ScreenOf(Vector3 world) const {
        Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // The arm is the only red thing; its side faces the camera away from the light, so judge by hue.
    static bool IsArm(Color c) { return c.r > 0.2f && c.r > c.g * 1.8f && c.r > c.b * 1.8f; }
    static bool IsBackground(Color c) { return glm::length(Vector3(c) - Vector3(kBackground)) < 0.05f; }

    // Declared before the renderer, so that it also outlives it when members are destroyed in
    // reverse order.
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderSystem> renderer;
    std::filesystem::path folder;
    // These four point into the scene, which owns the objects; they are null until MakeStage runs.
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    FreeLookCamera* rig = nullptr;
    GameObject* robot = nullptr;
};

TEST_F(AnimationPicturesTest, WalkingRobotSwingsItsArms) {
    MakeStage();
    robot->GetComponent<Animator>()->SetBool("isWalk", true);
    rig->xAxis.value = 90;  // from the robot's left side, where the arm swings across the picture
    Step(15);               // through the fade into the walk
    Transform* arm = robot->transform()->Find("Body/ArmL");
    std::vector<Vector2> hands;
    for (int i = 0; i < 3; ++i) {
        Step(5);  // a sixth of the 1 s walk cycle between pictures
        Image picture = Shoot("robot_walk_" + std::to_string(i));
        // A point 0.65 below the shoulder lies inside the 0.8 long arm, near its free end, where
        // the swing is widest. It is taken through the arm's transform, so it follows the animated
        // pose.
        Vector2 hand = ScreenOf(arm->TransformPoint({0, -0.65f, 0}));
        hands.push_back(hand);
        EXPECT_TRUE(IsArm(picture.GetPixel(static_cast<int>(hand.x), static_cast<int>(hand.y))))
            << "picture " << i << ": the arm is drawn where the animation put it";
    }
    // The first and third pictures are ten frames apart, a third of the walk cycle, and the hand
    // must have moved by more than ten pixels.
    EXPECT_GT(glm::length(hands[0] - hands[2]), 10.0f) << "the arm swings between pictures";
}

TEST_F(AnimationPicturesTest, ParticleBurstSpreadsThenFades) {
    MakeStage();
    GameObject* effect = GameObject::Create("Burst");
    // Kept inactive while it is set up, so the particle system first becomes active with all its
    // settings in place.
    effect->SetActive(false);
    effect->transform()->SetPosition({1.6f, 1.4f, -0.8f});  // beside the robot, nearer the camera
    auto* burst = effect->AddComponent<ParticleSystem>();
    burst->main.playOnAwake = false;
    burst->main.looping = false;
    burst->main.duration = 0.5f;
    burst->main.startLifetime = 0.8f;
    burst->main.startSpeed = MinMaxFloat(1.5f, 3.0f);
    burst->main.startSize = 0.35f;
    burst->main.startColor = Color(1.0f, 0.85f, 0.2f, 1);
    // No steady emission: the particles come from the burst alone, so the picture can empty again.
    burst->emission.rateOverTime = 0;
    burst->emission.bursts = {ParticleBurst{0, 80, 1, 0.01f}};
    burst->shape.shapeType = ParticleSystemShapeType::Sphere;
    burst->shape.radius = 0.2f;
    burst->colorOverLifetime = {true, {ColorKey{0, Colors::white}, ColorKey{1, Color(1, 1, 1, 0)}}};
    effect->SetActive(true);
    rig->xAxis.value = 30;
    Step();

    auto yellowCount = [](const Image& image) {
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                Color c = image.GetPixel(x, y);
                // The start colour passes with blue at 0.2, while the grey body has 0.75 blue and
                // the red arm only 0.15 green, so neither counts by its base colour.
                n += c.r > 0.6f && c.g > 0.5f && c.b < 0.45f ? 1 : 0;
            }
        return n;
    };
    int before = yellowCount(Shoot("burst_0_before"));
    burst->Play();
    // Four frames are about 0.13 s, early in the 0.8 s lifetime, so the particles have spread but
    // hardly faded.
    Step(4);
    int spread = yellowCount(Shoot("burst_1_spread"));
    // Brings the time since Play to 34 frames, about 1.13 s, past both the 0.5 s duration and the
    // 0.8 s lifetime.
    Step(30);
    int after = yellowCount(Shoot("burst_2_after"));
    EXPECT_TRUE(burst->isStopped());
    EXPECT_LT(before, 50);
    // Measured against the first picture, so yellowish pixels already in the scene do not count:
    // with 12 before, more than 512 are needed.
    EXPECT_GT(spread, before + 500) << "the burst covers part of the picture";
    EXPECT_LT(after, 50) << "gone once every particle died";
}

TEST_F(AnimationPicturesTest, FreeLookOrbitsAroundTheRobot) {
    MakeStage();
    Transform* body = robot->transform()->Find("Body");
    std::vector<Vector3> positions;
    for (int i = 0; i < 3; ++i) {
        // Gives -180, -60 and 60 degrees, three directions evenly spread around the robot, while
        // the line below raises the vertical axis through 0.3, 0.5 and 0.7.
        rig->xAxis.value = -180.0f + 120.0f * static_cast<float>(i);
        rig->yAxis.value = 0.3f + 0.2f * static_cast<float>(i);
        Step();
        Image picture = Shoot("orbit_" + std::to_string(i));
        positions.push_back(camera->transform()->position());
        Vector2 centre = ScreenOf(body->TransformPoint({0, 0.45f, 0}));
        // Half of the 640 pixel width. Only x is checked, as the height of the body in the picture
        // may vary with the vertical axis.
        EXPECT_NEAR(centre.x, 320.0f, 2.0f) << "the rig keeps the robot in the middle";
        EXPECT_FALSE(IsBackground(picture.GetPixel(static_cast<int>(centre.x), static_cast<int>(centre.y))));
        // Compared as an angle difference because the same heading can be written in two ways: 300
        // and -60 degrees differ by 0 here, not by 360.
        EXPECT_NEAR(Mathf::DeltaAngle(camera->transform()->eulerAngles().y, rig->xAxis.value), 0.0f, 0.5f);
    }
    EXPECT_GT(Vec3::Distance(positions[0], positions[1]), 3.0f);
    EXPECT_GT(Vec3::Distance(positions[1], positions[2]), 3.0f);
}

}  // namespace
