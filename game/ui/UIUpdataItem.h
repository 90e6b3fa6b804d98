// UIUpdataItem: a counter that shows how many of one item the player has (the coins on the play
// canvas) and follows every change of it.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "game/flow/UiWidgets.h"

class UIUpdataItem : public engine::Behaviour {
public:
    int itemId = 0;
    bool isInit = true;
    // The label; when unset, the first text below the counter.
    engine::Ref<engine::UI::Text> countText;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);
    void OnEnable() override;
    void OnDisable() override;

    // The text becomes the item's count.
    void Init();
    void ChangeItem(int changedItemId);
    void SetCount(const std::string& count);
    // The count in a rich-text scale tag: "<scale=1.5>250</scale>".
    void SetCount(const std::string& count, float textScale);
    // A test control: adds 10000 of the item.
    void AddCoin();
};
