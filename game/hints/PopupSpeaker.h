// PopupSpeaker: says each popup's line when it opens, through the voice player, and gives every
// popup a big speaker button that says it again. The button goes beside the popup's window where
// it keeps clear of the popup's own buttons and inside the safe area. Holds the guides of every
// popup asset (their lines and main buttons), which the idle hints read too.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "game/foundation/Singleton.h"
#include "game/hints/PopupGuide.h"

class UIPopupBehaviour;

class PopupSpeaker : public Pellix::Util::PersistentSingleton<PopupSpeaker> {
public:
    std::vector<PopupGuideData> popupGuides;
    std::string speakerPrefab = "P_SpeakerButton";
    // The speaker button's side and its least distance to the screen's safe edges and to other
    // buttons, in pixels of the 1280 x 720 reference screen (scaled with the popup's canvas).
    float speakerSize = 116.0f;
    float speakerGap = 28.0f;
    static constexpr const char* kSpeakerName = "Speaker";

    void Fields(engine::FieldVisitor& v) override;
    void CheckSettings(std::vector<std::string>& problems) const override;

    // The guide of a popup asset; nullptr when it has none.
    const PopupGuideData* GuideOf(const std::string& asset) const;
    // Says the popup's line now (nothing when it has no guide or the voice is off).
    void Speak(const UIPopupBehaviour& popup);
    // The popup's speaker button, made (and placed) on first use; nullptr when it cannot be made.
    engine::GameObject* SpeakerOf(UIPopupBehaviour& popup);

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Popups shown during the frame get their line here, after their data is in place.
    void LateUpdate() override;

private:
    void HandlerPopupShown(UIPopupBehaviour* popup);
    void Place(UIPopupBehaviour& popup, engine::GameObject& speaker) const;

    std::vector<engine::Ref<UIPopupBehaviour>> shown_;
};
