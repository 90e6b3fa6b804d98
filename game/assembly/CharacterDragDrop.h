// CharacterDragDrop: the drag of a part out of the tray: a press on a usable cell picks the part's
// copy, the copy floats 100 screen pixels above the finger while the target slot pulses, and the
// release hands it to the placement check.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/ui/ScrollRect.h"

class CharacterDragDrop : public engine::Behaviour {
public:
    engine::Ref<engine::UI::ScrollRect> scrollRect;
    std::vector<engine::Ref<engine::GameObject>> setPieces;
    std::vector<engine::Ref<engine::GameObject>> characterClonePartChildObjects;
    std::vector<engine::Ref<engine::GameObject>> characterPieceObjects;
    std::vector<engine::Ref<engine::GameObject>> characterPieceIMGChildObjects;
    engine::Ref<engine::GameObject> selectImageObject;
    bool isOpen = false;
    engine::Ref<engine::GameObject> selectedObject;
    int count = 0;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);

    // The tray's own scrolling is switched off.
    void Init();
    std::vector<engine::RaycastHit> CastRay() const;
    // The unlock offer of the pressed cell.
    void SetPopUp();

    engine::GameObject* SelectedObject() const { return selectedObject.get(); }
    int Count() const { return count; }
    // With the assist mode on: the release being checked ends a tap on the tray picture (no drag).
    bool IsAssistTap() const { return assistTap_; }

protected:
    void Update() override;

private:
    void Press();
    void Held();
    void Release();

    engine::Vector2 pressPoint_{0.0f, 0.0f};
    bool assistTap_ = false;
};
