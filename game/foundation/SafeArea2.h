// SafeArea2: the same safe-area panel as Pellix::Util::SafeArea, for scenes that use the
// global-namespace copy.
#pragma once

#include "game/foundation/SafeAreaBase.h"

class SafeArea2 : public Pellix::Util::SafeAreaBase {
protected:
    void ApplyArea(engine::Rect area, engine::Vector2 screen) override;
};
