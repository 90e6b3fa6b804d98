// CamExchangeCutScene: a full-screen panel for a sideways wipe between cameras (a scene singleton),
// parked off the right edge of the screen until a wipe uses it.
#pragma once

#include "engine/ui/RectTransform.h"
#include "game/foundation/Singleton.h"

class CamExchangeCutScene : public Pellix::Util::Singleton<CamExchangeCutScene> {
public:
    engine::Ref<engine::RectTransform> rectTransform;

    void Fields(engine::FieldVisitor& v) override;

    // The panel becomes 1.5 screens wide and one high, waits at x = 1.5 screen widths, and is hidden.
    void Init();
};
