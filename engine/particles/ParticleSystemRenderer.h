// ParticleSystemRenderer: draws the live particles of the ParticleSystem on its object as quads
// that face the camera, tinted by each particle's colour (the "Particle" shader unless a material
// is set).
#pragma once

#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

class Mesh;
class ParticleSystem;

class ParticleSystemRenderer : public Renderer {
public:
    Bounds bounds() const override;
    void Collect(DrawList& list, const CameraView& view) override;

protected:
    void Awake() override;

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
