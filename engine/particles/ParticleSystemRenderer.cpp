// Camera-facing particle quads, rebuilt for each camera that draws them.
#include "engine/particles/ParticleSystemRenderer.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// A soft round spot, white with alpha falling off towards the rim.
const std::shared_ptr<Texture>& SoftSpot() {
    // Built on first use and then shared by the renderers that fall back on it.
    static const std::shared_ptr<Texture> texture = [] {
        constexpr int n = 32;
        Image image(n, n);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Maps pixel centres to -1..1, so column 0 sits at -0.96875 and column 31 at
                // 0.96875, symmetric about the middle.
                float dx = (x + 0.5f) / n * 2.0f - 1.0f, dy = (y + 0.5f) / n * 2.0f - 1.0f;
                float a = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
                // Smoothstep of the falloff: 0.5 stays 0.5 but 0.25 drops to about 0.156, so the
                // spot fades without a visible edge. Beyond the rim a is 0, which leaves the
                // corners transparent.
                image.SetPixel(x, y, Color(1, 1, 1, a * a * (3.0f - 2.0f * a)));
            }
        }
        auto t = Texture::FromImage(std::move(image), "ParticleSpot");
        // Stops filtering at the border from blending in the opposite edge.
        t->wrapMode = TextureWrapMode::Clamp;
        return t;
    }();
    return texture;
}
}  // namespace

void ParticleSystemRenderer::Awake() {
    // A material that is already set is kept. Otherwise each renderer makes its own material
    // around the shared texture.
    if (!sharedMaterial()) {
        auto material = Material::Create("Particle");
        material->SetMainTexture(SoftSpot());
        SetSharedMaterial(material);
    }
    shadowCastingMode = ShadowCastingMode::Off;
    receiveShadows = false;
}

Bounds ParticleSystemRenderer::bounds() const {
    const ParticleSystem* ps = GetComponent<ParticleSystem>();
    // Without particles the loop below would leave lo above hi, so an empty system gets a box of
    // no size at the object's position.
    if (!ps || ps->particleCount() == 0) return Bounds(transform()->position(), Vector3(0.0f));
    const bool local = ps->main.simulationSpace == ParticleSystemSimulationSpace::Local;
    const Matrix4x4& toWorld = transform()->localToWorldMatrix();
    // Starts inside out so that the first particle replaces both corners.
    Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Particle& p : ps->particles()) {
        Vector3 c = local ? Vector3(toWorld * Vector4(p.position, 1.0f)) : p.position;
        Vector3 h(p.size * 0.5f);
        lo = glm::min(lo, c - h);
        hi = glm::max(hi, c + h);
    }
    Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}

void ParticleSystemRenderer::Collect(DrawList& list, const CameraView& view) {
    const ParticleSystem* ps = GetComponent<ParticleSystem>();
    if (!ps || ps->particleCount() == 0 || !sharedMaterial()) return;
    if (!mesh_) {
        // Made on the first draw that has particles, then reused and refilled on each call.
        mesh_ = std::make_shared<Mesh>();
        mesh_->name = "Particles";
    }
    Mesh& m = *mesh_;
    const auto& particles = ps->particles();
    const size_t n = particles.size();
    m.normals.clear();
    m.subMeshes.clear();
    m.vertices.resize(n * 4);
    m.uv.resize(n * 4);
    m.colors.resize(n * 4);
    m.indices.resize(n * 6);

    // Quads are built in world space, facing the camera.
    const Vector3 up = Vec3::Normalize(view.up);
    // One pair of axes serves the whole view, so the quads lie parallel to the view plane instead
    // of each turning towards the camera's position.
    const Vector3 right = Vec3::Normalize(glm::cross(up, view.forward));
    const bool local = ps->main.simulationSpace == ParticleSystemSimulationSpace::Local;
    const Matrix4x4& toWorld = transform()->localToWorldMatrix();
    for (size_t i = 0; i < n; ++i) {
        const Particle& p = particles[i];
        Vector3 c = local ? Vector3(toWorld * Vector4(p.position, 1.0f)) : p.position;
        Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
        // Particle i owns vertices 4i to 4i + 3 and indices 6i to 6i + 5. Particle 2 has vertices
        // 8 to 11 and triangles 8, 9, 10 and 8, 10, 11.
        size_t v = i * 4;
        m.vertices[v] = c - r - u;
        m.vertices[v + 1] = c - r + u;
        m.vertices[v + 2] = c + r + u;
        m.vertices[v + 3] = c + r - u;
        m.uv[v] = {0, 0};
        m.uv[v + 1] = {0, 1};
        m.uv[v + 2] = {1, 1};
        m.uv[v + 3] = {1, 0};
        m.colors[v] = m.colors[v + 1] = m.colors[v + 2] = m.colors[v + 3] = p.color;
        uint32_t base = static_cast<uint32_t>(v);
        uint32_t* tri = &m.indices[i * 6];
        tri[0] = base;
        tri[1] = base + 1;
        tri[2] = base + 2;
        tri[3] = base;
        tri[4] = base + 2;
        tri[5] = base + 3;
    }
    // Must come after the last write to the arrays.
    m.MarkModified();  // bounds and GPU copy
    DrawItem item;
    item.mesh = mesh_;
    item.material = sharedMaterial();
    item.properties = PropertyBlockFor(0);
    // Identity, because the vertices are already in world space and the object's matrix would
    // otherwise be applied a second time.
    item.localToWorld = Matrix4x4(1.0f);
    list.Add(this, std::move(item));
}

}  // namespace engine
