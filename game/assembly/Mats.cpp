// The piece view's material holder.
#include "game/assembly/Mats.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"

// Remembers the starting colour of a renderer's materials so that a pulse can brighten them and
// OriginalColor can put them back. Awake fills the colour and phase lists that the other methods
// index by material slot. Opacity takes a separate route through the property block and leaves the
// materials' colours alone.
void Mats::Awake() {
    meshRenderer = GetComponent<engine::Renderer>();
    mpb = engine::MaterialPropertyBlock{};
    if (meshRenderer) {
        const auto& materials = meshRenderer->materials();
        while (color.size() < materials.size()) {
            const auto& m = materials[color.size()];
            color.push_back(m ? m->color() : engine::Colors::white);
        }
    }
    bColor.assign(color.size(), false);
}

size_t Mats::MaterialCount() const {
    if (!meshRenderer) return 0;
    // Takes the smallest of the three sizes, so a renderer that gains or loses materials after
    // Awake does not push an index past either stored list.
    return std::min({meshRenderer->sharedMaterials.size(), color.size(), bColor.size()});
}

void Mats::SetOpacity(float opacity) {
    if (!meshRenderer) return;
    for (size_t i = 0; i < meshRenderer->sharedMaterials.size(); ++i) {
        mpb.SetFloat("_Opacity", opacity);
        meshRenderer->SetPropertyBlock(mpb, static_cast<int>(i));
    }
}

void Mats::ChangeColor() {
    float m = std::fabs(std::sin(2.0f * engine::Time::time()));
    // The const reference keeps the temporary vector alive for the whole method. Without a
    // renderer it is empty, and MaterialCount returns 0, so it is not indexed.
    const auto& materials =
        meshRenderer ? meshRenderer->materials() : std::vector<std::shared_ptr<engine::Material>>{};
    for (size_t i = 0; i < MaterialCount(); ++i) {
        if (!materials[i]) continue;
        engine::Color original = color[i];
        // Both ends of the pulse come from the stored colour, not the current one, so repeated
        // frames do not drift. A red of 0.4 has a bright end of 0.75, and m = 0.5 gives 0.575 in
        // either phase.
        engine::Color bright = original + engine::Color(0.35f, 0.35f, 0.35f, 1.0f);
        if (!bColor[i]) {
            engine::Color next = glm::mix(original, bright, engine::Mathf::Clamp01(m));
            materials[i]->SetColor(next);
            if (glm::dot(next - original, next - original) < 1e-10f) bColor[i] = true;
        } else {
            engine::Color next = glm::mix(bright, original, engine::Mathf::Clamp01(m));
            materials[i]->SetColor(next);
            if (glm::dot(next - bright, next - bright) < 1e-10f) bColor[i] = false;
        }
    }
}

void Mats::OriginalColor() {
    if (!meshRenderer) return;
    const auto& materials = meshRenderer->materials();
    for (size_t i = 0; i < MaterialCount(); ++i)
        if (materials[i]) materials[i]->SetColor(color[i]);
}
