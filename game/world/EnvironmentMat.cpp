// EnvironmentMat: the dithering see-through switch of scenery.
#include "game/world/EnvironmentMat.h"

#include <algorithm>

#include "engine/render/Shader.h"
#include "game/playmode/playCameraController.h"

namespace {
// Switches scenery between a standard and a dithering shader. Awake gathers the materials once;
// SetTransparent turns the whole set see-through, and OnAfterFrame turns it back as soon as the
// play camera no longer lists this object, with isTransparency recording the current state.
constexpr float kSeeThrough = 0.25f;
constexpr float kOpaque = 1.0f;
}  // namespace

void EnvironmentMat::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, standardShader);
    MARVASK_FIELD(v, ditheringShader);
    MARVASK_FIELD(v, isTransparency);
}

void EnvironmentMat::Awake() {
    meshRenderers.clear();
    materials.clear();
    if (transform()->childCount() > 0) {
        // With children present, a renderer on the object itself is left out; it is used only when
        // there are no children.
        for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>(true))
            if (r->gameObject() != gameObject()) meshRenderers.emplace_back(r);
    } else if (auto* own = GetComponent<engine::MeshRenderer>()) {
        meshRenderers.emplace_back(own);
    }
    for (const auto& r : meshRenderers)
        for (const auto& m : r->materials()) materials.push_back(m);
}

void EnvironmentMat::OnAfterFrame() {
    if (!isTransparency) return;
    playCameraController* camera = playCameraController::Instance.get();
    // A missing camera counts as not listed, so scenery cannot stay see-through after the camera
    // is gone.
    bool listed = camera && std::find(camera->environmentMats.begin(), camera->environmentMats.end(),
                                      engine::Ref<EnvironmentMat>(this)) != camera->environmentMats.end();
    if (!listed) SetMaterialsToOpaque();
}

void EnvironmentMat::SetTransparent() {
    // Repeated calls while already see-through cost no further shader lookup or material change.
    if (!isTransparency) SetMaterialsToTransparent();
}

void EnvironmentMat::ResetTransparent() { SetMaterialsToOpaque(); }

void EnvironmentMat::SetMaterialsToTransparent() {
    engine::Shader* dither = engine::Shader::Find(ditheringShader);
    for (const auto& m : materials) {
        if (!m) continue;
        // If the shader is not found, the material keeps its present one, while _Transparency and
        // the flag still change.
        if (dither) m->SetShader(dither);
        m->SetFloat("_Transparency", kSeeThrough);
    }
    isTransparency = true;
}

void EnvironmentMat::SetMaterialsToOpaque() {
    engine::Shader* standard = engine::Shader::Find(standardShader);
    for (const auto& m : materials) {
        if (!m) continue;
        m->SetFloat("_Transparency", kOpaque);
        if (standard) m->SetShader(standard);
    }
    isTransparency = false;
}
