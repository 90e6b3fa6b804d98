// Material modes of robot meshes.
#include "game/assembly/CharacterMats.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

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

void CharacterMats::changeRenderMode(engine::Material& m, BlendMode blendMode) {
    switch (blendMode) {
        case BlendMode::Opaque:
            m.SetFloat("_Mode", 0);
            m.SetOverrideTag("RenderType", "Opaque");
            m.SetInt("_SrcBlend", 1);
            m.SetInt("_DstBlend", 0);
            m.SetInt("_ZWrite", 1);
            m.DisableKeyword("_ALPHATEST_ON");
            m.DisableKeyword("_ALPHABLEND_ON");
            m.DisableKeyword("_ALPHAPREMULTIPLY_ON");
            m.SetRenderQueue(2505);
            break;
        case BlendMode::Cutout:
            m.SetFloat("_Mode", 1);
            m.SetOverrideTag("RenderType", "Opaque");
            m.SetInt("_SrcBlend", 1);
            m.SetInt("_DstBlend", 0);
            m.SetInt("_ZWrite", 1);
            m.EnableKeyword("_ALPHATEST_ON");
            m.DisableKeyword("_ALPHABLEND_ON");
            m.DisableKeyword("_ALPHAPREMULTIPLY_ON");
            m.SetRenderQueue(2750);
            break;
        case BlendMode::Fade:
            m.SetFloat("_Mode", 2);
            m.SetOverrideTag("RenderType", "Transparent");
            m.SetInt("_SrcBlend", 5);
            m.SetInt("_DstBlend", 10);
            m.SetInt("_ZWrite", 0);
            m.DisableKeyword("_ALPHATEST_ON");
            m.EnableKeyword("_ALPHABLEND_ON");
            m.DisableKeyword("_ALPHAPREMULTIPLY_ON");
            m.SetRenderQueue(3000);
            break;
        case BlendMode::Transparent:
            m.SetFloat("_Mode", 3);
            m.SetOverrideTag("RenderType", "Transparent");
            m.SetInt("_SrcBlend", 1);
            m.SetInt("_DstBlend", 10);
            m.SetInt("_ZWrite", 1);
            m.SetInt("_Cull", 0);
            m.DisableKeyword("_ALPHATEST_ON");
            m.DisableKeyword("_ALPHABLEND_ON");
            m.EnableKeyword("_ALPHAPREMULTIPLY_ON");
            m.SetRenderQueue(3000);
            break;
    }
}
