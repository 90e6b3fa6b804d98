// Cycles a stage's cameras every few seconds behind a covering image; once cleared, the keys
// Q and W step through them by hand and E restarts the cycle.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"

class CharacterPuzzleManager;

class CameraChange : public engine::Behaviour {
public:
    engine::Ref<engine::Behaviour> characterLoad;  // kept with the scene; not used
    std::vector<engine::Ref<engine::Camera>> stageCamera;
    engine::Ref<engine::GameObject> stage;
    engine::Ref<engine::GameObject> image;
    engine::Ref<engine::GameObject> lastCamera;
    bool bClear = false;
    float ws = 3.0f;  // seconds between two cameras of the cycle
    int index = 0;

    void ChangeCamera();

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Coroutine ICycle();
    // Hides the current camera and shows camera `next` of the list (wrapping).
    void ShowCamera(int next);
    engine::Routine cycle;
};
