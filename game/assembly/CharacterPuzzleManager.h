// CharacterPuzzleManager: the assembly puzzle's hub: starts the puzzle (model, first stage, tray,
// check, drag), knows the robot, its parts and the current stage, and passes work between the
// builder, the drag, the check and the camera rig.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/assembly/CharacterClonePool.h"
#include "game/assembly/CharacterPiecePool.h"
#include "game/data/DataRecords.h"
#include "game/foundation/Singleton.h"

class CheckSkipEnableBehaviour;
class AssemblyPartSpawner;
class CharacterCheck;
class CharacterDragDrop;

class CharacterPuzzleManager : public Pellix::Util::Singleton<CharacterPuzzleManager> {
public:
    engine::Ref<CheckSkipEnableBehaviour> checkSkipEnableBehaviour;
    engine::Ref<AssemblyPartSpawner> assemblyPartSpawner;
    engine::Ref<CharacterCheck> characterCheck;
    engine::Ref<CharacterDragDrop> characterDragDrop;
    std::vector<engine::Ref<CharacterPiecePool>> characterPiecePools;
    std::vector<engine::Ref<CharacterClonePool>> characterClonePools;
    std::vector<engine::Ref<engine::CanvasGroup>> canvasGroups;
    std::vector<CharacterPieceData> characterPieceDatas;
    CharacterData characterData;
    int currentStage = 0;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);

    // Starts the puzzle; the scene controller calls it once at its start.
    void Init();
    // No fade on screen: every canvas group of the screen fader is at alpha 0 (true for none).
    bool CheckFadeEnd() const;
    void MovetoCamera(engine::GameObject* targetObject);
    void RotateCamera(float targetAngle, float targetAngleX);
    // The drop check of the drag's copy and index.
    void OnCheckObject();
    // Opens a stage: the tray for `rows`, then the stage `currentStage` of the model.
    void CreatePuzzle(const std::vector<CharacterPieceData>& rows);
    // Completes the robot at once (the main canvas's skip).
    void SkipPuzzle();

    const std::vector<CharacterPieceData>& CharacterPieceDatas() const { return characterPieceDatas; }
    void SetCharacterPieceDatas(std::vector<CharacterPieceData> rows) { characterPieceDatas = std::move(rows); }
    const CharacterData& GetCharacterData() const { return characterData; }
    int CurrentStage() const { return currentStage; }
    void SetCurrentStage(int stage) { currentStage = stage; }
    // These only return lists, as their names say nothing of.
    const std::vector<engine::Ref<engine::GameObject>>& SetCharacterPieces() const;
    const std::vector<engine::Ref<engine::GameObject>>& SetCharacterPieceObjects() const;
    const std::vector<engine::Ref<engine::GameObject>>& SetCharacterPieceIMGChildObjects() const;
    const std::vector<engine::Ref<engine::GameObject>>& SetCharacterClonePartChildObjects() const;
};
