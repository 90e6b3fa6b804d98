// UIPopupUnlockMark: the notice after a mark was unlocked: a heading and the icon of the played
// robot's skill for that obstacle; closing it uses the mark at once (the robot goes and acts).
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/data/DataRecords.h"
#include "game/ui/PopupContracts.h"
#include "game/ui/UIIcon.h"
#include "game/ui/UIPopupBehaviour.h"

class UIPopupUnlockMark : public engine::Behaviour, public IPopupInit<PopupType::UnlockMark, ObstacleData> {
public:
    // The skill icons come with the common content.
    static constexpr const char* iconAtlasName = "PlayButtons";

    std::function<void()> action;  // not used
    engine::Ref<engine::UI::LocalizedText> congratulateText;
    engine::Ref<UIIcon> icon;
    engine::Ref<engine::UI::Button> conformButton;
    engine::Ref<UIPopupBehaviour> uipopupBehaviour;
    // The obstacle whose mark is used when the notice closes.
    int id = 0;

    void Fields(engine::FieldVisitor& v) override;

    void Init(ObstacleData obstacle) override;
    void SetUI(const ObstacleData& obstacle);
    void SetAction(const ObstacleData& obstacle);
    // Taps the mark of obstacle `id` (when it is still on the stage).
    void AddAction();
};
