// Every popup type has its asset in the popup settings, and each one opens in the scene that opens
// it and closes again from its own close control.
#include <functional>

#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/flow/IntroTestSupport.h"
#include "game/ui/GameRoadSupport.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPopupAd.h"
#include "game/ui/UIPopupAlert.h"

namespace {

bool Reserved(int value) { return value == 2 || value == 3 || value == 11 || value == 23; }

using PopupTypesTest = roadtest::GameRoadTest;
using roadtest::PopupCase;

TEST_F(PopupTypesTest, EveryTypeOpensInItsSceneAndClosesFromItsOwnControl) {
    Statics::CharacterId = 1;
    EnterHub();
    const std::vector<PopupCase> cases = EveryPopupType();
    // Each type is in the settings and has its case here.
    for (int value = 0; value <= 24; ++value) {
        if (Reserved(value)) continue;
        auto type = static_cast<PopupType>(value);
        EXPECT_FALSE(PopupManager::Instance->popupSetting.GetData(type).empty())
            << PopupTypeName(type) << " has no popup asset";
        EXPECT_EQ(std::count_if(cases.begin(), cases.end(), [&](const PopupCase& c) { return c.type == type; }), 1)
            << PopupTypeName(type);
    }
    ForEveryPopupType(cases, [&](const PopupCase& c) {
        UIPopupBehaviour* popup = c.open();
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(popup->InPool());
        EXPECT_TRUE(popup->root->activeInHierarchy());
        engine::UI::Button* close = CloseControl(popup);
        ASSERT_NE(close, nullptr);
        close->Press();
        EXPECT_TRUE(popup->InPool());
        EXPECT_FALSE(popup->root->activeSelf());
    });
}

}  // namespace
