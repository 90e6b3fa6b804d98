// The item counter.
#include "game/ui/UIUpdataItem.h"

#include <sstream>

#include "game/data/UserManager.h"

// Keeps a text label equal to the player's count of one item. From OnEnable to OnDisable it
// listens to UserManager's item-change event; a change whose id equals itemId reads the count
// again and rewrites the label, and other ids are ignored.
void UIUpdataItem::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, itemId);
    MARVASK_FIELD(v, isInit);
    MARVASK_FIELD(v, countText);
}

void UIUpdataItem::Methods(engine::MethodTable& t) {
    t.Add("Init", &UIUpdataItem::Init);
    t.Add("AddCoin", &UIUpdataItem::AddCoin);
}

void UIUpdataItem::OnEnable() {
    UserManager::OnUserItemChanged.Add(this, &UIUpdataItem::ChangeItem);
    // Changes made while the counter was disabled were not heard, so the count is read afresh on
    // enabling.
    if (isInit) Init();
}

void UIUpdataItem::OnDisable() {
    UserManager::OnUserItemChanged.Remove(this, &UIUpdataItem::ChangeItem);
}

void UIUpdataItem::Init() {
    // Without a UserManager the label keeps its text, but isInit still becomes true, so the next
    // enable tries again.
    if (UserManager* user = UserManager::Instance.get()) SetCount(user->GetItemById(itemId).count);
    isInit = true;
}

void UIUpdataItem::ChangeItem(int changedItemId) {
    if (changedItemId == itemId) Init();
}

void UIUpdataItem::SetCount(const std::string& count) {
    // A counter set in a nested document cannot point at its label: the first text below it is.
    if (!countText) countText = GetComponentInChildren<engine::UI::Text>(true);
    if (countText) countText->text = count;
}

void UIUpdataItem::SetCount(const std::string& count, float textScale) {
    std::ostringstream scale;
    scale << textScale;
    SetCount("<scale=" + scale.str() + ">" + count + "</scale>");
}

void UIUpdataItem::AddCoin() {
    if (UserManager* user = UserManager::Instance.get()) user->TestAddValueByItemId(itemId);
}
