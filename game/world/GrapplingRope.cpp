// GrapplingRope: the waving line of a rope and its collider.
#include "game/world/GrapplingRope.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

// Draws a rope from the firing point to the aimed target as a line that shoots out and waves until
// its spring settles. DrawRope is a per-frame step: it starts a shot when a target appears,
// advances the spring and the rope's tip, and clears the line when the target is gone.
// GenerateMeshCollider turns the line as last drawn into a trigger shape.
void GrapplingRope::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, shotRopeBehaviour);
    MARVASK_FIELD(v, quality);
    MARVASK_FIELD(v, damper);
    MARVASK_FIELD(v, strength);
    MARVASK_FIELD(v, velocity);
    MARVASK_FIELD(v, waveCount);
    MARVASK_FIELD(v, waveHeight);
    MARVASK_FIELD(v, animationCurve);
}

void GrapplingRope::OnEnable() {
    lineRenderer = GetComponent<engine::LineRenderer>();
    spring = Spring();
    spring.SetTarget(0);
    currentGrapplePosition = transform()->position();
}

float GrapplingRope::Evaluate(float t) const {
    // No keys means a factor of 1, so the wave is left unshaped.
    if (animationCurve.empty()) return 1.0f;
    if (t <= animationCurve.front().time) return animationCurve.front().value;
    for (size_t i = 1; i < animationCurve.size(); ++i) {
        const CurveKey& a = animationCurve[i - 1];
        const CurveKey& b = animationCurve[i];
        // Linear between neighbouring keys: with keys (0, 0) and (1, 2), t = 0.25 gives 0.5. Two
        // keys at the same time would divide by zero, so the later value is taken.
        if (t <= b.time) return b.time > a.time ? a.value + (b.value - a.value) * (t - a.time) / (b.time - a.time) : b.value;
    }
    return animationCurve.back().value;
}

void GrapplingRope::DrawRope() {
    ShotRopeBehaviour* aim = shotRopeBehaviour.get();
    engine::LineRenderer* line = lineRenderer.get();
    if (!aim || !line) return;
    engine::GameObject* start = aim->firePos.get();
    engine::Vector3 from = start ? start->transform()->position() : aim->transform()->position();
    engine::Vector3 target = aim->TargetPoint();
    // The zero vector stands for "no target". The tip returns to the firing point and the spring
    // is reset, ready for the next shot.
    if (target == engine::Vector3(0.0f)) {
        currentGrapplePosition = from;
        spring.Reset();
        if (line->positionCount() > 0) line->SetPositionCount(0);
        return;
    }
    // An empty line marks the first frame of a shot, so the spring gets its starting push once and
    // not on every frame.
    if (line->positionCount() == 0) {
        spring.SetVelocity(velocity);
        line->SetPositionCount(quality);
    }
    float dt = engine::Time::deltaTime();
    spring.SetDamper(damper);
    spring.SetStrength(strength);
    spring.Update(dt);

    engine::Vector3 direction = target - from;
    float length = glm::length(direction);
    direction = length > 1e-5f ? direction / length : engine::Vector3(0.0f);
    engine::Vector3 up = engine::Quat::LookRotation(direction, engine::Vector3(0, 1, 0)) * engine::Vector3(0, 1, 0);
    // The tip covers a share of the remaining way each frame: 16% at a frame time of 0.02 s. The
    // cap at 1 keeps a long frame from overshooting the target.
    currentGrapplePosition = glm::mix(currentGrapplePosition, target, std::min(8.0f * dt, 1.0f));
    for (int i = 0; i < quality; ++i) {
        float d = static_cast<float>(i) / static_cast<float>(quality);
        // The spring value sits inside the sine, so the rope is straight when it reaches zero. At
        // d = 0 the sine is zero too, which pins the rope's start to the firing point.
        engine::Vector3 offset = up * waveHeight * std::sin(d * waveCount * engine::Mathf::PI * spring.Value() * Evaluate(d));
        line->SetPosition(i, glm::mix(from, currentGrapplePosition, d) + offset);
    }
}

void GrapplingRope::GenerateMeshCollider() {
    engine::LineRenderer* line = lineRenderer.get();
    if (!line) return;
    // The line in world space, fattened by its width across, in the rope object's own space.
    std::vector<engine::Vector3> world;
    for (int i = 0; i < line->positionCount(); ++i) {
        engine::Vector3 p = line->GetPosition(i);
        // Points must be in world space before the flag and positions are written back, or the
        // line would jump.
        if (!line->useWorldSpace) p = engine::Vector3(transform()->localToWorldMatrix() * engine::Vector4(p, 1));
        world.push_back(p);
    }
    line->useWorldSpace = true;
    line->SetPositions(world);
    engine::Matrix4x4 toLocal = glm::inverse(transform()->localToWorldMatrix());
    float half = 0.5f * std::max(line->startWidth, line->endWidth) * line->widthMultiplier;
    std::vector<engine::Vector3> vertices;
    // Each line point becomes four vertices, half a width out along the world's x and y axes.
    const engine::Vector3 across[4] = {{half, 0, 0}, {-half, 0, 0}, {0, half, 0}, {0, -half, 0}};
    for (const engine::Vector3& p : world)
        for (const engine::Vector3& a : across) vertices.push_back(engine::Vector3(toLocal * engine::Vector4(p + a, 1)));
    std::vector<uint32_t> indices;
    // Joins each group of four to the next, so the last group starts nothing. Three points give 12
    // vertices and two joins of four triangles, 24 indices, beginning 0, 4, 5; `% 4` wraps the
    // last side to the first. Fewer than two points give no triangles.
    for (uint32_t i = 0; i + 4 < vertices.size(); i += 4)
        for (uint32_t k = 0; k < 4; ++k) indices.insert(indices.end(), {i + k, i + 4 + k, i + 4 + (k + 1) % 4});
    auto* collider = gameObject()->AddComponent<engine::MeshCollider>();
    collider->SetTriangles(std::move(vertices), std::move(indices));
    collider->convex = true;
    collider->isTrigger = true;
}
