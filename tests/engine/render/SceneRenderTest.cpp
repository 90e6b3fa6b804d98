// Offscreen pixels of a small scene: background, a face turned to the light, a shadow on the
// ground, and a half-transparent quad over the background, each against the lighting it should get;
// and the GPU copies of a scene's meshes, textures and render targets going after the scene.
#include "RenderTestSupport.h"
#include "engine/render/RenderSettings.h"

namespace {

using namespace engine;

class SceneRender : public test::RenderTest {
protected:
    // Light: white at 0.6 from the upper right; flat ambient 0.25; no rim, so colours are exact.
    const Vector3 toLight = glm::normalize(Vector3(1, 1, 0));
    const Color background{0.3f, 0.5f, 0.8f, 1};
    const float ambient = 0.25f;
    const float light = 0.6f;
    const Color groundColor{0.8f, 0.8f, 0.8f, 1};
    const Color faceColor{1.0f, 0.5f, 0.2f, 1};
    const Color glassColor{0.2f, 0.4f, 1.0f, 0.5f};

    // The colour a lit-shader surface gets with its normal at `cosine` to the light (no rim, no gloss).
    Color Lit(Color albedo, float cosine, float shadow = 1.0f) const {
        float wrapped = Mathf::Clamp01((cosine + 0.2f) / 1.2f);
        return Color(Vector3(albedo) * (ambient + light * wrapped * shadow), 1);
    }

    void Build() {
        RenderSettings::ambientMode = AmbientMode::Flat;
        RenderSettings::ambientSkyColor = Color(ambient, ambient, ambient, 1);
        RenderSettings::rimStrength = 0;

        camera = MakeCamera({0, 3, -6}, {0, 0, 0});
        camera->transform()->LookAt(Vector3(0, 0.5f, 0));
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = background;
        camera->farClipPlane = 60;

        auto* sun = GameObject::Create("Sun");
        sun->transform()->SetForward(-toLight);
        lightComponent = sun->AddComponent<Light>();
        lightComponent->color = Colors::white;
        lightComponent->intensity = light;
        lightComponent->shadows = LightShadows::Soft;
        lightComponent->shadowStrength = 1;

        ground = Shape("Ground", Primitives::Plane({10, 10}, 1), Material::Create("Diffuse", groundColor),
                       {0, 0, 0});
        caster = Shape("Pillar", Primitives::Box({1, 2, 1}), Material::Create("Diffuse", Colors::white),
                       {1.5f, 1, 0});

        // A quad whose front faces the light exactly.
        face = Shape("Face", Primitives::Quad({1.2f, 1.2f}), Material::Create("Diffuse", faceColor),
                     {-2.2f, 1.2f, 1});
        face->transform()->SetRotation(Quat::LookRotation(-toLight));

        // Standard shader in its fade set-up: blends by alpha and writes no depth.
        auto glass = Material::Create("Standard", glassColor);
        glass->SetFloat("_Mode", 2);
        glass->SetInt("_SrcBlend", 5);
        glass->SetInt("_DstBlend", 10);
        glass->SetInt("_ZWrite", 0);
        glass->SetFloat("_Glossiness", 0);
        glass->EnableKeyword("_ALPHABLEND_ON");
        glass->SetRenderQueue(3000);
        auto* pane = Shape("Glass", Primitives::Quad({1, 1}), glass, {-2.5f, 3.6f, 2});
        pane->transform()->SetRotation(Quat::LookRotation(-toLight));
    }

    Color PixelAt(const Image& image, Vector3 world) const {
        Vector3 s = camera->WorldToScreenPoint(world);
        return image.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    void KeepPictureOnFailure(const Image& image, const std::string& name) {
        if (HasFailure()) {
            std::string path = OutputPath(name);
            image.WritePNG(path);
            ADD_FAILURE() << "picture of the failing run: " << path;
        }
    }

    Camera* camera = nullptr;
    Light* lightComponent = nullptr;
    GameObject* ground = nullptr;
    GameObject* caster = nullptr;
    GameObject* face = nullptr;
};

TEST_F(SceneRender, SampledPixelsMatchTheLightingOfTheScene) {
    if (!UseBackend(test::Backend::GL)) GTEST_SKIP() << skipReason;
    Build();
    Step();
    auto image = renderer->CaptureScreen();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, width);

    const float tolerance = 0.025f;
    // Background: the camera's clear colour where nothing is drawn (top-left corner).
    EXPECT_TRUE(test::NearColor(image->GetPixel(2, height - 3), background, tolerance)) << "background";
    // A face turned straight at the light gets ambient plus the full light.
    EXPECT_TRUE(test::NearColor(PixelAt(*image, face->transform()->position()), Lit(faceColor, 1), tolerance))
        << "lit face";
    // Ground in the pillar's shadow gets only ambient light; open ground the light at 45 degrees.
    EXPECT_TRUE(test::NearColor(PixelAt(*image, {-0.2f, 0, 0}), Lit(groundColor, toLight.y, 0), tolerance))
        << "shadowed ground";
    EXPECT_TRUE(test::NearColor(PixelAt(*image, {-2.5f, 0, -2.5f}), Lit(groundColor, toLight.y), tolerance))
        << "lit ground";
    // Half-transparent glass over the background: an even mix of its lit colour and the background.
    Color glassLit = Lit(glassColor, 1);
    Color blended = glassLit * glassColor.a + background * (1 - glassColor.a);
    EXPECT_TRUE(test::NearColor(PixelAt(*image, {-2.5f, 3.6f, 2}), blended, tolerance)) << "blended glass";
    KeepPictureOnFailure(*image, "SceneRender.png");
}

TEST_F(SceneRender, ShadowSwitchesOfCasterAndReceiverAreHonoured) {
    if (!UseBackend(test::Backend::GL)) GTEST_SKIP() << skipReason;
    Build();
    struct Case {
        ShadowCastingMode cast;
        bool receive;
        bool shadowed;
    };
    const Case cases[] = {
        {ShadowCastingMode::On, true, true},
        {ShadowCastingMode::Off, true, false},
        {ShadowCastingMode::On, false, false},
        {ShadowCastingMode::ShadowsOnly, true, true},
    };
    for (const Case& c : cases) {
        caster->GetComponent<MeshRenderer>()->shadowCastingMode = c.cast;
        ground->GetComponent<MeshRenderer>()->receiveShadows = c.receive;
        Step();
        auto image = renderer->CaptureScreen();
        ASSERT_TRUE(image);
        Color expected = Lit(groundColor, toLight.y, c.shadowed ? 0.0f : 1.0f);
        EXPECT_TRUE(test::NearColor(PixelAt(*image, {-0.2f, 0, 0}), expected, 0.025f))
            << "cast mode " << static_cast<int>(c.cast) << ", receive " << c.receive;
        KeepPictureOnFailure(*image, "ShadowSwitches.png");
    }
}

// A scene entered and left again and again (its own meshes, a textured material, a camera drawing
// into a render texture) leaves the GPU holding what it held after the first one (which brings the
// renderer's own shared pieces, such as the plain white texture).
TEST_F(SceneRender, TheGpuCopiesOfALeftScenesMeshesTexturesAndTargetsGo) {
    width = 64;
    height = 48;
    if (!UseBackend(test::Backend::GL)) GTEST_SKIP() << skipReason;
    auto& gl = static_cast<GLBackend&>(renderer->backend());
    MakeCamera({0, 2, -6}, {15, 0, 0});
    auto stepFrames = [this](int frames) {
        for (int i = 0; i < frames; ++i) Step();
    };
    GLBackend::GpuCopies before;
    for (int round = 0; round < 4; ++round) {
        auto material = Material::Create("Unlit", Colors::white);
        material->SetMainTexture(Texture::Create(8, 8, Colors::red));
        GameObject* shape = Shape("Shape", Primitives::Sphere(1.0f, 50, 50), material, {0, 0, 0});
        GameObject* showcase = GameObject::Create("Showcase camera");
        showcase->transform()->SetPosition({0, 0, -4});
        auto* camera = showcase->AddComponent<Camera>();
        camera->targetTexture = RenderTexture::Create(32, 32);
        stepFrames(2);
        GLBackend::GpuCopies during = gl.gpuCopies();
        if (round > 0) {
            EXPECT_GT(during.meshes, before.meshes);
            EXPECT_GT(during.textures, before.textures);
            EXPECT_GT(during.targets, before.targets);
        }
        Object::Destroy(shape);
        Object::Destroy(showcase);
        material.reset();
        stepFrames(121);
        if (round == 0) before = gl.gpuCopies();
    }
    GLBackend::GpuCopies after = gl.gpuCopies();
    EXPECT_EQ(after.meshes, before.meshes);
    EXPECT_EQ(after.textures, before.textures);
    EXPECT_EQ(after.targets, before.targets);
}

}  // namespace
