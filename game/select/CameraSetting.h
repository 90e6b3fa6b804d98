// Orbit camera with idle auto-rotation, drag orbiting and zoom glides; acts only through its
// per-frame step when placed in a scene. CameraCurve is the keyed curve its zooms follow.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"

class TouchZoom;

// A curve of (time, value) keys sampled linearly, held before the first and after the last key.
struct CameraCurve {
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        void Fields(engine::FieldVisitor& v) {
            MARVASK_FIELD(v, time);
            MARVASK_FIELD(v, value);
        }
    };
    std::vector<Key> keys;  // sorted by time

    // Adds a key unless one already sits at `time`; false when it was not added.
    bool AddKey(float time, float value);
    float Evaluate(float time) const;
    void Fields(engine::FieldVisitor& v) { MARVASK_FIELD(v, keys); }
};

class CameraSetting : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<TouchZoom> touchZoom;
    engine::Ref<engine::GameObject> scrollView;
    engine::Vector3 cameraPosition{0.0f};
    engine::Vector3 mainPosition{0.0f};
    engine::Ref<engine::Transform> playerCameraPosition;
    int count = 0;
    float cameraSize = 0.0f;
    float lastMosuePosX = 0.0f;
    float lastMosuePosY = 0.0f;
    float camAngX = 0.0f;
    float camAngY = 0.0f;
    float rotateTime = 5.0f;  // degrees per second of idle rotation
    float helpRotateTime = 0.0f;
    bool canDrag = false;
    bool puzzlesrollIsOn = false;
    bool canMoveFinish = false;
    bool bZoom = false;
    std::vector<CameraCurve> introAnimation;

    void StartZoom();
    void ZoomIn();
    void ZoomOut();
    void ZoomInStop();

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Coroutine IStartZoom();
    engine::Coroutine IGlide(engine::Vector3 from, engine::Vector3 to, bool showScrollAtEnd);
};
