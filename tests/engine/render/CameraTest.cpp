// Camera conversions: screen, viewport and world round trips and screen rays, in both backends;
// on the GL backend the pixel a world point maps to also shows what is drawn there.
#include "RenderTestSupport.h"

namespace {

using namespace engine;

// Checks that a camera's conversions undo each other and that they name the pixel where the
// renderer draws. Each CameraCase is run with both backends: the test poses one camera, checks the
// conversions by arithmetic, then steps the engine once and inspects the prepared pass and, on GL,
// the captured picture. UseBackend must come before Step, because it makes the renderer those
// later checks read. A second fixture checks which camera Camera::main() returns as cameras are
// tagged, disabled and deactivated.
struct CameraCase {
    const char* name;
    bool orthographic;
    Rect viewport;
};

class CameraConversions : public test::RenderTest,
                          public ::testing::WithParamInterface<std::tuple<test::Backend, CameraCase>> {};

TEST_P(CameraConversions, RoundTripsAndRaysAgreeWithWhatIsDrawn) {
    auto [backend, c] = GetParam();
    // GTEST_SKIP returns from the function it stands in, so the skip has to be here in the test
    // body and not in UseBackend.
    if (!UseBackend(backend)) GTEST_SKIP() << skipReason;
    // Off the origin and turned about two axes, so a conversion that left out the position or the
    // rotation would miss.
    Camera* camera = MakeCamera({1, 2, -5}, {15, -10, 0});
    camera->orthographic = c.orthographic;
    camera->orthographicSize = 3;
    camera->rect = c.viewport;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Colors::black;

    const Vector3 points[] = {{0, 0, 0}, {-1.2f, 1.5f, 2}, {0.8f, -0.4f, 6}};
    for (const Vector3& p : points) {
        // In both results z is the distance along the camera's forward axis, not a 0..1 depth; the
        // inverse conversions need it to find one point on the ray.
        Vector3 screen = camera->WorldToScreenPoint(p);
        Vector3 viewport = camera->WorldToViewportPoint(p);
        EXPECT_GT(screen.z, 0) << "in front of the camera";
        EXPECT_LT(glm::distance(camera->ScreenToWorldPoint(screen), p), 1e-3f);
        EXPECT_LT(glm::distance(camera->ViewportToWorldPoint(viewport), p), 1e-3f);
        EXPECT_LT(glm::distance(camera->ScreenToViewportPoint(screen), viewport), 1e-4f);
        // Screen units are pixels, up to 320 here, so the tolerance is wider than for 0..1
        // viewport values.
        EXPECT_LT(glm::distance(camera->ViewportToScreenPoint(viewport), screen), 1e-2f);
        // The screen ray from the near plane passes through the point.
        Ray ray = camera->ScreenPointToRay(screen);
        Vector3 toPoint = p - ray.origin;
        // The projection onto the ray; what remains of toPoint without it is the sideways miss.
        // This needs a direction of unit length.
        float along = glm::dot(toPoint, ray.direction);
        EXPECT_GT(along, 0);
        EXPECT_LT(glm::length(toPoint - ray.direction * along), 1e-3f);
        // Measured along forward, since an origin away from the middle of the near plane is
        // farther from the camera than nearClipPlane in a straight line.
        EXPECT_NEAR(glm::dot(ray.origin - camera->transform()->position(), camera->transform()->forward()),
                    camera->nearClipPlane, 1e-3f);
    }
    // The viewport's centre lies on the camera's axis at the given distance.
    Vector3 axis = camera->ViewportToWorldPoint({0.5f, 0.5f, 4});
    EXPECT_LT(glm::distance(axis, camera->transform()->position() + camera->transform()->forward() * 4.0f),
              1e-3f);

    // A marker at each point is drawn at the pixel its screen point names.
    std::vector<GameObject*> markers;
    // Each marker has some width around its point, so cutting the screen position down to whole
    // pixels still lands on it.
    for (const Vector3& p : points)
        markers.push_back(
            Shape("Marker", Primitives::Sphere(0.15f), Material::Create("Unlit", Colors::green), p));
    Step();
    ASSERT_EQ(renderer->lastPasses().size(), 1u);
    EXPECT_EQ(renderer->lastPasses()[0].draws.size(), markers.size());
    if (backend == test::Backend::GL) {
        auto image = renderer->CaptureScreen();
        ASSERT_TRUE(image);
        for (const Vector3& p : points) {
            Vector3 s = camera->WorldToScreenPoint(p);
            EXPECT_TRUE(test::NearColor(image->GetPixel(static_cast<int>(s.x), static_cast<int>(s.y)),
                                        Colors::green, 0.02f))
                << "marker at (" << p.x << ", " << p.y << ", " << p.z << ")";
        }
        // Outside the viewport rectangle nothing is drawn by this camera.
        Rect r = camera->pixelRect();
        // A viewport that starts at the left edge has nothing beside it to sample. With x = 0.25
        // of 320 pixels the rectangle starts at 80 and column 78 is read.
        if (r.x >= 2) {
            EXPECT_TRUE(test::NearColor(image->GetPixel(static_cast<int>(r.x) - 2, height / 2), Colors::black,
                                        0.02f));
        }
        if (HasFailure()) image->WritePNG(OutputPath(std::string("Camera_") + c.name + ".png"));
    }
}

const CameraCase kCameraCases[] = {
    {"PerspectiveFull", false, {0, 0, 1, 1}},
    {"PerspectiveViewport", false, {0.1f, 0.2f, 0.6f, 0.7f}},
    {"OrthographicViewport", true, {0.25f, 0.1f, 0.7f, 0.8f}},
};

INSTANTIATE_TEST_SUITE_P(BothBackends, CameraConversions,
                         ::testing::Combine(::testing::Values(test::Backend::Null, test::Backend::GL),
                                            ::testing::ValuesIn(kCameraCases)),
                         [](const auto& info) {
                             // gtest needs unique names without spaces, such as
                             // GL_PerspectiveFull, so a new case's name must keep to letters,
                             // digits and underscores.
                             return std::string(std::get<0>(info.param) == test::Backend::GL ? "GL_"
                                                                                             : "Null_") +
                                    std::get<1>(info.param).name;
                         });

class MainCamera : public test::RenderTest {};

TEST_F(MainCamera, IsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* main = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    main->SetEnabled(true);
    // The component was enabled again first, so only the inactive object can hide the camera now.
    main->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{other});
}

}  // namespace
