// UIPickUpPartsPopup: the notice that names what a stage reward gave (a coin line or a parts line,
// each with its picture); it fades out over about two seconds and closes itself.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/data/DataRecords.h"
#include "game/flow/UiWidgets.h"
#include "game/ui/PopupContracts.h"

class UIPickUpPartsPopup : public engine::Behaviour, public IPopupInit<PopupType::PickUpParts, ItemData> {
public:
    // The terms of the line: the item's devName (its name), then this one.
    static constexpr const char* kMessageTerm = "PickUpPartsMessage";

    engine::Ref<engine::UI::Text> cointText;
    engine::Ref<engine::UI::Text> partsText;
    float time = 1.0f;
    // The picture of the piece found (the robot's part picture), in the parts line.
    engine::Ref<engine::UI::Image> partsImage;
    // The line each text sits on (its plate and picture), shown and hidden with it; without one
    // the text alone is.
    engine::Ref<engine::GameObject> coinLine;
    engine::Ref<engine::GameObject> partsLine;

    void Fields(engine::FieldVisitor& v) override;
    // Notes how opaque each graphic of the two lines is drawn, which the fade scales down.
    void Awake() override;

    // Writes the line of the item's kind, tells the play scene when every parts piece is owned, and
    // starts the fade.
    void Init(ItemData item) override;
    void ChangeColor();
    engine::Coroutine IChangeColor();

    // The whole line: the item's name followed by the message.
    static std::string Message(const ItemData& item);

private:
    engine::GameObject* LineOf(engine::UI::Text* text, const engine::Ref<engine::GameObject>& line) const;
    void SetAlpha(float alpha);
    std::vector<std::pair<engine::Ref<engine::UI::Graphic>, float>> faded;
    void ShowPartsPicture(const ItemData& item);
};
