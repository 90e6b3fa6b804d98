// Renderer: the base of every component that draws (mesh, sprite, line; particles and world-space
// UI in their modules). It holds the materials, the shadow switches, sorting and per-material
// property blocks, and adds its draws for a camera in Collect (see DrawList.h).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/MaterialProperties.h"

namespace engine {

class Material;

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

class Renderer : public Behaviour {
public:
    // Shared materials, one per sub-mesh.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    int sortingLayerID = 0;
    int sortingOrder = 0;
    // Skips drawing without disabling the component.
    bool forceRenderingOff = false;

    void Fields(FieldVisitor& v) override;

    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copies of its materials, made on the first call (later calls return the
    // same copies). Changing them changes only this renderer.
    const std::vector<std::shared_ptr<Material>>& materials();
    std::shared_ptr<Material> material();
    void SetMaterials(std::vector<std::shared_ptr<Material>> list);

    // Property blocks: one for every material, and/or one per material index (which wins).
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    void GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const;
    bool HasPropertyBlock() const;
    // The block that applies to a material index, or nullptr.
    const MaterialPropertyBlock* PropertyBlockFor(int materialIndex) const;

    // World-space bounds of what the renderer draws.
    virtual Bounds bounds() const;
    // Adds this renderer's draws for one camera. Called while the renderer is enabled and on an
    // active object whose layer the camera draws; `view` describes that camera.
    virtual void Collect(DrawList& list, const CameraView& view) = 0;
    // True when a camera drew it last frame.
    bool isVisible() const { return visible_; }

    // Engine bookkeeping.
    void SetVisible(bool v) { visible_ = v; }

private:
    bool instanced_ = false;
    bool visible_ = false;
    MaterialPropertyBlock allBlock_;
    bool hasAllBlock_ = false;
    std::vector<std::pair<int, MaterialPropertyBlock>> indexBlocks_;
};

}  // namespace engine
