// CameraSpawner: makes one showcase camera per table row from its camera pool.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "game/data/DataRecords.h"
#include "game/select/CameraPool.h"

class CameraSpawner : public engine::Behaviour {
public:
    engine::Ref<CameraPool> cameraPool;

    void Fields(engine::FieldVisitor& v) override;

    void Init() {}
    // One camera per row, in table order, appended to the sub-camera controller's list.
    void CreateCamera(const std::vector<CharacterData>& rows);
    void CameraSpawn(const CharacterData& row);
};
