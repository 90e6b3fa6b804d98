// MeshFilter: the mesh a MeshRenderer on the same object draws.
#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {

class Mesh;

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
    // This filter's own copy of the mesh, made on the first call (edit it freely).
    const std::shared_ptr<Mesh>& mesh();
    void SetMesh(std::shared_ptr<Mesh> m) {
        sharedMesh = std::move(m);
        ownCopy_ = false;
    }
    void Fields(FieldVisitor& v) override;

private:
    bool ownCopy_ = false;
};

}  // namespace engine
