// Mesh data, normals, bounds and merging.
#include "engine/render/Mesh.h"

#include <atomic>

namespace engine {

namespace {
// Keeps triangle geometry and derives normals, bounds and merged meshes from it. An atomic counter
// gives each mesh object its own id, starting at 1, and MarkModified raises a version, so a change
// can be noticed without comparing the data. The vertex and index lists can be edited directly,
// and such edits need a call to MarkModified afterwards to bring the bounds up to date;
// SetTriangles, Clear and Combine make that call themselves.
uint64_t NextMeshId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

// The copy is a mesh in its own right: it takes a new id, and the version is not carried over.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices(other.vertices),
      normals(other.normals),
      uv(other.uv),
      colors(other.colors),
      indices(other.indices),
      subMeshes(other.subMeshes),
      bounds_(other.bounds_),
      id_(NextMeshId()) {}

SubMesh Mesh::GetSubMesh(int index) const {
    // A mesh without sub-meshes counts as one that spans the whole index list.
    if (subMeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
    if (index < 0 || index >= static_cast<int>(subMeshes.size())) return {};
    return subMeshes[index];
}

void Mesh::SetTriangles(const std::vector<uint32_t>& triangles, int index) {
    // Turns the implicit single range into a real one, so that setting index 1 adds to the
    // existing triangles instead of losing them.
    if (subMeshes.empty()) subMeshes.push_back({0, static_cast<uint32_t>(indices.size())});
    // An index equal to the count adds a sub-mesh at the end; one further on would leave a gap and
    // is ignored.
    if (index < 0 || index > static_cast<int>(subMeshes.size())) return;
    // Rebuild the index list with the replaced range, keeping the others in order.
    std::vector<uint32_t> rebuilt;
    std::vector<SubMesh> ranges;
    int count = std::max(static_cast<int>(subMeshes.size()), index + 1);
    for (int i = 0; i < count; ++i) {
        // Ranges are packed one after another, so later starts move when a range changes size.
        // With 6 indices in range 0, setting 3 at index 1 gives {0, 6} and {6, 3}. Indices that no
        // range covers are dropped.
        SubMesh range{static_cast<uint32_t>(rebuilt.size()), 0};
        if (i == index) {
            rebuilt.insert(rebuilt.end(), triangles.begin(), triangles.end());
        } else {
            SubMesh old = subMeshes[i];
            rebuilt.insert(rebuilt.end(), indices.begin() + old.indexStart,
                           indices.begin() + old.indexStart + old.indexCount);
        }
        range.indexCount = static_cast<uint32_t>(rebuilt.size()) - range.indexStart;
        ranges.push_back(range);
    }
    indices = std::move(rebuilt);
    subMeshes = std::move(ranges);
    MarkModified();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0));
    // Goes in steps of three, so one or two leftover indices are ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A triangle that names a missing vertex is skipped, since reading it would run past the
        // list.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Clockwise front faces: (b - a) x (c - a) points outward.
        Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The cross product's length is twice the triangle's area, so large triangles weigh more
        // in the shared normal. Normalizing waits until the sums are complete.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n = Vec3::Normalize(n);
}

void Mesh::MarkModified() {
    RecalculateBounds();
    ++version_;
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    indices.clear();
    subMeshes.clear();
    MarkModified();
}

// World bounds of a local box under a matrix (the box of its eight transformed corners).
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    // The 1 in w makes the translation apply to the centre; the extents below use the matrix
    // columns without it.
    Vector3 centre = Vector3(m * Vector4(local.center, 1));
    Vector3 extents(0);
    // Adding absolute columns gives the same box as transforming the corners. A quarter turn about
    // z takes extents (2, 1, 0) to (0, 2, 0) + (1, 0, 0) = (1, 2, 0).
    for (int axis = 0; axis < 3; ++axis) extents += glm::abs(Vector3(m[axis])) * local.extents[axis];
    Bounds b;
    b.center = centre;
    b.extents = extents;
    return b;
}

std::shared_ptr<Mesh> Mesh::Combine(const std::vector<CombineInstance>& parts, bool mergeSubMeshes) {
    auto out = std::make_shared<Mesh>();
    out->name = "Combined";
    // A first pass, because a uv or colour list must have an entry for each vertex or be left
    // empty: one part with colours obliges the others to supply them too.
    bool anyColor = false, anyUv = false;
    for (const auto& p : parts) {
        if (!p.mesh) continue;
        anyColor = anyColor || p.color || !p.mesh->colors.empty();
        anyUv = anyUv || !p.mesh->uv.empty();
    }
    for (const auto& part : parts) {
        if (!part.mesh) continue;
        const Mesh& m = *part.mesh;
        // Indices in a part count from its own first vertex, so they are shifted by the vertices
        // already written.
        uint32_t base = static_cast<uint32_t>(out->vertices.size());
        // The inverse transpose keeps normals at right angles to the surface under uneven scaling,
        // where the plain matrix would tilt them.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.transform)));
        bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0;
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            out->vertices.push_back(Vector3(part.transform * Vector4(m.vertices[i], 1)));
            out->normals.push_back(i < m.normals.size() ? Vec3::Normalize(normalMatrix * m.normals[i])
                                                        : Vector3(0, 1, 0));
            if (anyUv) out->uv.push_back(i < m.uv.size() ? m.uv[i] : Vector2(0));
            if (anyColor) {
                // A part without colours counts as white, so multiplying by its tint gives the
                // tint itself.
                Color c = i < m.colors.size() ? m.colors[i] : Colors::white;
                if (part.color) c *= *part.color;
                out->colors.push_back(c);
            }
        }
        // A negative subMesh takes the whole mesh. Choosing one sub-mesh limits the triangles,
        // while the part's vertices are still copied in full.
        int first = part.subMesh >= 0 ? part.subMesh : 0;
        int last = part.subMesh >= 0 ? part.subMesh : m.subMeshCount() - 1;
        for (int s = first; s <= last; ++s) {
            SubMesh range = m.GetSubMesh(s);
            uint32_t start = static_cast<uint32_t>(out->indices.size());
            for (uint32_t i = 0; i + 2 < range.indexCount; i += 3) {
                uint32_t a = m.indices[range.indexStart + i], b = m.indices[range.indexStart + i + 1],
                         c = m.indices[range.indexStart + i + 2];
                // A mirroring transform turns the faces inside out; swap two corners to keep them outward.
                if (mirrored) std::swap(b, c);
                out->indices.insert(out->indices.end(), {base + a, base + b, base + c});
            }
            // Without merging, each source sub-mesh keeps a range of its own, in the order of the
            // parts. With merging the list stays empty, which GetSubMesh treats as one range over
            // everything.
            if (!mergeSubMeshes)
                out->subMeshes.push_back({start, static_cast<uint32_t>(out->indices.size()) - start});
        }
    }
    out->MarkModified();
    return out;
}

}  // namespace engine
