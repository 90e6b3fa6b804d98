// UICharacterPurchaseButton: the robot purchase button: shows the robot's price and buys the robot
// with that many of its price item.
#pragma once

#include "engine/core/Fields.h"
#include "game/collections/UICharacterBuyPurchaseButton.h"
#include "game/data/DataRecords.h"
#include "game/flow/UiWidgets.h"

class UICharacterPurchaseButton : public UICharacterBuyPurchaseButton<CharacterData> {
public:
    using UICharacterBuyPurchaseButton<CharacterData>::Buy;

    // The price label, and the graphics dimmed while the player has too little.
    engine::Ref<engine::UI::Text> priceText;
    engine::Ref<engine::UI::Image> face;
    float unaffordableAlpha = 0.45f;

    void Fields(engine::FieldVisitor& v) override;

    void Buy(const CharacterData& row, const Callback& callback) override;
    // The price as the purchase asks for it: `price` of item `priceId`.
    static Item PriceOf(const CharacterData& row);
    bool CanAfford() const;

protected:
    void Refresh() override;
};
