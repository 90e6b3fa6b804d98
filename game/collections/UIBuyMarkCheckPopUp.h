// UIBuyMarkCheckPopUp: the mark confirmation that unlocks without an ad: its button opens the mark
// notice. Only the popup manager's ShowCheckBuyMark opens it; no game flow does.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/data/DataRecords.h"
#include "game/ui/PopupContracts.h"

class UIBuyMarkCheckPopUp : public engine::Behaviour, public IPopupInit<PopupType::BuyMark, ObstacleData> {
public:
    engine::Ref<engine::UI::LocalizedText> infoText;
    engine::Ref<engine::UI::Button> conformButton;

    void Fields(engine::FieldVisitor& v) override;

    // The question "GetMark" and AddMark(obstacle) as the confirm button's only listener.
    void Init(ObstacleData obstacle) override;
    // A click sound and the alert asking "GetMark" with AddMark(obstacle) as its yes.
    void ClickMark(const ObstacleData& obstacle);
    // Opens the mark notice and closes this popup.
    void AddMark(const ObstacleData& obstacle);
};
