// Covers the screen with a black or a loading panel during scene changes, shows load progress on the
// loading panel, and uncovers it once the new scene stands. Fade handlers hear starts and ends.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/flow/IScreenFaderHandler.h"
#include "game/flow/UiWidgets.h"
#include "game/foundation/Singleton.h"

namespace Pellix::Manager {

class ScreenFaderManager : public Pellix::Util::PersistentSingleton<ScreenFaderManager> {
public:
    using FadeType = Pellix::Manager::FadeType;

    float fadeDuration = 1.0f;  // seconds a full animated fade takes
    engine::Ref<widgets::CanvasGroup> blackCanvasGroup;
    engine::Ref<widgets::CanvasGroup> loadingCanvasGroup;
    engine::Ref<widgets::Text> loadingProgressText;
    engine::Ref<widgets::Slider> loadingProgressSlider;
    // Shown on the loading panel when content is broken (hidden otherwise).
    engine::Ref<widgets::Text> loadingMessageText;
    FadeType fadeType = FadeType::Black;  // the last fade out; fade-ins act on its panel

    void Fields(engine::FieldVisitor& v) override;

    // All operations act on the instance and do nothing without one.
    static void RegisterHandler(IScreenFaderHandler* handler);
    static void UnregisterHandler(IScreenFaderHandler* handler);
    static void Progress(const std::string& text);
    static void Progressbar(float value);
    // Covers at once and tells the handlers a fade started.
    static void DirectFadeOut(FadeType fadeType, float finalAlpha);
    // Covers with an animated fade; handlers are not told.
    static void FadeOut(FadeType fadeType, float finalAlpha);
    // Uncovers at once and tells the handlers the fade ended.
    static void DirectFadeIn();
    // Waits one second, tells the handlers the fade ended, then fades the panel out.
    static void FadeIn();
    // Broken content: the loading panel stays up with the damaged-files notice instead of the
    // percentage, and under it the problem's detail (which names the file) for support.
    static void ShowContentError(const std::string& detail);

    // The panel a fade type uses.
    widgets::CanvasGroup* PanelOf(FadeType type) const;
    const std::vector<IScreenFaderHandler*>& handlers() const { return screenFaderHandlers; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<IScreenFaderHandler*> LiveHandlers() const;
    void NotifyStarted(FadeType type);
    void NotifyEnded(FadeType type);
    engine::Coroutine IFadeOut(FadeType type, float finalAlpha);
    engine::Coroutine IFadeIn();
    engine::Coroutine IFade(engine::Ref<widgets::CanvasGroup> panel, float targetAlpha);

    // Registered handlers, no duplicates; `handlerLives` tells a destroyed handler from a live one.
    std::vector<IScreenFaderHandler*> screenFaderHandlers;
    std::vector<engine::Ref<engine::Object>> handlerLives;
    std::vector<bool> handlerIsObject;
};

}  // namespace Pellix::Manager
