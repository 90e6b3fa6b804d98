// UnSafeArea2: stretches a panel over the unsafe margins like UnSafeArea and pads its layout
// group by the same margins, so the group's children stay inside the safe area.
#pragma once

#include "engine/ui/Layout.h"
#include "game/foundation/SafeAreaBase.h"

class UnSafeArea2 : public Pellix::Util::SafeAreaBase {
public:
    engine::Ref<engine::UI::LayoutGroup> layoutGroup;
    // The group's own padding before the margins are added.
    engine::UI::RectOffset initLayoutPadding;

    void Fields(engine::FieldVisitor& v) override;
    void Refresh() override;
    // Replaces the base padding and applies again.
    void ChangeLayoutPadding(engine::UI::RectOffset padding);

protected:
    void ApplyArea(engine::Rect area, engine::Vector2 screen) override;
};
