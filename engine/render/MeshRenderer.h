// MeshRenderer: draws its object's MeshFilter mesh, one sub-mesh per material (extra materials
// draw the last sub-mesh again).
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    Bounds bounds() const override;
    void Collect(DrawList& list, const CameraView& view) override;
};

}  // namespace engine
