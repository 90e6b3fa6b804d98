// Mesh filters and mesh renderers.
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderAssets.h"

namespace engine {

// Supplies renderers with the mesh of the MeshFilter beside them, looked up again on each call, so
// a swapped mesh shows up without notification. Bounds and draw items both read sharedMesh, which
// mesh() replaces with a private copy on its first call; edits through it then leave other users
// of the original untouched. SetMesh ends that ownership, so the next mesh() call copies again.
const std::shared_ptr<Mesh>& MeshFilter::mesh() {
    if (!ownCopy_ && sharedMesh) sharedMesh = std::make_shared<Mesh>(*sharedMesh);
    ownCopy_ = true;
    return sharedMesh;
}

void MeshFilter::Fields(FieldVisitor& v) {
    Component::Fields(v);
    MARVASK_FIELD(v, sharedMesh);
}

Bounds MeshRenderer::bounds() const {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh) return Renderer::bounds();
    return TransformBounds(filter->sharedMesh->bounds(), transform()->localToWorldMatrix());
}

void MeshRenderer::Collect(DrawList& list, const CameraView&) {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh || sharedMaterials.empty()) return;
    const std::shared_ptr<Mesh>& mesh = filter->sharedMesh;
    const Matrix4x4& matrix = transform()->localToWorldMatrix();
    int subMeshes = mesh->subMeshCount();
    for (size_t i = 0; i < sharedMaterials.size(); ++i) {
        if (!sharedMaterials[i]) continue;
        DrawItem item;
        item.mesh = mesh;
        // Clamped to the last sub-mesh: with two sub-meshes and three materials the items draw 0,
        // 1 and 1. An empty material slot is skipped but keeps its number.
        item.subMesh = std::min(static_cast<int>(i), subMeshes - 1);
        item.material = sharedMaterials[i];
        item.properties = PropertyBlockFor(static_cast<int>(i));
        item.localToWorld = matrix;
        list.Add(this, std::move(item));
    }
}

}  // namespace engine
