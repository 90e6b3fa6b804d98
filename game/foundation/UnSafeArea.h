// UnSafeArea: stretches a panel outward over the screen's unsafe margins (a backdrop that should
// reach under a notch), by setting its offsets from the anchors.
#pragma once

#include "game/foundation/SafeAreaBase.h"

namespace Pellix::Util {

class UnSafeArea : public SafeAreaBase {
protected:
    void ApplyArea(engine::Rect area, engine::Vector2 screen) override;
};

}  // namespace Pellix::Util
