// The collections view's scene settings: the robot rows it shows, the UI camera and the size a
// robot model is shown at. It has no operations.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "game/data/DataRecords.h"

class CharacterCollectionPopUpBehaviour : public engine::Behaviour {
public:
    std::vector<CharacterData> characterDatas;
    engine::Ref<engine::Camera> uiCam;
    engine::Vector3 cellSize{10, 10, 10};

    void Fields(engine::FieldVisitor& v) override {
        Behaviour::Fields(v);
        MARVASK_FIELD(v, uiCam);
        MARVASK_FIELD(v, cellSize);
    }
};
