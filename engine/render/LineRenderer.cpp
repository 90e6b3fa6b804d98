// Camera-facing line strips.
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderAssets.h"

namespace engine {

// Turns a list of points into a flat ribbon of triangles facing a given camera. The mesh is
// created once here and refilled in place by Collect, so it holds the strip for the view collected
// last. Points are brought into world space before the width is applied, which is why the draw
// item carries an identity matrix. The bounds come from the points and widths, not from that mesh,
// so they do not depend on an earlier Collect.
LineRenderer::LineRenderer() : mesh_(std::make_shared<Mesh>()) {
    sharedMaterials = {defaultMaterial()};
    shadowCastingMode = ShadowCastingMode::Off;
    receiveShadows = false;
    mesh_->name = "Line";
}

// Built on the first call and then shared, so a change made to this material shows on the lines
// that still use it.
const std::shared_ptr<Material>& LineRenderer::defaultMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = Material::Create("Line");
        m->name = "Default-Line";
        return m;
    }();
    return material;
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index >= 0 && index < positionCount()) positions[index] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[index] : Vector3(0);
}

void LineRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    MARVASK_FIELD(v, positions);
    MARVASK_FIELD(v, useWorldSpace);
    MARVASK_FIELD(v, loop);
    MARVASK_FIELD(v, startWidth);
    MARVASK_FIELD(v, endWidth);
    MARVASK_FIELD(v, widthMultiplier);
    MARVASK_FIELD(v, startColor);
    MARVASK_FIELD(v, endColor);
}

Bounds LineRenderer::bounds() const {
    if (positions.empty()) return Renderer::bounds();
    // Points are converted just as in Collect, so the box matches what is drawn.
    const Matrix4x4& m = transform()->localToWorldMatrix();
    Bounds b;
    bool first = true;
    for (const Vector3& p : positions) {
        Vector3 w = useWorldSpace ? p : Vector3(m * Vector4(p, 1));
        if (first)
            b.SetMinMax(w, w);
        else
            b.Encapsulate(w);
        first = false;
    }
    // The side the strip widens towards depends on the camera, which is unknown here, so the box
    // grows along all three axes by the larger half width. Widths 0.1 and 0.3 with a multiplier of
    // 2 add 0.3 * 2 * 0.5 = 0.3.
    float half = std::max(startWidth, endWidth) * widthMultiplier * 0.5f;
    b.extents += Vector3(half);
    return b;
}

void LineRenderer::Collect(DrawList& list, const CameraView& view) {
    // One point makes no segment, and the strip is drawn with the first material, so without
    // either there is nothing to add.
    if (positions.size() < 2 || sharedMaterials.empty() || !sharedMaterials[0]) return;
    const Matrix4x4& m = transform()->localToWorldMatrix();
    std::vector<Vector3> points;
    points.reserve(positions.size() + 1);
    for (const Vector3& p : positions) points.push_back(useWorldSpace ? p : Vector3(m * Vector4(p, 1)));
    // Repeating the first point closes the line: 4 points become 5, with 4 segments between them.
    if (loop) points.push_back(points.front());

    // Cumulative length gives the width and colour position of each point.
    std::vector<float> along(points.size(), 0.0f);
    for (size_t i = 1; i < points.size(); ++i)
        along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
    // The floor keeps the division below valid when the points coincide. Points at x = 0, 3 and 4
    // give lengths 0, 3 and 4, hence t = 0, 0.75 and 1.
    float total = std::max(along.back(), 1e-6f);

    Mesh& strip = *mesh_;
    strip.vertices.clear();
    strip.normals.clear();
    strip.uv.clear();
    strip.colors.clear();
    strip.indices.clear();
    for (size_t i = 0; i < points.size(); ++i) {
        // An end point takes the direction of its one segment; the next line gives inner points
        // the direction between their two neighbours, which smooths the bend.
        Vector3 tangent = i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1];
        if (i > 0 && i + 1 < points.size()) tangent = points[i + 1] - points[i - 1];
        tangent = Vec3::Normalize(tangent);
        // An orthographic view looks the same way everywhere, so one direction serves the whole
        // strip; in perspective it differs from point to point.
        Vector3 toCamera = view.orthographic ? -view.forward : Vec3::Normalize(view.position - points[i]);
        Vector3 side = Vec3::Normalize(glm::cross(tangent, toCamera));
        // A usable side has length 1 after normalizing. A shorter one means the tangent runs along
        // the view direction, so the camera's up vector stands in.
        if (glm::length(side) < 0.5f) side = Vec3::Normalize(glm::cross(tangent, view.up));
        float t = along[i] / total;
        float half = Mathf::LerpUnclamped(startWidth, endWidth, t) * widthMultiplier * 0.5f;
        Color c = glm::mix(startColor, endColor, t);
        strip.vertices.push_back(points[i] - side * half);
        strip.vertices.push_back(points[i] + side * half);
        strip.normals.insert(strip.normals.end(), 2, toCamera);
        strip.uv.push_back({t, 0});
        strip.uv.push_back({t, 1});
        strip.colors.insert(strip.colors.end(), 2, c);
        if (i + 1 < points.size()) {
            // Point i owns vertices 2i and 2i + 1. For i = 1 the segment uses triangles 2, 3, 4
            // and 3, 5, 4; the last point starts no segment.
            uint32_t b = static_cast<uint32_t>(i * 2);
            strip.indices.insert(strip.indices.end(), {b, b + 1, b + 2, b + 1, b + 3, b + 2});
        }
    }
    // Has to follow the refill, because it computes the mesh bounds from the new vertices and
    // raises the version.
    strip.MarkModified();

    DrawItem item;
    item.mesh = mesh_;
    item.material = sharedMaterials[0];
    item.properties = PropertyBlockFor(0);
    item.localToWorld = Matrix4x4(1.0f);
    list.Add(this, std::move(item));
}

}  // namespace engine
