// MarkController: the stage's marks (a scene singleton): one per carrier, shown and hidden
// together, and the removal of the used mark when its aimed action starts.
#pragma once

#include <vector>

#include "engine/ui/RectTransform.h"
#include "game/foundation/Singleton.h"
#include "game/rewards/Mark.h"
#include "game/rewards/MarkSetting.h"

class MarkController : public Pellix::Util::Singleton<MarkController> {
public:
    // Screen pixels kept between a mark and an on-screen control.
    static constexpr float kControlGap = 24.0f;

    engine::Ref<engine::GameObject> root;
    MarkSetting markSetting;
    std::vector<engine::Ref<Mark>> marks;
    engine::Ref<engine::RectTransform> markArea;
    engine::Ref<Mark> mark;
    engine::Ref<engine::Transform> target;
    bool isRemove = false;
    // The on-screen controls (joystick, buttons) that marks kept in the mark area never cover.
    std::vector<engine::Ref<engine::RectTransform>> controlAreas;

    void Fields(engine::FieldVisitor& v) override;

    void Init();
    void ActiveMark(bool isActive);
    void RemoveMark();
    void ShowMarks();
    void HideMarks();

    const std::vector<engine::Ref<Mark>>& Marks() const { return marks; }
    bool IsRemove() const { return isRemove; }
};
