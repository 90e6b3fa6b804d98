// CharacterMats: the material holder on every mesh of a robot model. Switches its materials between
// shaders and the standard shader's four blending modes, sets their opacity and makes them pulse
// (the invisible part slots, faded parts, the pulsing target slot and the solid finished robot).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

class CharacterMats : public engine::Behaviour {
public:
    enum class BlendMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

    // The renderer's own material instances, taken at creation.
    std::vector<std::shared_ptr<engine::Material>> material;
    // Content settings: this mesh uses the alpha-blended diffuse shader (hair, glass ...), and this
    // mesh never changes shader.
    bool isAlphablend = false;
    bool isNotChange = false;
    engine::Ref<engine::Renderer> meshRenderer;
    // Phase of the pulse.
    bool isColor = false;

    void Awake() override;
    void Fields(engine::FieldVisitor& v) override;

    void ShadowOff();
    void SetStandardShader(engine::Shader* standardShader);
    void SetDiffuseShader(engine::Shader* diffuseShader, engine::Shader* alphaBlendedShader);
    void SetOpaque();
    void SetTransparent();
    void SetOpacity(float opacity);
    // The target slot's pulse, called every frame of a drag: alpha swings between 1 and 0.5.
    void SetChangeColor();
    // Writes the standard shader's set-up for a blending mode into the material.
    static void changeRenderMode(engine::Material& material, BlendMode blendMode);

private:
    // How many materials the loops visit: the renderer's current count, within the cached array.
    size_t MaterialCount() const;
};
