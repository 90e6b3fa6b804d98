// Render components read from scene documents (primitives, inline materials, render textures)
// and clones that share their meshes but get their own material copies when asked.
#include "RenderTestSupport.h"
#include "engine/core/Json.h"
#include "engine/core/Document.h"
#include "engine/render/RenderComponents.h"

namespace {

using namespace engine;

// Builds scenes from JSON text and checks the components, or the errors, that come out. Both tests
// take the same path: RegisterRenderComponents, Documents::Parse, then Documents::BuildScene,
// whose result carries the error list. Registration comes first so that type names such as
// "MeshFilter" in the text can be matched to components. No frame is drawn, so neither test makes
// a backend.
class RenderDocuments : public test::RenderTest {};

TEST_F(RenderDocuments, ComponentsReadFromADocumentAndCloneWithSharedMeshes) {
    RegisterRenderComponents();
    auto json = Documents::Parse(R"({"objects": [
        {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "orthographic": true,
            "orthographicSize": 3, "clearFlags": 2, "backgroundColor": [0, 0, 0, 1],
            "targetTexture": {"width": 64, "height": 32}}]},
        {"name": "Sun", "components": [{"type": "Light", "lightType": 2, "intensity": 0.5, "shadows": 0}]},
        {"name": "Ball", "components": [{"type": "MeshFilter", "sharedMesh": "Sphere"},
            {"type": "MeshRenderer", "shadowCastingMode": 0, "sharedMaterials": [
                {"shader": "Standard", "color": [1, 0, 0, 1], "queue": 2505, "floats": {"_Glossiness": 0.2},
                 "keywords": ["_ALPHATEST_ON"]}]}]}]})",
                                 "test.json", nullptr);
    ASSERT_TRUE(json);
    Scene* scene = SceneManager::CreateScene("Doc");
    DocumentResult result = Documents::BuildScene(*json, scene, "test.json");
    // The message is built only when the assertion fails, so errors.front() is not read after a
    // clean build.
    ASSERT_TRUE(result.ok()) << result.errors.front();

    // The lookup works through the document's "tag" entry, so it also shows that the tag was read.
    Camera* camera = Camera::main();
    ASSERT_TRUE(camera);
    EXPECT_TRUE(camera->orthographic);
    ASSERT_TRUE(camera->targetTexture);
    EXPECT_EQ(camera->targetTexture->width(), 64);
    Light* light = GameObject::Find("Sun")->GetComponent<Light>();
    // Enum fields are written as numbers in the document: lightType 2 reads as Point and shadows 0
    // as None.
    EXPECT_EQ(light->type, LightType::Point);
    EXPECT_EQ(light->shadows, LightShadows::None);

    GameObject* ball = GameObject::Find("Ball");
    auto* filter = ball->GetComponent<MeshFilter>();
    auto* renderer = ball->GetComponent<MeshRenderer>();
    ASSERT_TRUE(filter->sharedMesh);
    EXPECT_EQ(filter->sharedMesh->name, "Sphere");
    ASSERT_EQ(renderer->sharedMaterials.size(), 1u);
    // A sharedMaterials entry written as an object makes a material in place; one written as a
    // string is looked up by name, as the next test shows.
    const Material& m = *renderer->sharedMaterials[0];
    EXPECT_EQ(m.shader()->name(), "Standard");
    EXPECT_EQ(m.color(), Colors::red);
    EXPECT_EQ(m.renderQueue(), 2505);
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.2f);
    EXPECT_TRUE(m.IsKeywordEnabled("_ALPHATEST_ON"));
    EXPECT_EQ(renderer->shadowCastingMode, ShadowCastingMode::Off);

    GameObject* clone = Instantiate(ball);
    auto* cloneRenderer = clone->GetComponent<MeshRenderer>();
    // Pointers are compared, not contents: cloning must not duplicate the mesh or the material.
    EXPECT_EQ(clone->GetComponent<MeshFilter>()->sharedMesh, filter->sharedMesh);
    EXPECT_EQ(cloneRenderer->sharedMaterials[0], renderer->sharedMaterials[0]);
    // material() gives the clone its own copy before the colour is set. Setting it through
    // sharedMaterials[0] would turn the original ball blue as well.
    cloneRenderer->material()->SetColor(Colors::blue);
    EXPECT_EQ(renderer->sharedMaterials[0]->color(), Colors::red) << "the clone's own copy changed";
}

TEST_F(RenderDocuments, UnknownAssetsAreReportedWithTheirNames) {
    RegisterRenderComponents();
    auto json = Documents::Parse(R"({"objects": [{"name": "Odd", "components": [
        {"type": "MeshFilter", "sharedMesh": "Dodecahedron"},
        {"type": "MeshRenderer", "sharedMaterials": [{"shader": "Shiny"}, "NamedMaterial"]}]}]})",
                                 "odd.json", nullptr);
    ASSERT_TRUE(json);
    // Building goes on after an unknown name, so one call reports problems from both components.
    DocumentResult result = Documents::BuildScene(*json, SceneManager::CreateScene("Odd"), "odd.json");
    std::string all;
    // Joined into one text so that the checks depend on neither the order nor the number of
    // errors, and a failure prints them all.
    for (const auto& e : result.errors) all += e + "\n";
    EXPECT_NE(all.find("no mesh named \"Dodecahedron\""), std::string::npos) << all;
    EXPECT_NE(all.find("no shader named \"Shiny\""), std::string::npos) << all;
    EXPECT_NE(all.find("no material named \"NamedMaterial\""), std::string::npos) << all;
}

}  // namespace
