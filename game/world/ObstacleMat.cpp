// ObstacleMat: the standard-shader see-through switch.
#include "game/world/ObstacleMat.h"

#include <algorithm>

#include "game/playmode/playCameraController.h"

// Switches all materials below this object between opaque and see-through. Awake collects them,
// SetTransparent changes their render state and then their alpha, and OnAfterFrame turns them back
// once the play camera no longer lists this object. `isTransparent` is the shared flag that keeps
// both directions from repeating their work each frame.
void ObstacleMat::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, isTransparent);
}

void ObstacleMat::Awake() {
    meshRenderers.clear();
    materials.clear();
    // Inactive children are included, so parts shown later also switch.
    for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>(true)) {
        meshRenderers.emplace_back(r);
        materials.push_back(r->material());
    }
}

void ObstacleMat::OnAfterFrame() {
    if (!isTransparent) return;
    playCameraController* camera = playCameraController::Instance.get();
    // Without a camera the object counts as unlisted and turns opaque again.
    bool listed = camera && std::find(camera->obstacleMats.begin(), camera->obstacleMats.end(),
                                      engine::Ref<ObstacleMat>(this)) != camera->obstacleMats.end();
    if (!listed) ResetTransparent();
}

void ObstacleMat::SetTransparent() {
    if (isTransparent) return;
    SetMaterialsToTransparent();
    SetChangeAlpha();
}

void ObstacleMat::ResetTransparent() {
    SetMaterialsToOpaque();
    ResetChangeAlpha();
}

void ObstacleMat::SetMaterialsToTransparent() {
    for (const auto& m : materials) {
        if (!m) continue;
        m->SetFloat("_Mode", 3);
        m->SetOverrideTag("RenderType", "Transparent");
        m->SetInt("_SrcBlend", 1);
        m->SetInt("_DstBlend", 10);
        // Depth is still written while see-through, so nearer surfaces keep hiding farther ones
        // drawn after them.
        m->SetInt("_ZWrite", 1);
        m->SetInt("_Cull", 0);
        m->DisableKeyword("_ALPHATEST_ON");
        m->DisableKeyword("_ALPHABLEND_ON");
        m->EnableKeyword("_ALPHAPREMULTIPLY_ON");
        // Queue 3000 draws after the opaque queue 2000, so the scenery behind is already in the
        // frame to blend with.
        m->SetRenderQueue(3000);
    }
}

void ObstacleMat::SetMaterialsToOpaque() {
    for (const auto& m : materials) {
        if (!m) continue;
        m->SetFloat("_Mode", 0);
        m->SetOverrideTag("RenderType", "Opaque");
        m->SetInt("_SrcBlend", 1);
        m->SetInt("_DstBlend", 0);
        m->SetInt("_ZWrite", 1);
        m->DisableKeyword("_ALPHATEST_ON");
        m->DisableKeyword("_ALPHABLEND_ON");
        m->DisableKeyword("_ALPHAPREMULTIPLY_ON");
        m->SetRenderQueue(2000);
    }
}

void ObstacleMat::SetChangeAlpha() {
    for (const auto& m : materials) {
        if (!m) continue;
        engine::Color c = m->color();
        m->SetColor({c.r, c.g, c.b, 0.25f});
    }
    isTransparent = true;
}

// Drops the flag and leaves the colour's alpha at 0.25, which the opaque blend factors do not use.
void ObstacleMat::ResetChangeAlpha() { isTransparent = false; }
