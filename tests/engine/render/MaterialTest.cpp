// Materials: values with shader defaults, shader swaps that keep values, tags, texture scale, and
// the blend/depth/cull state the standard shader reads from its values and keywords.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;

// Checks what a material reports as its shader, values, tags, textures and keywords change, and
// how a renderer hands out material copies and property blocks. A lookup asks the material first
// and falls back to the shader, for values, tags and the render queue alike. The Standard shader
// works out its blend, depth and cull state from those values, while Diffuse keeps a fixed state.
// Only the renderer test needs the engine fixture, since its component must sit on a GameObject.
TEST(Material, ReadsShaderDefaultsUntilSetAndKeepsValuesAcrossShaderSwaps) {
    auto m = Material::Create("Standard", Colors::red);
    EXPECT_FLOAT_EQ(m->GetFloat("_Cutoff"), 0.5f);
    // True although nothing was set yet, because the shader declares the property.
    EXPECT_TRUE(m->HasProperty("_Glossiness"));
    EXPECT_FALSE(m->HasProperty("_Transparency"));
    m->SetFloat("_Glossiness", 0.9f);
    m->SetInt("_ZWrite", 0);
    m->SetRenderQueue(2505);
    m->SetShader(Shader::Find("Diffuse"));
    EXPECT_EQ(m->shader()->name(), "Diffuse");
    EXPECT_EQ(m->color(), Colors::red);
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.9f);
    EXPECT_EQ(m->GetInt("_ZWrite"), 0);
    EXPECT_EQ(m->renderQueue(), 2505);
    // Minus one drops the material's own queue, so the current shader answers again: Diffuse gives
    // Geometry.
    m->SetRenderQueue(-1);
    EXPECT_EQ(m->renderQueue(), RenderQueue::Geometry);
    EXPECT_EQ(Shader::Find("no such shader"), nullptr);
}

TEST(Material, TagsComeFromOverridesThenTheShader) {
    auto m = Material::Create("Diffuse Alpha Blended");
    EXPECT_EQ(m->GetTag("RenderType", false, "Nothing"), "Transparent");
    m->SetOverrideTag("RenderType", "Opaque");
    EXPECT_EQ(m->GetTag("RenderType", false, "Nothing"), "Opaque");
    // The third argument is returned when neither the material nor its shader has the tag.
    EXPECT_EQ(m->GetTag("NoSuchTag", true, "Nothing"), "Nothing");
    m->SetOverrideTag("RenderType", "");
    EXPECT_EQ(m->GetTag("RenderType", true), "Transparent");
}

TEST(Material, TextureScaleAndOffsetShareOneValue) {
    auto m = Material::Create("Unlit");
    m->SetTextureScale("_MainTex", {2, 3});
    m->SetTextureOffset("_MainTex", {0.5f, 0.25f});
    // Scale is kept in x and y and offset in z and w, so setting the offset must leave the 2 and 3
    // in place.
    EXPECT_EQ(m->GetVector("_MainTex_ST"), Vector4(2, 3, 0.5f, 0.25f));
    EXPECT_EQ(m->GetTextureScale("_MainTex"), Vector2(2, 3));
    auto texture = Texture::Create(2, 2);
    m->SetMainTexture(texture);
    EXPECT_EQ(m->mainTexture(), texture);
    // The copy points to the same texture object, and its name gets a suffix that tells it from
    // the original.
    Material copy(*m);
    EXPECT_EQ(copy.mainTexture(), texture);
    EXPECT_EQ(copy.name, m->name + " (Instance)");
}

TEST(MaterialState, StandardShaderFollowsItsValuesAndKeywords) {
    struct Case {
        // Given as the numbers the material stores: for the blend factors 0 is Zero, 1 One, 5
        // SrcAlpha and 10 OneMinusSrcAlpha; for cull 0 is Off and 2 Back.
        int src, dst, zWrite, cull;
        const char* keyword;
        // The third member follows zWrite. The last two follow keywords: _ALPHATEST_ON sets the
        // first of them and _ALPHAPREMULTIPLY_ON the second, while _ALPHABLEND_ON sets neither.
        RenderState expected;
    };
    const Case cases[] = {
        {1,
         0,
         1,
         2,
         nullptr,
         {BlendFactor::One, BlendFactor::Zero, true, true, CullMode::Back, false, false}},
        {1,
         0,
         1,
         2,
         "_ALPHATEST_ON",
         {BlendFactor::One, BlendFactor::Zero, true, true, CullMode::Back, true, false}},
        {5,
         10,
         0,
         2,
         "_ALPHABLEND_ON",
         {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, false, true, CullMode::Back, false, false}},
        {1,
         10,
         1,
         0,
         "_ALPHAPREMULTIPLY_ON",
         {BlendFactor::One, BlendFactor::OneMinusSrcAlpha, true, true, CullMode::Off, false, true}},
    };
    for (const Case& c : cases) {
        auto m = Material::Create("Standard");
        m->SetInt("_SrcBlend", c.src);
        m->SetInt("_DstBlend", c.dst);
        m->SetInt("_ZWrite", c.zWrite);
        m->SetInt("_Cull", c.cull);
        if (c.keyword) m->EnableKeyword(c.keyword);
        EXPECT_EQ(m->renderState(), c.expected) << (c.keyword ? c.keyword : "opaque");
    }
    // Other shaders keep their own state whatever the values say.
    auto diffuse = Material::Create("Diffuse");
    // The same 5 and 10 that make the Standard shader blend above have no effect here.
    diffuse->SetInt("_SrcBlend", 5);
    diffuse->SetInt("_DstBlend", 10);
    EXPECT_FALSE(diffuse->renderState().blending());
    EXPECT_TRUE(Material::Create("Diffuse Alpha Blended")->renderState().blending());
    EXPECT_FALSE(Material::Create("Diffuse Alpha Blended")->renderState().zWrite);
}

// The smallest concrete Renderer: Collect adds no draws, since the test needs only the materials
// and property blocks kept by the base class.
class CountingRenderer : public Renderer {
public:
    void Collect(DrawList&, const CameraView&) override {}
};

class RendererMaterials : public test::EngineTest {};

TEST_F(RendererMaterials, InstancesAreMadeOnceAndPropertyBlocksResolvePerIndex) {
    CountingRenderer& r = *GameObject::Create("Holder")->AddComponent<CountingRenderer>();
    auto shared = Material::Create("Diffuse");
    r.sharedMaterials = {shared, shared};
    // Each slot gets its own copy, even though both slots share one material, so changing slot 0
    // leaves slot 1 alone.
    const auto& own = r.materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], shared);
    EXPECT_NE(own[0], own[1]);
    // Keeps the pointer itself, because own refers to the renderer's list and would follow along
    // if a second call made new copies.
    auto first = own[0];
    EXPECT_EQ(r.materials()[0], first);

    MaterialPropertyBlock all, second;
    all.SetFloat("_Opacity", 0.5f);
    second.SetFloat("_Opacity", 0.25f);
    EXPECT_FALSE(r.HasPropertyBlock());
    r.SetPropertyBlock(all);
    // A block set for one index wins over the block for the whole renderer: index 1 reads 0.25,
    // while index 0 falls back to 0.5.
    r.SetPropertyBlock(second, 1);
    EXPECT_FLOAT_EQ(r.PropertyBlockFor(0)->GetFloat("_Opacity"), 0.5f);
    EXPECT_FLOAT_EQ(r.PropertyBlockFor(1)->GetFloat("_Opacity"), 0.25f);
    MaterialPropertyBlock read;
    r.GetPropertyBlock(read, 1);
    EXPECT_FLOAT_EQ(read.GetFloat("_Opacity"), 0.25f);
}

}  // namespace
