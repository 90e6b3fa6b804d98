// The missing-parts warning: counting what is owned, its message and its fade.
#include "game/collections/UIWarningPopup.h"

#include "engine/core/Time.h"
#include "engine/loc/Localization.h"
#include "game/data/UserManager.h"
#include "game/ui/UIPopupBehaviour.h"

namespace {
// Seconds the message stays fully opaque before the fade starts.
constexpr float kFadeDelay = 0.5f;
}  // namespace

void UIWarningPopup::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, warningImage);
    MARVASK_FIELD(v, warnningText);
    MARVASK_FIELD(v, count);
    MARVASK_FIELD(v, time);
}

void UIWarningPopup::Init(std::vector<CharacterPartsCollectionData> list) {
    count = 0;
    // Without a UserManager the count stays 0, so the whole list is reported as missing.
    if (UserManager* user = UserManager::Instance.get())
        for (const CharacterPartsCollectionData& row : list)
            if (user->IsHavePartsCollection(row.itemId)) ++count;
    Warn(kPartsCollectionTerm, list.size());
}

void UIWarningPopup::Init(std::vector<CharacterPieceData> list) {
    count = 0;
    // Nothing can be missing from an empty list.
    if (static_cast<size_t>(count) == list.size()) {
        Close();
        return;
    }
    if (UserManager* user = UserManager::Instance.get())
        for (const CharacterPieceData& part : list)
            if (user->IsHavePiece(part.id)) ++count;
    Warn(kPartsTerm, list.size());
}

void UIWarningPopup::Warn(const char* term, size_t size) {
    if (warnningText) {
        // With 5 entries of which 3 are owned, the number shown is 5 - 3 = 2. The size is made
        // signed before the subtraction, so the arithmetic is not done in an unsigned type.
        warnningText->text = engine::Localization::GetTranslation(term) +
                             std::to_string(static_cast<long long>(size) - count) +
                             engine::Localization::GetTranslation(kMoreTerm);
    }
    // Has to be reset before ChangeColor, which uses it as the starting opacity.
    time = 1.0f;
    ChangeColor();
}

void UIWarningPopup::ChangeColor() {
    // Ends a fade still running from an earlier warning; two at once would both lower time and
    // fade twice as fast.
    StopAllCoroutines();
    if (warningImage) warningImage->color = engine::Color(1.0f, 1.0f, 1.0f, time);
    if (warnningText) warnningText->color = engine::Color(0.0f, 0.0f, 0.0f, time);
    StartCoroutine(IChangeColor());
}

engine::Coroutine UIWarningPopup::IChangeColor() {
    engine::WaitForSeconds wait(kFadeDelay);
    co_await wait;
    // time is both the seconds left and the opacity, so the fade lasts about one second after the
    // delay.
    while (time > 0.0f) {
        time -= engine::Time::deltaTime();
        // The last step usually overshoots: 0.010 less a frame of 0.016 is -0.006, which is drawn
        // as 0.
        float alpha = time > 0.0f ? time : 0.0f;
        if (warningImage) warningImage->color = engine::Color(1.0f, 1.0f, 1.0f, alpha);
        if (warnningText) warnningText->color = engine::Color(0.0f, 0.0f, 0.0f, alpha);
        if (time <= 0.0f) {
            Close();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void UIWarningPopup::Close() {
    // Hidden through its popup, so the same object serves the next warning.
    if (auto* popup = GetComponentInParent<UIPopupBehaviour>()) popup->Hide();
}
