// ObstacleMat: the standard-shader variant of the see-through switch: materials turn to
// premultiplied transparency at a quarter alpha while listed by the play camera.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

class ObstacleMat : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;
    std::vector<std::shared_ptr<engine::Material>> materials;
    bool isTransparent = false;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnAfterFrame() override;

    void SetTransparent();
    void ResetTransparent();
    void SetMaterialsToTransparent();
    void SetMaterialsToOpaque();
    void SetChangeAlpha();
    void ResetChangeAlpha();
};
