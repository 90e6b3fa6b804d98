// Map: the older description of a stage: its stage parents and the pieces under each, its atlas,
// navigation data and number.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

class Map : public engine::Behaviour {
public:
    struct Step {
        engine::Ref<engine::GameObject> parentObject;
        std::vector<engine::Ref<engine::GameObject>> piece;
        void Fields(engine::FieldVisitor& v) {
            MARVASK_FIELD(v, parentObject);
            MARVASK_FIELD(v, piece);
        }
    };

    std::shared_ptr<engine::SpriteAtlas> atals;  // set in code from a loaded atlas
    engine::Ref<engine::GameObject> navMeshData;
    std::vector<Step> steps;
    engine::Ref<engine::GameObject> cloneLOD;
    int mapNumber = 0;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t) { t.Add("Init", &Map::Init); }

    // Every step's pieces become the children of its parent, each deactivated.
    void Init();
    static std::vector<engine::Ref<engine::GameObject>> GetChildren(engine::GameObject* parent);
};
