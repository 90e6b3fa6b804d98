// Mats: the simpler material holder of the animated piece view. Opacity goes through a property
// block of its own (the view's shader reads "_Opacity"); the pulse brightens each material's colour.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/render/MaterialProperties.h"
#include "engine/render/Renderer.h"

class Mats : public engine::Behaviour {
public:
    engine::Ref<engine::Renderer> meshRenderer;
    engine::MaterialPropertyBlock mpb;
    // Each material's colour at creation.
    std::vector<engine::Color> color;
    // Phase of each material's pulse.
    std::vector<bool> bColor;

    void Awake() override;

    void SetOpacity(float opacity);
    // A brightening pulse, called every frame while it shows.
    void ChangeColor();
    void OriginalColor();

private:
    size_t MaterialCount() const;
};
