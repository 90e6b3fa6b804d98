// SpriteRenderer: draws a sprite as a quad in its object's xy plane, tinted by `color`, through
// the "Sprite" material unless another is set.
#pragma once

#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

class Sprite;

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();
    std::shared_ptr<Sprite> sprite;
    Color color = Colors::white;
    bool flipX = false;
    bool flipY = false;

    void Fields(FieldVisitor& v) override;
    Bounds bounds() const override;
    void Collect(DrawList& list, const CameraView& view) override;
    // The shared default material of sprite renderers.
    static const std::shared_ptr<Material>& defaultMaterial();

private:
    MaterialPropertyBlock block_;
};

}  // namespace engine
