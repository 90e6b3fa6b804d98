// Material modes of robot meshes.
#include "game/assembly/CharacterMats.h"

#include <cmath>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

// Holds one mesh's material instances and rewrites their shader, blend state and alpha in place.
// Awake has to run first, because it takes the list that the setters loop over; without a renderer
// those loops visit nothing. The shader and mode setters share changeRenderMode, which copies a
// row of a fixed table into the material. The RenderType tag links the two: a shader switch reads
// it to recognise a material that was made see-through earlier.
void CharacterMats::Awake() {
    meshRenderer = GetComponent<engine::Renderer>();
    material.clear();
    if (meshRenderer) material = meshRenderer->materials();
    isColor = false;
}

void CharacterMats::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, isAlphablend);
    MARVASK_FIELD(v, isNotChange);
}

size_t CharacterMats::MaterialCount() const {
    if (!meshRenderer) return 0;
    // A renderer that gained materials since creation must not index past the cached array.
    return std::min(meshRenderer->sharedMaterials.size(), material.size());
}

void CharacterMats::ShadowOff() {
    if (meshRenderer) meshRenderer->shadowCastingMode = engine::ShadowCastingMode::Off;
}

// A material tagged Transparent goes back to opaque blending before its shader changes, so a
// caller who wants it see-through must call SetTransparent after this, not before. With
// isNotChange set, the blend reset is skipped as well.
void CharacterMats::SetStandardShader(engine::Shader* standardShader) {
    if (isNotChange) return;
    for (size_t i = 0; i < MaterialCount(); ++i) {
        engine::Material& m = *material[i];
        if (m.GetTag("RenderType", false, "Nothing") == "Transparent") changeRenderMode(m, BlendMode::Opaque);
        m.SetShader(standardShader);
    }
}

void CharacterMats::SetDiffuseShader(engine::Shader* diffuseShader, engine::Shader* alphaBlendedShader) {
    if (isNotChange) return;
    for (size_t i = 0; i < MaterialCount(); ++i) {
        engine::Material& m = *material[i];
        if (m.GetTag("RenderType", false, "Nothing") == "Transparent") changeRenderMode(m, BlendMode::Opaque);
        // The flag belongs to the mesh, so its materials all get the same one of the two shaders.
        m.SetShader(isAlphablend ? alphaBlendedShader : diffuseShader);
    }
}

void CharacterMats::SetOpaque() {
    for (size_t i = 0; i < MaterialCount(); ++i) changeRenderMode(*material[i], BlendMode::Opaque);
}

void CharacterMats::SetTransparent() {
    for (size_t i = 0; i < MaterialCount(); ++i) changeRenderMode(*material[i], BlendMode::Transparent);
}

void CharacterMats::SetOpacity(float opacity) {
    for (size_t i = 0; i < MaterialCount(); ++i) {
        engine::Color c = material[i]->color();
        material[i]->SetColor(engine::Color(c.r, c.g, c.b, opacity));
    }
}

void CharacterMats::SetChangeColor() {
    // The absolute sine repeats about every 1.57 seconds. In the first phase m = 0 gives alpha 1,
    // m = 0.5 gives 0.75 and m = 1 gives 0.5; in the second phase m = 0 gives 0.5 and m = 1 gives
    // 1.
    float m = std::min(std::fabs(std::sin(2.0f * engine::Time::time())), 1.0f);
    for (size_t i = 0; i < MaterialCount(); ++i) {
        engine::Material& mat = *material[i];
        engine::Color c = mat.color();
        if (!isColor) {
            engine::Color next(c.r, c.g, c.b, 1.0f - 0.5f * m);
            mat.SetColor(next);
            engine::Color top(c.r, c.g, c.b, 1.0f);
            if (glm::dot(next - top, next - top) < 1e-10f) isColor = true;
        } else {
            engine::Color next(c.r, c.g, c.b, 0.5f + 0.5f * m);
            mat.SetColor(next);
            engine::Color bottom(c.r, c.g, c.b, 0.5f);
            if (glm::dot(next - bottom, next - bottom) < 1e-10f) isColor = false;
        }
    }
}

namespace {
// What each blend mode sets on a material: mode number, render type, blend factors, depth write,
// the one keyword it turns on (none for opaque) and its render queue.
struct RenderModeState {
    float mode;
    const char* renderType;
    int srcBlend, dstBlend, zWrite;
    const char* keyword;
    int queue;
};
// Indexed by the numeric value of BlendMode, so the rows must stay in the enum's order: Fade is 2
// and picks the row with depth write 0 and queue 3000. A new mode needs a row at its own index.
constexpr RenderModeState kRenderModes[] = {
    {0, "Opaque", 1, 0, 1, nullptr, 2505},
    {1, "Opaque", 1, 0, 1, "_ALPHATEST_ON", 2750},
    {2, "Transparent", 5, 10, 0, "_ALPHABLEND_ON", 3000},
    {3, "Transparent", 1, 10, 1, "_ALPHAPREMULTIPLY_ON", 3000},
};
constexpr const char* kBlendKeywords[] = {"_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"};
}  // namespace

void CharacterMats::changeRenderMode(engine::Material& m, BlendMode blendMode) {
    const RenderModeState& state = kRenderModes[static_cast<int>(blendMode)];
    m.SetFloat("_Mode", state.mode);
    m.SetOverrideTag("RenderType", state.renderType);
    m.SetInt("_SrcBlend", state.srcBlend);
    m.SetInt("_DstBlend", state.dstBlend);
    m.SetInt("_ZWrite", state.zWrite);
    if (blendMode == BlendMode::Transparent) m.SetInt("_Cull", 0);  // both faces of see-through parts
    // The loop visits all three keywords so that the one left by the previous mode is turned off.
    // Going from Fade to Opaque, whose keyword is null, disables all three.
    for (const char* keyword : kBlendKeywords) {
        if (state.keyword && std::string_view(keyword) == state.keyword)
            m.EnableKeyword(keyword);
        else
            m.DisableKeyword(keyword);
    }
    m.SetRenderQueue(state.queue);
}
