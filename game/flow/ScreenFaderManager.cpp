// The screen fader: both panels, the progress widgets, the fade routines and the handler set.
#include "game/flow/ScreenFaderManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/loc/Localization.h"
#include "game/flow/UiWidgets.h"
#include "game/foundation/YieldInstructionCache.h"

namespace Pellix::Manager {

namespace {
// Covers and uncovers the screen with one of two panels, at once or through coroutines. The static
// entry points look up the instance and do nothing without one. A fade out records its type in
// fadeType and a later fade in picks its panel from that, so the fade out comes first. Both ways
// of uncovering call NotifyEnded, while covering tells the handlers only in the direct form. The
// handler set is three vectors matched by index, which must change together.
ScreenFaderManager* Current() {
    return ScreenFaderManager::Instance.get();
}

// Equal within a millionth of the larger magnitude, or within 8 of the smallest positive floats.
bool AlphaApproximately(float a, float b) {
    // The second term matters when both values are 0: the relative part is then 0 and the strict
    // comparison below would fail, so a fade to 0 would never end.
    float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                               8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}

// The frame figures count a scene as taking input once no panel covers it.
void TellCovered(bool covered) {
    if (engine::Engine* engine = engine::Engine::Current()) engine->frameStats().SetCovered(covered);
}
}  // namespace

void ScreenFaderManager::Fields(engine::FieldVisitor& v) {
    MARVASK_FIELD(v, fadeDuration);
    MARVASK_FIELD(v, blackCanvasGroup);
    MARVASK_FIELD(v, loadingCanvasGroup);
    MARVASK_FIELD(v, loadingProgressText);
    MARVASK_FIELD(v, loadingProgressSlider);
    MARVASK_FIELD(v, loadingMessageText);
}

void ScreenFaderManager::Awake() {
    PersistentSingleton<ScreenFaderManager>::Awake();
    // An object that is not the instance leaves its widgets as they are.
    if (Instance.get() != this) return;
    if (blackCanvasGroup) blackCanvasGroup->gameObject()->SetActive(false);
    if (loadingCanvasGroup) loadingCanvasGroup->gameObject()->SetActive(false);
    if (loadingMessageText) loadingMessageText->gameObject()->SetActive(false);
}

void ScreenFaderManager::OnDestroy() {
    screenFaderHandlers.clear();
    handlerLives.clear();
    handlerIsObject.clear();
}

// Null when that panel is not set, so callers check the result.
widgets::CanvasGroup* ScreenFaderManager::PanelOf(FadeType type) const {
    return type == FadeType::Black ? blackCanvasGroup.get() : loadingCanvasGroup.get();
}

void ScreenFaderManager::RegisterHandler(IScreenFaderHandler* handler) {
    ScreenFaderManager* self = Current();
    if (!self || !handler) return;
    auto& list = self->screenFaderHandlers;
    // Forget handlers whose objects were destroyed without unregistering.
    for (size_t i = list.size(); i-- > 0;) {
        // A null life means destroyed only when the flag is set, since a handler that is no engine
        // object has a null life too. Walking from the end keeps an erase from shifting entries
        // not yet visited.
        if (self->handlerIsObject[i] && self->handlerLives[i] == nullptr) {
            list.erase(list.begin() + i);
            self->handlerLives.erase(self->handlerLives.begin() + i);
            self->handlerIsObject.erase(self->handlerIsObject.begin() + i);
        }
    }
    // Must follow the purge: a new handler at the address of a destroyed one would otherwise pass
    // for a duplicate and not be added.
    if (std::find(list.begin(), list.end(), handler) != list.end()) return;
    list.push_back(handler);
    auto* object = dynamic_cast<engine::Object*>(handler);
    self->handlerLives.emplace_back(object);
    self->handlerIsObject.push_back(object != nullptr);
}

void ScreenFaderManager::UnregisterHandler(IScreenFaderHandler* handler) {
    ScreenFaderManager* self = Current();
    if (!self) return;
    auto& list = self->screenFaderHandlers;
    auto it = std::find(list.begin(), list.end(), handler);
    if (it == list.end()) return;
    // Taken before any erase, so that the same position goes from all three vectors.
    auto index = it - list.begin();
    self->handlerLives.erase(self->handlerLives.begin() + index);
    self->handlerIsObject.erase(self->handlerIsObject.begin() + index);
    list.erase(it);
}

// Handlers may register or unregister while hearing a fade: walk a copy, skip destroyed objects.
std::vector<IScreenFaderHandler*> ScreenFaderManager::LiveHandlers() const {
    std::vector<IScreenFaderHandler*> live;
    for (size_t i = 0; i < screenFaderHandlers.size(); ++i) {
        // A handler that is no engine object cannot be checked here, so it must unregister before
        // it is destroyed.
        if (!handlerIsObject[i] || handlerLives[i] != nullptr) live.push_back(screenFaderHandlers[i]);
    }
    return live;
}

void ScreenFaderManager::NotifyStarted(FadeType type) {
    TellCovered(true);
    for (IScreenFaderHandler* handler : LiveHandlers()) handler->FadeStarted(type);
}

void ScreenFaderManager::NotifyEnded(FadeType type) {
    TellCovered(false);
    for (IScreenFaderHandler* handler : LiveHandlers()) handler->FadeEnded(type);
}

void ScreenFaderManager::Progress(const std::string& text) {
    ScreenFaderManager* self = Current();
    if (self && self->loadingProgressText) self->loadingProgressText->text = text;
}

void ScreenFaderManager::Progressbar(float value) {
    ScreenFaderManager* self = Current();
    if (self && self->loadingProgressSlider) self->loadingProgressSlider->SetValue(value);
}

void ScreenFaderManager::DirectFadeOut(FadeType type, float finalAlpha) {
    ScreenFaderManager* self = Current();
    if (!self) return;
    self->fadeType = type;
    // Handlers hear the start before the progress is reset, so a progress text they set now is
    // overwritten.
    self->NotifyStarted(type);
    Progress("0%");
    Progressbar(0);
    if (widgets::CanvasGroup* panel = self->PanelOf(type)) {
        panel->gameObject()->SetActive(true);
        panel->alpha = finalAlpha;
    }
}

void ScreenFaderManager::FadeOut(FadeType type, float finalAlpha) {
    ScreenFaderManager* self = Current();
    if (!self) return;
    // Marks the screen as covered directly, because NotifyStarted would also tell the handlers.
    TellCovered(true);
    Progress("0%");
    Progressbar(0);
    self->StartCoroutine(self->IFadeOut(type, finalAlpha));
}

void ScreenFaderManager::DirectFadeIn() {
    ScreenFaderManager* self = Current();
    if (!self) return;
    Progress("100%");
    Progressbar(1);
    if (widgets::CanvasGroup* panel = self->PanelOf(self->fadeType)) {
        panel->alpha = 0;
        panel->gameObject()->SetActive(false);
    }
    // Comes last, so handlers run with the panel already hidden; in IFadeIn they run while it is
    // still up.
    self->NotifyEnded(self->fadeType);
}

void ScreenFaderManager::FadeIn() {
    ScreenFaderManager* self = Current();
    if (!self) return;
    Progress("100%");
    Progressbar(1);
    self->StartCoroutine(self->IFadeIn());
}

void ScreenFaderManager::ShowContentError(const std::string& detail) {
    ScreenFaderManager* self = Current();
    if (!self) return;
    // A fade still running would go on changing the alpha or switch the panel off under the
    // notice.
    self->StopAllCoroutines();
    if (widgets::CanvasGroup* black = self->blackCanvasGroup) black->gameObject()->SetActive(false);
    if (widgets::CanvasGroup* panel = self->loadingCanvasGroup) {
        panel->gameObject()->SetActive(true);
        panel->alpha = 1;
    }
    if (self->loadingProgressText) self->loadingProgressText->gameObject()->SetActive(false);
    if (widgets::Text* text = self->loadingMessageText) {
        text->text = engine::Localization::GetTranslation("ContentErrorMsg") + "\n" + detail;
        text->gameObject()->SetActive(true);
    }
}

engine::Coroutine ScreenFaderManager::IFadeOut(FadeType type, float finalAlpha) {
    // Set before the panel check, so the next fade in uses this type even when its panel is
    // missing.
    fadeType = type;
    engine::Ref<widgets::CanvasGroup> panel = PanelOf(type);
    if (panel == nullptr) co_return;
    panel->gameObject()->SetActive(true);
    co_await IFade(panel, finalAlpha);
}

engine::Coroutine ScreenFaderManager::IFadeIn() {
    // Picked before the wait; the panel may be destroyed during it, hence the null checks that
    // follow.
    engine::Ref<widgets::CanvasGroup> panel = PanelOf(fadeType);
    co_await Pellix::Util::YieldInstructionCache::WaitForSeconds(1);
    // Sent before the null check, so handlers hear the end even without a panel.
    NotifyEnded(fadeType);
    if (panel == nullptr) co_return;
    co_await IFade(panel, 0);
    if (panel != nullptr) panel->gameObject()->SetActive(false);
}

engine::Coroutine ScreenFaderManager::IFade(engine::Ref<widgets::CanvasGroup> panel, float targetAlpha) {
    if (panel == nullptr) co_return;
    // The speed is fixed at the start, so a full fade takes fadeDuration at any frame rate.
    float duration = fadeDuration > 0 ? fadeDuration : std::numeric_limits<float>::min();
    // From 0 to 1 with fadeDuration 1 the speed is 1, so a frame of 0.25 s adds 0.25. A
    // fadeDuration of 0 or less becomes the smallest normal float, which avoids a division by zero
    // and reaches the target on the first step with a normal frame time.
    float speed = std::fabs(panel->alpha - targetAlpha) / duration;
    while (panel != nullptr) {
        // The clamp below lands exactly on the target, and this check ends the fade on the
        // following frame.
        if (AlphaApproximately(panel->alpha, targetAlpha)) {
            panel->alpha = targetAlpha;
            co_return;
        }
        float step = speed * engine::Time::deltaTime();
        float alpha = panel->alpha;
        panel->alpha =
            alpha < targetAlpha ? std::min(alpha + step, targetAlpha) : std::max(alpha - step, targetAlpha);
        co_await engine::NextFrame{};
    }
}

}  // namespace Pellix::Manager
