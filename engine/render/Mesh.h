// Mesh: triangles with positions, normals, UVs and vertex colours, split into sub-meshes (one per
// material), plus merging of several meshes into one. Faces wound clockwise, as seen from their
// front, face outward.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

class Mesh;

// One part of a merge: which mesh, where it goes, and an optional colour baked into its vertices.
struct CombineInstance {
    std::shared_ptr<const Mesh> mesh;
    Matrix4x4 transform{1.0f};
    std::optional<Color> color;  // multiplies the part's vertex colours
    int subMesh = -1;            // -1: every sub-mesh of the part
};

class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;   // empty or one per vertex
    std::vector<Vector2> uv;        // empty or one per vertex
    std::vector<Color> colors;      // empty (white) or one per vertex
    std::vector<uint32_t> indices;  // three per triangle

    // Sub-meshes as index ranges; empty means one sub-mesh with every index.
    std::vector<SubMesh> subMeshes;
    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh GetSubMesh(int index) const;
    // Replaces the triangles of sub-mesh `index` (appending the sub-mesh when index == count).
    void SetTriangles(const std::vector<uint32_t>& triangles, int index);

    Bounds bounds() const { return bounds_; }
    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }

    void RecalculateBounds();
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    // Call after editing the arrays: recomputes the bounds and sends the data to the GPU on next use.
    void MarkModified();
    void Clear();

    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }

    // Levels of detail: simplified copies drawn when the mesh is small on screen. Made on first use
    // for meshes of more than kLodMinTriangles triangles; meshes edited again and again (built every
    // frame) stop getting them. Level 0 is the mesh itself.
    static constexpr int kLodMinTriangles = 1000;
    bool allowLod = true;
    // Its simpler levels (1, 2, ...), each with clearly fewer triangles than the one before; empty
    // when it has none. The mesh keeps only these: holding itself would keep it alive for ever.
    const std::vector<std::shared_ptr<const Mesh>>& simplerLevels() const;

    // Merges the parts into one mesh in their common space. With mergeSubMeshes every part's
    // triangles go into one sub-mesh, otherwise each part becomes its own sub-mesh.
    static std::shared_ptr<Mesh> Combine(const std::vector<CombineInstance>& parts,
                                         bool mergeSubMeshes = true);

private:
    Bounds bounds_;
    uint64_t id_;
    uint64_t version_ = 1;
    mutable std::vector<std::shared_ptr<const Mesh>> lods_;
    mutable uint64_t lodVersion_ = 0;
    mutable int lodBuilds_ = 0;
};

// A simpler copy made by merging the vertices in each cell of a grid with `resolution` cells across
// the mesh's largest side. Neighbouring faces keep meeting (no cracks); sub-meshes are kept.
std::shared_ptr<Mesh> SimplifyByClustering(const Mesh& mesh, int resolution);

// World bounds of a local box under a matrix (the box around its eight transformed corners).
Bounds TransformBounds(const Bounds& local, const Matrix4x4& matrix);

// Procedural shapes centred on the origin with normals and UVs, in world units.
namespace Primitives {
std::shared_ptr<Mesh> Box(Vector3 size = Vector3(1));
// A box whose edges and corners are rounded with `radius` (at most half the smallest side).
std::shared_ptr<Mesh> RoundedBox(Vector3 size = Vector3(1), float radius = 0.1f, int segments = 4);
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int longitude = 24, int latitude = 16);
// Along y: from -height/2 to +height/2.
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// Along y; `height` includes both half-sphere ends (at least 2 * radius).
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
// Base at -height/2, tip at +height/2.
std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
// Lies in the xz plane around y.
std::shared_ptr<Mesh> Torus(float radius = 0.5f, float tubeRadius = 0.2f, int segments = 32, int sides = 16);
// In the xz plane, facing +y.
std::shared_ptr<Mesh> Plane(Vector2 size = Vector2(10), int subdivisions = 10);
// In the xy plane, facing -z (toward a camera looking along +z).
std::shared_ptr<Mesh> Quad(Vector2 size = Vector2(1));
// By name ("Box", "RoundedBox", "Sphere", "Cylinder", "Capsule", "Cone", "Torus", "Plane", "Quad")
// with default sizes; nullptr for other names.
std::shared_ptr<Mesh> ByName(const std::string& name);
}  // namespace Primitives

}  // namespace engine
