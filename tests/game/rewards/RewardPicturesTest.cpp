// Offscreen pictures of the rewards in the play scene at 1280 x 720, written to
// <build>/test-output/rewards/: the pile of coin bits in the middle of its flight into the robot,
// the pick-up notice over the stage, and the robot purchase popup. Each is checked where it matters.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/collections/UIPickUpPartsPopup.h"
#include "game/data/UserManager.h"
#include "game/rewards/ItemController.h"
#include "game/rewards/ItemEffectPool.h"
#include "game/rewards/ItemManager.h"
#include "game/ui/PopupManager.h"
#include "game/world/MapManager.h"
#include "game/world/ObstacleController.h"
#include "support/PlaySceneFixture.h"

namespace {

class RewardPictures : public playscene::PlaySceneFixture {
protected:
    // Robot 2 costs 500 coins in this copy of the robot table.
    void ChangeContent() override {
        PlaySceneFixture::ChangeContent();
        std::filesystem::path table = content / "robots/tables/Data_Character.json";
        engine::Json rows = engine::Json::parse(flowtest::ReadText(table));
        for (auto& row : rows)
            if (row["id"] == 2) row["price"] = 500;
        flowtest::WriteText(table, rows.dump());
    }
    // The stage of robot 1 with its rewards laid out, and the obstacle nearest the middle of the view.
    ObstacleController* StageObstacle() {
        ItemManager* items = ItemManager::Instance.get();
        if (!items) return nullptr;
        if (items->coinItemControllers.empty()) items->LayOut();
        engine::Camera* camera = engine::Camera::main();
        ObstacleController* best = nullptr;
        float bestDistance = 1e9f;
        for (const auto& o : MapManager::Instance->obstacleControllers) {
            if (!o || !o->coinItemController) continue;
            engine::Vector3 p = camera->WorldToScreenPoint(o->transform()->position());
            float d = glm::length(engine::Vector2(p.x - 640.0f, p.y - 360.0f));
            if (p.z > 0 && d < bestDistance) {
                bestDistance = d;
                best = o.get();
            }
        }
        return best;
    }
    static int FlyingBits() {
        int n = 0;
        for (ItemEffectItem* bit : ItemManager::Instance->GetComponentsInChildren<ItemEffectItem>(true))
            n += bit->poolObject && !bit->poolObject->inPool;
        return n;
    }
    // A UI element's rectangle on the screen.
    static engine::Rect ScreenRect(engine::GameObject* object) {
        engine::RectTransform* rt = engine::RectTransform::Of(object);
        return rt ? rt->WorldRect() : engine::Rect{};
    }
};

TEST_F(RewardPictures, ThePileMidFlightAndThePickUpNotice) {
    if (!UsePixels()) GTEST_SKIP() << pixelsMissing;
    ASSERT_TRUE(OpenPlayScene(1)) << Log();
    ObstacleController* obstacle = StageObstacle();
    ASSERT_NE(obstacle, nullptr) << Log();
    ASSERT_NE(obstacle->partsItemController, nullptr);
    // The robot stands before the obstacle, facing it, as after its approach.
    engine::Vector3 at = obstacle->transform()->position();
    engine::Vector3 from = Character()->transform()->position() - at;
    from.y = 0.0f;
    engine::Vector3 side = glm::normalize(glm::cross(engine::Vectors::up, from));
    engine::Vector3 stand = at + glm::normalize(from) * 5.0f + side * 3.0f;
    Character()->transform()->SetPosition(engine::Vector3(stand.x, Character()->transform()->position().y, stand.z));
    engine::Vector3 facing = at - stand;
    facing.y = 0.0f;
    Character()->transform()->SetRotation(engine::Quat::LookRotation(glm::normalize(facing), engine::Vectors::up));
    StepSeconds(1.5f);
    ItemManager::Instance->HandlerObstacleCleared(obstacle);
    StepSeconds(0.6f);
    ASSERT_TRUE(Picture("rewards", "coin-and-parts-shown.png"));
    ASSERT_TRUE(WaitFor([] { return FlyingBits() >= 20; }, 2.0f));
    StepSeconds(0.4f);
    EXPECT_EQ(FlyingBits(), 21) << "the 20 coin bits and the parts bit in the air";
    ASSERT_TRUE(Picture("rewards", "pile-mid-flight.png"));
    UIPopupBehaviour* notice = OpenPopup("P_PopupPickUpParts");
    ASSERT_NE(notice, nullptr);
    StepSeconds(0.3f);
    ASSERT_TRUE(Picture("rewards", "pickup-notice.png"));
    auto* view = notice->FindPopupPart<UIPickUpPartsPopup>();
    EXPECT_FALSE(view->cointText->text.empty() && view->partsText->text.empty());
}

TEST_F(RewardPictures, ThePurchasePopup) {
    if (!UsePixels()) GTEST_SKIP() << pixelsMissing;
    ASSERT_TRUE(OpenPlayScene(1)) << Log();
    UserManager::Instance->AddCount(1, "640");
    UIPopupBehaviour* popup = PopupManager::Instance->ShowCheckBuyCharacter(2);
    ASSERT_NE(popup, nullptr);
    StepSeconds(0.2f);
    ASSERT_TRUE(Picture("rewards", "purchase-popup.png"));
    // A child's finger: both buttons at least 110 px, 24 px apart and inside the screen.
    engine::Rect buy = ScreenRect(popup->transform()->Find("Root/Window/BuyButton")->gameObject());
    engine::Rect close = ScreenRect(popup->transform()->Find("Root/Window/CloseButton")->gameObject());
    for (engine::Rect r : {buy, close}) {
        EXPECT_GE(std::min(r.width, r.height), 110.0f);
        EXPECT_GE(r.x, 24.0f);
        EXPECT_GE(r.y, 24.0f);
        EXPECT_LE(r.x + r.width, 1280.0f - 24.0f);
        EXPECT_LE(r.y + r.height, 720.0f - 24.0f);
    }
    float gapX = std::max(close.x - (buy.x + buy.width), buy.x - (close.x + close.width));
    float gapY = std::max(close.y - (buy.y + buy.height), buy.y - (close.y + close.height));
    EXPECT_GE(std::max(gapX, gapY), 24.0f);
}

}  // namespace
