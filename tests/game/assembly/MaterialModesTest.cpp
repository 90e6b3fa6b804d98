// Character material modes: the render-mode table, shader swaps on robot meshes, opacity and the
// pulses of the target slot and of the piece view.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/assembly/CharacterMats.h"
#include "game/assembly/Mats.h"
#include "support/TestEngine.h"

namespace {

using engine::Color;
using engine::Material;
using engine::Shader;
using BlendMode = CharacterMats::BlendMode;

class MaterialModes : public test::EngineTest {
protected:
    // A robot mesh with two materials and its holder.
    CharacterMats* Holder(bool alphaBlend = false, bool notChange = false) {
        auto* go = engine::GameObject::Create("Mesh");
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        // The two materials differ in colour, so a test can tell which one it reads and see that a
        // change of alpha leaves the other channels alone.
        renderer->sharedMaterials = {Material::Create("Diffuse", Color(1, 0, 0, 1)),
                                     Material::Create("Diffuse", Color(0, 0.5f, 1, 1))};
        // Added after the materials are assigned because the holder takes its copies on creation;
        // materials that arrive later are not picked up.
        auto* mats = go->AddComponent<CharacterMats>();
        // Both flags are set after creation, so they can only influence later calls such as
        // SetDiffuseShader and not the set-up of the holder itself.
        mats->isAlphablend = alphaBlend;
        mats->isNotChange = notChange;
        return mats;
    }
    // These lookups run when the fixture is constructed, before SetUp, so they cannot rely on
    // anything that SetUp prepares.
    Shader* standard = Shader::Find("Standard");
    Shader* diffuse = Shader::Find("Diffuse");
    Shader* alphaBlended = Shader::Find("Diffuse Alpha Blended");
};

TEST_F(MaterialModes, RenderModeTableWritesTheStandardShaderSetUp) {
    struct Row {
        BlendMode mode;
        float modeValue;
        const char* renderType;
        int src, dst, zWrite;
        bool alphaTest, alphaBlend, premultiply;
        int queue;
        engine::RenderState state;
    };
    using engine::BlendFactor;
    using engine::CullMode;
    // The integers and the last column describe the same blend twice: as stored in the material
    // (1, 0, 5, 10) and as drawn (One, Zero, SrcAlpha, OneMinusSrcAlpha). Fade multiplies by alpha
    // in the blend and writes no depth. Transparent expects premultiplied colour, keeps writing
    // depth and draws both faces. Cutout shares Opaque's render type and differs by its alpha test
    // and queue.
    const Row rows[] = {
        {BlendMode::Opaque,
         0,
         "Opaque",
         1,
         0,
         1,
         false,
         false,
         false,
         2505,
         {BlendFactor::One, BlendFactor::Zero, true, true, CullMode::Back, false, false}},
        {BlendMode::Cutout,
         1,
         "Opaque",
         1,
         0,
         1,
         true,
         false,
         false,
         2750,
         {BlendFactor::One, BlendFactor::Zero, true, true, CullMode::Back, true, false}},
        {BlendMode::Fade,
         2,
         "Transparent",
         5,
         10,
         0,
         false,
         true,
         false,
         3000,
         {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, false, true, CullMode::Back, false, false}},
        {BlendMode::Transparent,
         3,
         "Transparent",
         1,
         10,
         1,
         false,
         false,
         true,
         3000,
         {BlendFactor::One, BlendFactor::OneMinusSrcAlpha, true, true, CullMode::Off, false, true}},
    };
    for (const Row& r : rows) {
        // A fresh material for each row, so keywords or tags left by the previous mode cannot make
        // a row pass.
        Material m(standard);
        CharacterMats::changeRenderMode(m, r.mode);
        SCOPED_TRACE(r.modeValue);
        EXPECT_EQ(m.GetFloat("_Mode"), r.modeValue);
        // "Nothing" is the fallback for a missing tag. It matches no row, so a mode that forgot to
        // set the tag would fail here.
        EXPECT_EQ(m.GetTag("RenderType", false, "Nothing"), r.renderType);
        EXPECT_EQ(m.GetInt("_SrcBlend"), r.src);
        EXPECT_EQ(m.GetInt("_DstBlend"), r.dst);
        EXPECT_EQ(m.GetInt("_ZWrite"), r.zWrite);
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHATEST_ON"), r.alphaTest);
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHABLEND_ON"), r.alphaBlend);
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), r.premultiply);
        EXPECT_EQ(m.renderQueue(), r.queue);
        // The standard shader draws with exactly that blend, depth and cull state.
        EXPECT_EQ(m.renderState(), r.state);
    }
}

TEST_F(MaterialModes, HolderWorksOnTheRenderersOwnMaterialCopies) {
    CharacterMats* mats = Holder();
    auto* renderer = mats->GetComponent<engine::MeshRenderer>();
    ASSERT_EQ(mats->material.size(), 2u);
    EXPECT_EQ(mats->meshRenderer, renderer);
    // Creating the holder also replaces the renderer's entries with the copies. Without that,
    // changes made through the holder would not show on the mesh.
    EXPECT_EQ(mats->material[0], renderer->sharedMaterials[0]) << "the renderer draws the holder's copies";
    EXPECT_FALSE(mats->isColor);
    mats->ShadowOff();
    EXPECT_EQ(renderer->shadowCastingMode, engine::ShadowCastingMode::Off);
}

TEST_F(MaterialModes, NotChangeHoldersKeepShaderAndMode) {
    CharacterMats* mats = Holder(false, true);
    // The static call works on the material directly and does not look at the holder's flag, so it
    // can put the material into a state that the two setters below would otherwise undo.
    CharacterMats::changeRenderMode(*mats->material[0], BlendMode::Transparent);
    mats->SetStandardShader(standard);
    mats->SetDiffuseShader(diffuse, alphaBlended);
    EXPECT_EQ(mats->material[0]->shader(), diffuse);
    // The material started with the diffuse shader, so the shader alone cannot show that
    // SetDiffuseShader did nothing. The tag and the queue can: a reset to opaque would have left
    // "Opaque" and 2505.
    EXPECT_EQ(mats->material[0]->GetTag("RenderType", false, "Nothing"), "Transparent");
    EXPECT_EQ(mats->material[0]->renderQueue(), 3000);
}

TEST_F(MaterialModes, TransparentMaterialsAreResetToOpaqueBeforeANewShader) {
    CharacterMats* mats = Holder();
    mats->SetStandardShader(standard);
    mats->SetTransparent();
    mats->SetOpacity(0.2f);
    EXPECT_EQ(mats->material[1]->color(), Color(0, 0.5f, 1, 0.2f)) << "opacity changes only alpha";
    // The shader is the one already in use, yet the call still has to clear the transparent mode.
    // The loop checks the tag, the queue and the keyword because each is stored separately in the
    // material.
    mats->SetStandardShader(standard);
    for (const auto& m : mats->material) {
        EXPECT_EQ(m->GetTag("RenderType", false, "Nothing"), "Opaque");
        EXPECT_EQ(m->renderQueue(), 2505);
        EXPECT_FALSE(m->IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
    }
    // Turning solid again, as the assembly does it, ends on the diffuse look at queue 2505.
    mats->SetTransparent();
    // Alpha goes back to 1 while the material is still transparent. SetOpaque changes the mode,
    // and the colour check below relies on this call for the full alpha.
    mats->SetOpacity(1);
    mats->SetOpaque();
    mats->SetDiffuseShader(diffuse, alphaBlended);
    EXPECT_EQ(mats->material[0]->shader(), diffuse);
    // The queue set by SetOpaque outlives the shader change, so the material does not fall back to
    // the diffuse shader's own queue.
    EXPECT_EQ(mats->material[0]->renderQueue(), 2505);
    EXPECT_EQ(mats->material[0]->color(), Color(1, 0, 0, 1));
    EXPECT_FALSE(mats->material[0]->renderState().blending());
}

TEST_F(MaterialModes, AlphaBlendedMeshesGetTheAlphaBlendedDiffuseShader) {
    CharacterMats* mats = Holder(true);
    // Both shaders are passed every time, and the holder's isAlphablend flag picks between them:
    // the second one here, the first for a plain holder.
    mats->SetDiffuseShader(diffuse, alphaBlended);
    EXPECT_EQ(mats->material[0]->shader(), alphaBlended);
    EXPECT_EQ(mats->material[1]->shader(), alphaBlended);
}

TEST_F(MaterialModes, TargetSlotPulseFollowsOneMinusHalfSine) {
    CharacterMats* mats = Holder();
    // Twenty frames of 0.1 s reach t = 2. The sine's argument 2t passes pi at about t = 1.57, so
    // the run covers a full dip of the alpha from 1 to 0.5 and back, and the start of the next.
    for (int frame = 1; frame <= 20; ++frame) {
        Step();
        mats->SetChangeColor();
        float t = engine::Time::time();
        // At t = 0.1 this is 1 - 0.5 * 0.199, about 0.90. The absolute value keeps the alpha
        // within 0.5..1.
        float expected = 1.0f - 0.5f * std::fabs(std::sin(2.0f * t));
        ASSERT_NEAR(mats->material[0]->color().a, expected, 1e-5f) << "t = " << t;
        ASSERT_NEAR(mats->material[1]->color().a, expected, 1e-5f);
        EXPECT_EQ(glm::vec3(mats->material[1]->color()), glm::vec3(0, 0.5f, 1)) << "colour kept";
    }
}

TEST_F(MaterialModes, PulsePhaseTurnsAtFullAndHalfAlpha) {
    CharacterMats* mats = Holder();
    // The list is shortened on the renderer after the holder was created, while the holder's own
    // material list is left as it was.
    mats->meshRenderer->sharedMaterials.resize(1);  // one material: one phase change per call
    // Game time 0: |sin 0| = 0, so the first phase reaches alpha 1 and turns.
    mats->SetChangeColor();
    EXPECT_TRUE(mats->isColor);
    Step();  // t = 0.1: the second phase rises from 0.5
    mats->SetChangeColor();
    // The two phases are far apart at this time: the rising one gives 0.5 + 0.5 * 0.199, about
    // 0.60, and the first would give about 0.90. The check therefore proves the turn as well as
    // the formula.
    EXPECT_NEAR(mats->material[0]->color().a, 0.5f + 0.5f * std::fabs(std::sin(0.2f)), 1e-5f);
    EXPECT_TRUE(mats->isColor);
}

TEST_F(MaterialModes, HolderIgnoresMaterialsAddedAfterCreation) {
    CharacterMats* mats = Holder();
    auto* renderer = mats->GetComponent<engine::MeshRenderer>();
    renderer->sharedMaterials.push_back(Material::Create("Diffuse"));
    mats->SetTransparent();
    mats->SetOpacity(0.3f);
    // The third material was never copied by the holder, so SetTransparent has not moved it out of
    // the default geometry queue, while the two known materials still take the opacity.
    EXPECT_EQ(renderer->sharedMaterials[2]->renderQueue(), engine::RenderQueue::Geometry);
    EXPECT_FLOAT_EQ(mats->material[1]->color().a, 0.3f);
}

class PieceView : public test::EngineTest {
protected:
    Mats* Make() {
        auto* go = engine::GameObject::Create("Piece");
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->sharedMaterials = {
            Material::Create("Diffuse Alpha Blended", Color(0.2f, 0.4f, 0.6f, 1)),
            Material::Create("Diffuse Alpha Blended", Color(0.5f, 0.5f, 0.5f, 0.5f))};
        // Mats comes last because it records one colour per material when it is created, and
        // OriginalColor later restores from that record.
        return go->AddComponent<Mats>();
    }
};

TEST_F(PieceView, OpacityGoesThroughAPropertyBlockPerMaterial) {
    Mats* mats = Make();
    ASSERT_EQ(mats->color.size(), 2u);
    EXPECT_EQ(mats->bColor, (std::vector<bool>{false, false}));
    mats->SetOpacity(0.4f);
    auto* renderer = mats->GetComponent<engine::MeshRenderer>();
    for (int i = 0; i < 2; ++i) {
        // A new block per material, so the value read for the second cannot be left over from the
        // first.
        engine::MaterialPropertyBlock block;
        renderer->GetPropertyBlock(block, i);
        EXPECT_FLOAT_EQ(block.GetFloat("_Opacity"), 0.4f);
    }
    // The opacity lives in the renderer's blocks, so a material shared with other renderers would
    // not fade along with this piece.
    EXPECT_EQ(renderer->sharedMaterials[0]->color(), Color(0.2f, 0.4f, 0.6f, 1)) << "materials untouched";
    EXPECT_TRUE(renderer->sharedMaterials[0]->HasProperty("_Opacity")) << "the shader reads _Opacity";
}

TEST_F(PieceView, BrighteningPulseAndOriginalColour) {
    Mats* mats = Make();
    auto* renderer = mats->GetComponent<engine::MeshRenderer>();
    Step(3);  // t = 0.3
    mats->ChangeColor();
    // The blend factor is |sin(2t)|, here |sin 0.6| or about 0.565. Red then goes from 0.2 towards
    // 0.55 and reaches about 0.398.
    float m = std::fabs(std::sin(0.6f));
    Color original = mats->color[0];
    Color bright = original + Color(0.35f, 0.35f, 0.35f, 1);
    Color got = renderer->sharedMaterials[0]->color();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], original[i] + (bright[i] - original[i]) * m, 1e-5f);
    // Restores from the colours recorded at creation and not by reversing the pulse, so it gives
    // exact values at any point of the pulse, including the second material's alpha of 0.5.
    mats->OriginalColor();
    EXPECT_EQ(renderer->sharedMaterials[0]->color(), original);
    EXPECT_EQ(renderer->sharedMaterials[1]->color(), Color(0.5f, 0.5f, 0.5f, 0.5f));
}

}  // namespace
