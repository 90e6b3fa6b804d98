// CharacterCheck: the placement check of a dropped part (a ray through the point where the part is
// drawn must meet its slot), the counter "n/m", the fly-in, the next stage, and the completion: the
// robot comes alive, the progress is saved and the clear popup opens.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/assembly/CharacterCheckBehaviour.h"
#include "game/assembly/CharacterPiece.h"
#include "game/data/DataRecords.h"
#include "game/flow/UiWidgets.h"

class CharacterCheck : public CharacterCheckBehaviour {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> clearEffect;
    engine::Ref<widgets::Text> text;
    CharacterData characterData;
    std::vector<engine::Ref<engine::GameObject>> characterPieceObjects;
    std::vector<engine::Ref<engine::GameObject>> characterPieceIMGChildObjects;
    engine::Ref<engine::GameObject> characterCloneObject;
    engine::Vector3 startTR{0.0f};
    // Scene setting: the stand the completed robot is made on (its size and place in the clear
    // view); the world origin when unset.
    engine::Ref<engine::Transform> showcaseRoot;
    int checkNumber = 0;
    std::vector<engine::Ref<engine::GameObject>> setPieces;
    int setNumber = 0;

    void Fields(engine::FieldVisitor& v) override;

    void Init(engine::GameObject* cloneObject, const CharacterData& data);
    // The drop check of copy `selectedObject` for slot `count` of the current stage's slots.
    void OnCheckObject(engine::GameObject* selectedObject,
                       const std::vector<engine::Ref<engine::GameObject>>& characterClonePartChildObjects, int count);
    engine::Coroutine PuzzleCorrect(engine::Ref<CharacterPiece> characterPiece,
                                    engine::Ref<engine::GameObject> selectedObject, int count);
    void CheckClear();
    // Completes the robot (once): the end of the last fly-in, a skip, or the skip popup.
    void CharacterCheckTriggerOn() override;
    engine::Coroutine IPuzzleEnd();

    const std::vector<engine::Ref<engine::GameObject>>& SetPieces() const { return setPieces; }
    void SetNumber(int number) { setNumber = number; }
    // "checkNumber/setNumber".
    std::string CounterText() const;
    // The routine of the completion has started.
    bool IsCompleting() const { return isCompleting; }
    // The play-mode robot shown at the end, once it is made.
    engine::GameObject* ClearRobot() const { return clearRobot.get(); }

private:
    void WriteCounter();
    int TotalPartCount() const;
    // Every filled slot solid again.
    void SolidSetPieces(bool extraOpacity);
    // With the assist mode on, a drop that missed the slot's collider still counts: the tray
    // picture was only tapped, or the drop landed within one slot-width of the slot on the screen.
    bool AssistAccepts(const engine::GameObject& target, engine::Vector2 dropPoint) const;
    bool isCompleting = false;
    engine::Ref<engine::GameObject> clearRobot;
};
