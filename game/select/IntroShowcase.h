// The start screen's robot: one of the game's own robots standing on its little stage, animated,
// filmed by a camera of its own into a picture on the intro canvas, so the first screen shows
// what the game is.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"

class IntroShowcase : public engine::Behaviour {
public:
    // Prefab documents of the robot and its stage, and where each stands (as the hub places them).
    std::string robotPrefab;
    std::string stagePrefab;
    engine::Vector3 robotPosition{0, 0, 0};
    engine::Vector3 robotRotation{0, 0, 0};
    float robotSize = 1.0f;
    engine::Vector3 stagePosition{0, 0, 0};
    engine::Vector3 stageRotation{0, 0, 0};
    float stageSize = 1.0f;
    engine::Ref<engine::Camera> showcaseCamera;
    engine::Ref<engine::UI::RawImage> picture;
    int textureWidth = 640;
    int textureHeight = 640;

    void Fields(engine::FieldVisitor& v) override;
    // Builds the robot and the stage under this object and points the camera at the picture.
    void Start() override;

    engine::GameObject* robot() const { return robot_.get(); }
    engine::GameObject* stage() const { return stage_.get(); }

private:
    engine::GameObject* Build(const std::string& prefab);

    engine::Ref<engine::GameObject> robot_;
    engine::Ref<engine::GameObject> stage_;
};
