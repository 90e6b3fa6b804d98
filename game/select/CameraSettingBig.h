// The larger orbit camera: orbits the main camera around a centre node with drags and idle
// turning, and zooms by animating the orthographic size; acts only when placed in a scene.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/select/CameraSetting.h"

// Declares a camera component whose pointer position, orbit angles, zoom sizes and flags are
// members, so they last from one frame to the next. Start and Update are protected overrides,
// which leaves the three zoom calls as its public controls. Those calls take no arguments; the
// private coroutine takes everything one zoom run needs, so a run is described by its parameters
// and not by extra members.
class CameraSettingBig : public engine::Behaviour {
public:
    std::vector<CameraCurve> introAnimation{2};
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Camera> seceondCamera;
    engine::Ref<TouchZoom> touchZoom;
    engine::Ref<engine::GameObject> skyskybox;
    engine::Ref<engine::Light> lightSetting;
    engine::Ref<engine::Transform> cameraRotHelper;
    engine::Ref<engine::GameObject> scrollView;
    engine::Ref<engine::GameObject> stage;
    engine::Vector3 cameraPosition{0.0f};
    engine::Vector3 mainPosition{0.0f};
    engine::Ref<engine::Transform> playerCameraPosition;
    int count = 0;
    float cameraSize = 0.0f;
    float cameraInitSize = 0.0f;
    float lastMosuePosX = 0.0f;
    float lastMosuePosY = 0.0f;
    float camAngX = 0.0f;
    float camAngY = 0.0f;
    float rotateTime = 5.0f;
    float helpRotateTime = 0.0f;
    bool canDrag = false;
    bool goRotation = false;
    bool currect = false;
    bool testZoom = false;
    bool bZoom = false;

    void ZoomIn();
    void ZoomOut();
    void ZoomInStop();

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);

protected:
    void Start() override;
    void Update() override;

private:
    // Both ends of the size and of the centre are taken by value, so the coroutine frame keeps its
    // own copies while it is suspended.
    engine::Coroutine IZoom(int curveIndex, float from, float to, engine::Vector3 centreFrom,
                            engine::Vector3 centreTo, bool showScrollAtEnd);
};
