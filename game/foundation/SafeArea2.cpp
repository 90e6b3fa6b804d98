// Safe-area anchors (global-namespace copy).
#include "game/foundation/SafeArea2.h"

#include "game/foundation/SafeArea.h"

void SafeArea2::ApplyArea(engine::Rect area, engine::Vector2 screen) {
    // The shared function reads the edge flags through SafeAreaBase, so both classes place panels
    // identically.
    Pellix::Util::ApplySafeAreaAnchors(*this, area, screen);
}
