// The full-screen ad and the banners as the desktop ad network shows them in the game window: a
// dimmed backdrop that takes every pointer press, a marked card with its countdown and a close
// button that appears after a few seconds, and marked strips where banners stand. It sits on the
// first scene's manager object and lives for the whole run.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/services/AdScreen.h"

namespace engine {
class GameObject;
class RectTransform;
namespace UI {
class Image;
class Text;
}  // namespace UI
}  // namespace engine

namespace Pellix::Ad {

class AdScreenOverlay : public engine::Behaviour {
public:
    static inline engine::Ref<AdScreenOverlay> Instance;
    // Above the loading panel and every popup.
    static constexpr int kSortingOrder = 32000;

    void Awake() override;
    // Follows the network's ad screen; runs before layout so this frame draws what it shows.
    void LateUpdate() override;

    // Where the ad screen's close button is on screen (pixels, origin bottom-left), while it shows.
    static std::optional<engine::Vector2> CloseButtonScreenPoint();
    // A normalized ad-screen rectangle (origin top-left) in screen pixels (origin bottom-left).
    static engine::Rect ToScreenPixels(engine::Rect normalized, engine::Vector2 screenSize);

    engine::GameObject* screenRoot() const;
    engine::GameObject* closeButton() const;
    int visibleBannerStrips() const;

private:
    void Build();
    void ShowScreen(const engine::AdScreenView& view);
    void ShowBanners();
    void PressClose();

    engine::Ref<engine::GameObject> canvas_;
    engine::Ref<engine::GameObject> screen_;
    engine::Ref<engine::RectTransform> card_;
    engine::Ref<engine::UI::Text> title_;
    engine::Ref<engine::UI::Text> detail_;
    engine::Ref<engine::UI::Text> caption_;
    engine::Ref<engine::UI::Text> countdown_;
    engine::Ref<engine::RectTransform> secondsRect_;
    engine::Ref<engine::RectTransform> countdownFill_;
    engine::Ref<engine::RectTransform> spinner_;
    engine::Ref<engine::GameObject> close_;
    engine::Ref<engine::RectTransform> closeRect_;
    engine::Ref<engine::GameObject> bannerRoot_;
    std::vector<engine::Ref<engine::GameObject>> bannerStrips_;
};

// Scenario steps for ads: "ad-close [TIMEOUT]" taps the ad screen's close button once it shows,
// "ad-show SLOT [TIMEOUT]" shows an ad slot and waits until its screen is up.
void RegisterAdScenarioCommands();

}  // namespace Pellix::Ad
