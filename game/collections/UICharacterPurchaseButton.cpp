// The robot purchase button: its price label and the purchase.
#include "game/collections/UICharacterPurchaseButton.h"

// Prices and buys one robot row. New data, enabling the button or a change of the player's items
// leads to Refresh, which writes the price and dims the face. The affordability check and Buy both
// take their cost from PriceOf, so they cannot disagree.
void UICharacterPurchaseButton::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, priceText);
    MARVASK_FIELD(v, face);
    MARVASK_FIELD(v, unaffordableAlpha);
}

// The amount travels as decimal text: priceId 2 with price 300 gives Item{2, "300"}.
Item UICharacterPurchaseButton::PriceOf(const CharacterData& row) {
    return Item{row.priceId, std::to_string(row.price)};
}

bool UICharacterPurchaseButton::CanAfford() const {
    UserManager* user = UserManager::Instance.get();
    return user && user->IsEnoughItem(PriceOf(data));
}

void UICharacterPurchaseButton::Buy(const CharacterData& row, const Callback& callback) {
    UserManager* user = UserManager::Instance.get();
    if (!user) {
        // With no user manager the caller still hears a refusal.
        if (callback) callback(false);
        return;
    }
    user->BuyCharacter(row.id, PriceOf(row), callback);
}

void UICharacterPurchaseButton::Refresh() {
    if (priceText) priceText->text = std::to_string(data.price);
    if (face) face->color.a = CanAfford() ? 1.0f : unaffordableAlpha;
}
