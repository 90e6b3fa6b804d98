// EnvironmentMat: scenery (or an obstacle's body) that the play camera can see through: its
// materials swap to a dithering shader while it stands between the camera and the robot.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

class EnvironmentMat : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Material>> materials;
    std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;
    std::string standardShader;
    std::string ditheringShader;
    bool isTransparency = false;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnAfterFrame() override;

    void SetTransparent();
    void ResetTransparent();
    void SetMaterialsToTransparent();
    void SetMaterialsToOpaque();
};
