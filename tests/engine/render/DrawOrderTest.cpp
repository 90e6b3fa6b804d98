// What each camera draws and in which order, checked on the null backend: opaque queues front to
// back, the sky, then transparent queues back to front; culling by view and by layer.
#include "RenderTestSupport.h"
#include "engine/core/Layers.h"
#include "engine/render/RenderSettings.h"

namespace {

using namespace engine;

// Checks the passes and draws the renderer prepares for each camera, without looking at pixels.
// SetUp makes the null backend and a camera at the origin looking along +z; tests place boxes on
// that axis with At, call Step to render a frame, and compare the names from Drawn with the
// expected order. Passes describe a frame already rendered, so a change to a light, a renderer or
// a setting needs another Step before it can be checked.
class DrawOrder : public test::RenderTest {
protected:
    void SetUp() override {
        // The base SetUp goes first, because UseBackend adds the renderer to the engine it
        // prepares.
        RenderTest::SetUp();
        ASSERT_TRUE(UseBackend(test::Backend::Null));
        camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    }
    std::vector<std::string> Drawn() const {
        std::vector<std::string> names;
        // at(0) throws when no pass was prepared, so a test fails instead of reading past the
        // list. Only the first pass is covered; tests with several cameras read lastPasses
        // themselves.
        for (const PreparedDraw& d : renderer->lastPasses().at(0).draws)
            names.push_back(d.item->owner->gameObject()->name);
        return names;
    }
    GameObject* At(const std::string& name, float z, std::shared_ptr<Material> material) {
        return Shape(name, cube, std::move(material), {0, 0, z});
    }
    Camera* camera = nullptr;
    std::shared_ptr<Mesh> cube = Primitives::Box();
};

TEST_F(DrawOrder, OpaqueFrontToBackThenTransparentBackToFront) {
    auto opaque = Material::Create("Diffuse");
    auto transparent = Material::Create("Diffuse Alpha Blended");
    auto cutout = Material::Create("Diffuse");
    // The queue is compared before the distance: at z = 2 this box is the nearest of all, yet it
    // must follow the opaque box at z = 10.
    cutout->SetRenderQueue(RenderQueue::AlphaTest);
    At("far", 10, opaque);
    At("glassNear", 3, transparent);
    At("near", 5, opaque);
    At("glassFar", 8, transparent);
    At("cutoutNearest", 2, cutout);
    At("mid", 7, opaque);
    At("glassMid", 6, transparent);
    Step();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"near", "mid", "far", "cutoutNearest", "glassFar",
                                                 "glassMid", "glassNear"}));
    // The sky comes after the four draws near, mid, far and cutoutNearest, so its index is that of
    // glassFar, the first transparent draw.
    EXPECT_EQ(renderer->lastPasses()[0].skyIndex, 4u);
}

TEST_F(DrawOrder, SortingOrderComesBeforeDistanceForTransparentDraws) {
    auto transparent = Material::Create("Sprite");
    // By distance alone this box at z = 9 would be drawn before the one at z = 3; its higher
    // sortingOrder moves it to the end.
    At("backOrder1", 9, transparent)->GetComponent<MeshRenderer>()->sortingOrder = 1;
    At("frontOrder0", 3, transparent);
    At("backOrder0", 9, transparent);
    Step();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"backOrder0", "frontOrder0", "backOrder1"}));
}

TEST_F(DrawOrder, LeavesOutWhatTheCameraCannotSeeOrDoesNotDraw) {
    auto opaque = Material::Create("Diffuse");
    At("visible", 5, opaque);
    At("behind", -5, opaque);
    At("beyondFar", 2000, opaque);
    GameObject* hidden = At("hiddenLayer", 4, opaque);
    hidden->layer = 5;
    // Clears only bit 5, the hidden object's layer, so boxes on other layers stay visible.
    camera->cullingMask = LayerMask::Everything & ~(1u << 5);
    At("inactive", 6, opaque)->SetActive(false);
    At("disabled", 6, opaque)->GetComponent<MeshRenderer>()->SetEnabled(false);
    At("shadowsOnly", 6, opaque)->GetComponent<MeshRenderer>()->shadowCastingMode =
        ShadowCastingMode::ShadowsOnly;
    Step();
    EXPECT_EQ(Drawn(), std::vector<std::string>{"visible"});
    // Only the two boxes outside the view, behind and beyondFar, count as culled. Those left out
    // by layer, switch or shadow mode do not.
    EXPECT_EQ(renderer->stats().culled, 2);
}

TEST_F(DrawOrder, CamerasDrawRenderTexturesFirstThenByDepth) {
    camera->depth = 1;
    Camera* overlayCamera = MakeCamera({0, 0, 0}, {0, 0, 0});
    overlayCamera->depth = -1;
    Camera* textureCamera = MakeCamera({0, 0, 0}, {0, 0, 0});
    // The highest depth of the three would put this camera last, so coming first can only be due
    // to its render texture.
    textureCamera->depth = 5;
    textureCamera->targetTexture = RenderTexture::Create(64, 64);
    Step();
    const auto& passes = renderer->lastPasses();
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(passes[0].camera, textureCamera);
    EXPECT_EQ(passes[0].targetSize, Vector2Int(64, 64));
    EXPECT_EQ(passes[1].camera, overlayCamera);
    EXPECT_EQ(passes[2].camera, camera);
}

TEST_F(DrawOrder, ShadowCastersFollowTheRendererSwitchAndTheLight) {
    auto* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, 30, 0});
    Light* light = sun->AddComponent<Light>();
    auto opaque = Material::Create("Diffuse");
    At("caster", 5, opaque);
    At("noShadow", 6, opaque)->GetComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;
    At("glass", 7, Material::Create("Diffuse Alpha Blended"));
    Step();
    const CameraPass& pass = renderer->lastPasses()[0];
    ASSERT_TRUE(pass.lighting.shadows);
    // noShadow is switched off and glass is transparent, which leaves one caster of the three
    // boxes.
    ASSERT_EQ(pass.shadowCasters.size(), 1u);
    EXPECT_EQ(pass.shadowCasters[0].item->owner->gameObject()->name, "caster");
    EXPECT_LT(glm::distance(pass.lighting.toLight, -sun->transform()->forward()), 1e-5f);
    // The caster's centre maps inside the shadow map.
    Vector4 s = pass.lighting.shadowMatrix * Vector4(0, 0, 5, 1);
    // The matrix takes world positions straight to 0..1 map coordinates and depth; x, y and z are
    // used without dividing by w.
    EXPECT_TRUE(s.x > 0 && s.x < 1 && s.y > 0 && s.y < 1 && s.z > 0 && s.z < 1);
    light->shadows = LightShadows::None;
    Step();
    EXPECT_FALSE(renderer->lastPasses()[0].lighting.shadows);
}

}  // namespace

namespace {

TEST_F(DrawOrder, FarMeshesDrawASimplerLevelAndShadowsAnEvenSimplerOne) {
    auto detailed = Primitives::Sphere(0.5f, 50, 50);
    auto opaque = Material::Create("Diffuse");
    Shape("near", detailed, opaque, {0, 0, 1.5f});
    Shape("far", detailed, opaque, {0, 0, 60});
    GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({60, 0, 0});
    Step();
    const CameraPass& pass = renderer->lastPasses()[0];
    // Opaque draws go front to back, so index 0 is the near sphere and index 1 the far one.
    ASSERT_EQ(pass.draws.size(), 2u);
    EXPECT_EQ(pass.draws[0].mesh, detailed) << "close up: full detail";
    EXPECT_LT(pass.draws[1].mesh->triangleCount(), detailed->triangleCount() / 4);
    int farShadow = -1;
    for (const PreparedDraw& c : pass.shadowCasters)
        if (c.item->owner->gameObject()->name == "far") farShadow = c.mesh->triangleCount();
    EXPECT_LE(farShadow, pass.draws[1].mesh->triangleCount());
    // Zero switches the choice of simpler levels off, so after the next Step even the far sphere
    // uses its own mesh.
    RenderSettings::lodPixelsPerTriangle = 0;
    Step();
    EXPECT_EQ(renderer->lastPasses()[0].draws[1].mesh, detailed) << "levels of detail switched off";
}

}  // namespace
