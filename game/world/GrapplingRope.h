// GrapplingRope: draws a rope effect's line from its start to its aim: the tip glides to the target
// while a spring makes the line wave and settle; the line can be baked into a trigger collider.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/LineRenderer.h"
#include "game/world/ShotRopeBehaviour.h"
#include "game/world/Spring.h"

class GrapplingRope : public engine::Behaviour {
public:
    // One key of the wave's envelope along the rope (0 at the start, 1 at the tip).
    struct CurveKey {
        float time = 0;
        float value = 1;
        void Fields(engine::FieldVisitor& v) {
            MARVASK_FIELD(v, time);
            MARVASK_FIELD(v, value);
        }
    };

    engine::Ref<ShotRopeBehaviour> shotRopeBehaviour;
    engine::Ref<engine::LineRenderer> lineRenderer;
    Spring spring;
    engine::Vector3 currentGrapplePosition{0.0f};
    int quality = 200;
    float damper = 14;
    float strength = 800;
    float velocity = 15;
    float waveCount = 3;
    float waveHeight = 1;
    std::vector<CurveKey> animationCurve;

    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnAfterFrame() override { DrawRope(); }

    void DrawRope();
    void GenerateMeshCollider();
    // The envelope at `t` (straight between keys; 1 without keys).
    float Evaluate(float t) const;
};
