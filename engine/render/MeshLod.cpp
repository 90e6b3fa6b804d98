// Mesh simplification by vertex clustering, and the mesh's cached levels of detail.
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace engine {

namespace {
// One of six directions, so clusters keep hard edges between faces that point different ways.
int NormalBucket(Vector3 n) {
    // The axis with the largest absolute component wins and its sign picks the bucket; ties go to
    // x, then y. For example (0.2, -0.9, 0.3) gives 3.
    Vector3 a = glm::abs(n);
    if (a.x >= a.y && a.x >= a.z) return n.x >= 0 ? 0 : 1;
    if (a.y >= a.z) return n.y >= 0 ? 2 : 3;
    return n.z >= 0 ? 4 : 5;
}

struct Accumulator {
    Vector3 normal{0};
    Vector2 uv{0};
    Color color{0};
    int count = 0;
};
}  // namespace

std::shared_ptr<Mesh> SimplifyByClustering(const Mesh& m, int resolution) {
    if (m.vertices.empty() || resolution < 1) return nullptr;
    Bounds b = m.bounds();
    Vector3 size = b.size();
    // Cells are cubes sized from the longest side: a 12 x 6 x 3 mesh at resolution 24 gets cells
    // of 0.5. A mesh whose points all coincide has no side to divide and is refused below.
    float cell = std::max({size.x, size.y, size.z}) / static_cast<float>(resolution);
    if (cell <= 0) return nullptr;
    Vector3 origin = b.min();
    auto cellOf = [&](Vector3 p) {
        glm::ivec3 c = glm::ivec3(glm::floor((p - origin) / cell));
        // Folds the cell coordinates into one map key. They are widened to 64 bits first, as 30 *
        // 73856093 already exceeds a 32-bit int.
        return (static_cast<int64_t>(c.x) * 73856093) ^ (static_cast<int64_t>(c.y) * 19349663) ^
               (static_cast<int64_t>(c.z) * 83492791);
    };
    // Every vertex of a cell moves to the cell's mean position, whatever its normal, so faces that
    // met before still meet; attributes are averaged per cell and normal direction.
    std::unordered_map<int64_t, std::pair<Vector3, int>> cellMeans;
    std::vector<int64_t> cells(m.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        cells[i] = cellOf(m.vertices[i]);
        auto& [sum, count] = cellMeans[cells[i]];
        sum += m.vertices[i];
        ++count;
    }
    std::unordered_map<int64_t, uint32_t> clusterIndex;
    std::vector<Accumulator> clusters;
    std::vector<int64_t> clusterCell;
    std::vector<uint32_t> remap(m.vertices.size());
    bool hasNormals = m.normals.size() == m.vertices.size();
    bool hasUv = m.uv.size() == m.vertices.size();
    bool hasColors = m.colors.size() == m.vertices.size();
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        int bucket = hasNormals ? NormalBucket(m.normals[i]) : 0;
        // Multiplying by 8 leaves room for the bucket (0 to 5), so each direction within a cell
        // gets its own cluster: cell 10 with bucket 3 gives 83.
        int64_t key = cells[i] * 8 + bucket;
        auto [it, added] = clusterIndex.emplace(key, static_cast<uint32_t>(clusters.size()));
        if (added) {
            clusters.emplace_back();
            clusterCell.push_back(cells[i]);
        }
        Accumulator& a = clusters[it->second];
        if (hasNormals) a.normal += m.normals[i];
        if (hasUv) a.uv += m.uv[i];
        if (hasColors) a.color += m.colors[i];
        ++a.count;
        remap[i] = it->second;
    }
    auto out = std::make_shared<Mesh>();
    out->name = m.name + " (LOD)";
    out->allowLod = false;
    for (size_t c = 0; c < clusters.size(); ++c) {
        const Accumulator& a = clusters[c];
        const auto& [sum, count] = cellMeans[clusterCell[c]];
        // Clusters of the same cell compute the same mean, so their positions are exactly equal.
        // The == tests on triangle corners below depend on that.
        out->vertices.push_back(sum / static_cast<float>(count));
        if (hasNormals) out->normals.push_back(Vec3::Normalize(a.normal));
        if (hasUv) out->uv.push_back(a.uv / static_cast<float>(a.count));
        if (hasColors) out->colors.push_back(a.color / static_cast<float>(a.count));
    }
    for (int s = 0; s < m.subMeshCount(); ++s) {
        SubMesh range = m.GetSubMesh(s);
        uint32_t start = static_cast<uint32_t>(out->indices.size());
        for (uint32_t i = 0; i + 2 < range.indexCount; i += 3) {
            uint32_t a = remap[m.indices[range.indexStart + i]],
                     bb = remap[m.indices[range.indexStart + i + 1]],
                     c = remap[m.indices[range.indexStart + i + 2]];
            // Triangles whose corners fell into one place vanish.
            if (out->vertices[a] == out->vertices[bb] || out->vertices[bb] == out->vertices[c] ||
                out->vertices[a] == out->vertices[c])
                continue;
            out->indices.insert(out->indices.end(), {a, bb, c});
        }
        // The range is recorded even when no triangle survived, so sub-mesh numbers still match
        // the source's materials.
        if (!m.subMeshes.empty())
            out->subMeshes.push_back({start, static_cast<uint32_t>(out->indices.size()) - start});
    }
    out->MarkModified();
    return out;
}

const std::vector<std::shared_ptr<const Mesh>>& Mesh::simplerLevels() const {
    if (lodVersion_ == version_) return lods_;
    lods_.clear();
    // Version 0 means levels were never requested, so the first build is not counted as an edit.
    // Two rebuilds after edits are allowed; the third raises lodBuilds_ to 3 and the mesh gets no
    // more levels.
    bool edited = lodVersion_ != 0;
    // Stored before the early return, so a mesh without levels is also remembered as done for this
    // version.
    lodVersion_ = version_;
    if (edited) ++lodBuilds_;
    // A mesh rebuilt every frame would pay for new levels each time; it keeps none.
    if (!allowLod || lodBuilds_ > 2 || triangleCount() <= kLodMinTriangles) return lods_;
    for (int resolution : {24, 16, 11, 8, 5}) {
        auto level = SimplifyByClustering(*this, resolution);
        if (!level || level->triangleCount() == 0) break;
        int finer = lods_.empty() ? triangleCount() : lods_.back()->triangleCount();
        // A level must have at most 60% of the triangles of the last one kept: after 2000 the
        // limit is 1200, and if 900 is kept the next limit is 540. A level over the limit is
        // skipped, and a coarser grid may still qualify.
        if (level->triangleCount() > finer * 6 / 10) continue;
        lods_.push_back(std::move(level));
    }
    return lods_;
}

}  // namespace engine
