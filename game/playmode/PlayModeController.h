// PlayModeController: the play scene's start-up, run once when the scene starts: the fade-in, the
// stage, the cameras, the robot, the marks, the popups' root, the controls, the music, the scene
// name for the next scene and the sky.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSettings.h"

class MarkController;
class ObjectConnecter;
class UICanvasPlayerInputs;

class PlayModeController : public engine::Behaviour {
public:
    engine::Ref<ObjectConnecter> objectConnecter;
    engine::Ref<UICanvasPlayerInputs> uiCanvasPlayerInputs;
    // The parent under which popups are shown in this scene.
    engine::Ref<engine::Transform> popupRoot;
    // The scene's sky: two skies blended by the theme's transition.
    std::shared_ptr<engine::Material> skyboxMaterial;
    float skyboxTransition = 0.0f;
    engine::Ref<MarkController> markController;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;

    // Raised at the end of the start-up, with the stage laid out and the robot bound to its controls.
    static inline engine::Event<void()> OnPlaySceneStarted;

private:
    std::shared_ptr<engine::Material> previousSky_;
    engine::AmbientMode previousAmbient_ = engine::AmbientMode::Trilight;
    bool skyInstalled_ = false;
};
