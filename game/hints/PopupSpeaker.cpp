// Popup lines on opening, the speaker buttons and where they go.
#include "game/hints/PopupSpeaker.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/Document.h"
#include "engine/core/Json.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/sound/VoicePlayer.h"
#include "game/ui/UIPopupBehaviour.h"

namespace {

float Gap(const engine::Rect& a, const engine::Rect& b) {
    float dx = std::max(a.x - b.xMax(), b.x - a.xMax());
    float dy = std::max(a.y - b.yMax(), b.y - a.yMax());
    return std::max(dx, dy);
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer, float margin) {
    return inner.x >= outer.x + margin && inner.y >= outer.y + margin && inner.xMax() <= outer.xMax() - margin &&
           inner.yMax() <= outer.yMax() - margin;
}

}  // namespace

void PopupSpeaker::Fields(engine::FieldVisitor& v) {
    PersistentSingleton<PopupSpeaker>::Fields(v);
    MARVASK_FIELD(v, popupGuides);
    MARVASK_FIELD(v, speakerPrefab);
    MARVASK_FIELD(v, speakerSize);
    MARVASK_FIELD(v, speakerGap);
}

void PopupSpeaker::CheckSettings(std::vector<std::string>& problems) const {
    PersistentSingleton<PopupSpeaker>::CheckSettings(problems);
    if (!engine::Documents::FindPrefab(speakerPrefab).document)
        problems.push_back("the speaker button \"" + speakerPrefab + "\" cannot be found");
}

void PopupSpeaker::OnEnable() {
    UIPopupBehaviour::OnPopupShown.Add(this, &PopupSpeaker::HandlerPopupShown);
}

void PopupSpeaker::OnDisable() {
    UIPopupBehaviour::OnPopupShown.Remove(this, &PopupSpeaker::HandlerPopupShown);
}

const PopupGuideData* PopupSpeaker::GuideOf(const std::string& asset) const {
    for (const PopupGuideData& guide : popupGuides)
        if (guide.asset == asset) return &guide;
    return nullptr;
}

void PopupSpeaker::HandlerPopupShown(UIPopupBehaviour* popup) {
    if (popup && std::find(shown_.begin(), shown_.end(), popup) == shown_.end()) shown_.emplace_back(popup);
}

void PopupSpeaker::LateUpdate() {
    std::vector<engine::Ref<UIPopupBehaviour>> shown = std::move(shown_);
    shown_.clear();
    for (const auto& ref : shown) {
        UIPopupBehaviour* popup = ref.get();
        if (!popup || popup->InPool()) continue;
        // Placed again at every show: a reused alert may show other buttons than last time.
        if (engine::GameObject* speaker = SpeakerOf(*popup)) Place(*popup, *speaker);
        Speak(*popup);
    }
}

void PopupSpeaker::Speak(const UIPopupBehaviour& popup) {
    const PopupGuideData* guide = GuideOf(popup.gameObject()->name);
    if (!guide) {
        engine::Debug::Log("PopupSpeaker: the popup \"" + popup.gameObject()->name + "\" has no spoken line");
        return;
    }
    if (VoicePlayer* voice = VoicePlayer::Instance) voice->Speak(popup_guide::SpokenTerms(*guide, popup));
}

engine::GameObject* PopupSpeaker::SpeakerOf(UIPopupBehaviour& popup) {
    if (!popup.root) return nullptr;
    engine::Transform* root = popup.root->transform();
    for (int i = 0; i < root->childCount(); ++i)
        if (root->GetChild(i)->gameObject()->name == kSpeakerName) return root->GetChild(i)->gameObject();
    // Made under the prefab's own name (its references name it so), then renamed.
    engine::Json request = {{"prefab", speakerPrefab}};
    engine::DocumentResult made = engine::Documents::BuildObject(request, root, speakerPrefab);
    if (made.roots.empty() || !made.ok()) {
        for (const std::string& error : made.errors) engine::Debug::LogError("PopupSpeaker: " + error);
        for (engine::GameObject* object : made.roots) engine::Object::Destroy(object);
        return nullptr;
    }
    engine::GameObject* speaker = made.roots.front();
    speaker->name = kSpeakerName;
    if (auto* button = speaker->GetComponent<engine::UI::Button>()) {
        engine::Ref<UIPopupBehaviour> owner = &popup;
        engine::Ref<PopupSpeaker> self = this;
        button->onClick.AddListener([owner, self] {
            if (owner != nullptr && self != nullptr) self->Speak(*owner);
        });
    }
    return speaker;
}

// The first of a few places around the window (left of it, inside its top corners, right of it,
// above or below it, then the safe area's top corners, else the free place nearest the window) that
// is inside the safe area and keeps the gap to every button of the popup and clear of its texts.
void PopupSpeaker::Place(UIPopupBehaviour& popup, engine::GameObject& speaker) const {
    auto* rect = engine::RectTransform::Of(&speaker);
    auto* rootRect = engine::RectTransform::Of(popup.root.get());
    if (!rect || !rootRect) return;
    // A popup made this frame has not been laid out yet.
    if (engine::UiSystem* ui = engine::UiSystem::Current()) ui->ForceUpdateCanvases();
    const engine::Rect screenRoot = rootRect->WorldRect();
    const float units = rootRect->rect().width > 0 ? screenRoot.width / rootRect->rect().width : 1.0f;
    const float referenceScale = engine::Screen::height() / 720.0f;
    const float s = speakerSize * referenceScale, g = speakerGap * referenceScale;
    const engine::Rect safe = engine::Screen::safeArea();
    engine::GameObject* frameObject = popup_guide::Part(popup, GuideOf(popup.gameObject()->name)
                                                                    ? GuideOf(popup.gameObject()->name)->frame
                                                                    : std::string("Root/Window"));
    engine::Rect frame = frameObject ? popup_guide::ScreenRectOf(*frameObject) : safe;
    std::vector<engine::Rect> buttons, texts;
    for (engine::UI::Selectable* button : popup.GetComponentsInChildren<engine::UI::Selectable>())
        if (button->gameObject() != &speaker) buttons.push_back(popup_guide::ScreenRectOf(*button->gameObject()));
    for (engine::UI::Text* text : popup.GetComponentsInChildren<engine::UI::Text>())
        if (!text->text.empty()) texts.push_back(popup_guide::ScreenRectOf(*text->gameObject()));
    // The banner ad's strip along the top-left edge.
    const engine::Rect banner{0, static_cast<float>(engine::Screen::height()) - 74 * referenceScale,
                              344 * referenceScale, 74 * referenceScale};
    const std::vector<engine::Vector2> corners = {
        {frame.x - g - s, frame.yMax() - s},       {frame.x + g, frame.yMax() - g - s},
        {frame.xMax() + g, frame.yMax() - s},      {frame.xMax() - g - s, frame.yMax() - g - s},
        {frame.x, frame.yMax() + g},               {frame.x, frame.y - g - s},
        {safe.x + g, safe.yMax() - g - s - 74 * referenceScale}, {safe.xMax() - g - s, safe.y + g}};
    // The least gap to the popup's buttons; negative when the place is outside the safe area (less
    // its margin), over the banner strip or over one of the popup's texts.
    auto clearance = [&](engine::Vector2 corner) {
        engine::Rect candidate{corner.x, corner.y, s, s};
        if (!Inside(candidate, safe, g) || Gap(candidate, banner) < 0) return -1.0f;
        for (const engine::Rect& t : texts)
            if (Gap(candidate, t) < 0) return -1.0f;
        float least = std::numeric_limits<float>::max();
        for (const engine::Rect& b : buttons) least = std::min(least, Gap(candidate, b));
        return least;
    };
    std::optional<engine::Vector2> chosen;
    for (engine::Vector2 corner : corners)
        if (clearance(corner) >= g) {
            chosen = corner;
            break;
        }
    if (!chosen) {
        // None of those: the free place of the safe area nearest the window's top-left corner, or
        // failing that the one farthest from every button.
        const engine::Vector2 aim(frame.x, frame.yMax() - s);
        float bestDistance = std::numeric_limits<float>::max(), bestClearance = -1.0f;
        engine::Vector2 roomiest = corners.back();
        const float step = std::max(4.0f, s / 4.0f);
        for (float y = safe.y + g; y + s <= safe.yMax() - g; y += step)
            for (float x = safe.x + g; x + s <= safe.xMax() - g; x += step) {
                const float c = clearance({x, y});
                const float d = glm::distance(engine::Vector2(x, y), aim);
                if (c >= g && d < bestDistance) {
                    bestDistance = d;
                    chosen = engine::Vector2(x, y);
                }
                if (c > bestClearance) {
                    bestClearance = c;
                    roomiest = {x, y};
                }
            }
        if (!chosen) chosen = roomiest;
    }
    rect->SetAnchors({0, 0}, {0, 0});
    rect->pivot = {0, 0};
    rect->sizeDelta = {s / units, s / units};
    rect->anchoredPosition = {(chosen->x - screenRoot.x) / units, (chosen->y - screenRoot.y) / units};
    rect->ApplyToTransform();
}
