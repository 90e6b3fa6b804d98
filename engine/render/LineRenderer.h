// LineRenderer: a strip through a list of points, turned to face the camera, with a width and a
// colour that run from start to end. Points are in world space or in the object's space.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

class LineRenderer : public Renderer {
public:
    LineRenderer();
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Color startColor = Colors::white;
    Color endColor = Colors::white;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(0, count))); }
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }

    void Fields(FieldVisitor& v) override;
    Bounds bounds() const override;
    void Collect(DrawList& list, const CameraView& view) override;
    static const std::shared_ptr<Material>& defaultMaterial();
    // The strip built for the last camera (world space).
    const std::shared_ptr<Mesh>& stripMesh() const { return mesh_; }

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
