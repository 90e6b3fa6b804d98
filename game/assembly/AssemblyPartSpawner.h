// AssemblyPartSpawner: builds the puzzle from pools: the robot's assembly model, a stage's tray
// cells in row order and a copy of every slot of the stage, all aligned by index.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/assembly/CharacterClonePool.h"
#include "game/assembly/CharacterPieceIMGPool.h"
#include "game/assembly/CharacterPiecePool.h"
#include "game/data/DataRecords.h"

class AssemblyPartSpawner : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> scrollView;
    engine::Ref<CharacterPieceIMGPool> characterPieceIMGPool;
    engine::Ref<engine::GameObject> characterPiecePoolPrefab;
    engine::Ref<engine::GameObject> characterClonePoolPrefab;
    // The build burst template handed to every slot that has none of its own.
    engine::Ref<engine::GameObject> buildEffectPrefab;
    std::map<const engine::GameObject*, engine::Ref<CharacterPiecePool>> characterPiecePools;
    std::map<std::shared_ptr<engine::Json>, engine::Ref<CharacterClonePool>> characterClonePools;
    std::vector<CharacterPieceData> characterPieceDatas;
    std::vector<engine::Ref<engine::GameObject>> characterClonePartChildObjects;
    std::vector<engine::Ref<engine::GameObject>> characterPieceObjects;
    std::vector<engine::Ref<engine::GameObject>> characterPieceIMGChildObjects;
    engine::Ref<engine::GameObject> characterCloneObject;
    engine::Ref<engine::GameObject> characterClonePartObject;

    void Fields(engine::FieldVisitor& v) override;

    void Init(const CharacterData& characterData, int currentStage);
    // The model from `asset` (a prefab document), popped at `position`; every stage group hidden.
    void CharacterCloneSpawn(const std::shared_ptr<engine::Json>& asset, engine::Vector2 position);
    void CreateIMGPiece(const std::vector<CharacterPieceData>& rows);
    void CreatePuzzle(int currentStage);
    // An idle copy of `slot` from the slot's own pool.
    void CharacterPieceSpawn(engine::GameObject* slot, engine::Vector2 position);
    static std::vector<engine::Ref<engine::GameObject>> GetObjChildren(engine::GameObject* parent);

    engine::GameObject* ScrollView() const { return scrollView.get(); }
    const std::vector<engine::Ref<engine::GameObject>>& CharacterClonePartChildObjects() const {
        return characterClonePartChildObjects;
    }
    const std::vector<engine::Ref<engine::GameObject>>& CharacterPieceObjects() const { return characterPieceObjects; }
    const std::vector<engine::Ref<engine::GameObject>>& CharacterPieceIMGChildObjects() const {
        return characterPieceIMGChildObjects;
    }
    engine::GameObject* CharacterCloneObject() const { return characterCloneObject.get(); }
    void SetCharacterPieceDatas(std::vector<CharacterPieceData> rows) { characterPieceDatas = std::move(rows); }

private:
    // The world point under the pointer, as (x, y).
    static engine::Vector2 PointerWorldPoint();
};
