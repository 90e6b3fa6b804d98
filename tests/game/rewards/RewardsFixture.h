// A headless stage for the reward tests on the shipped content: the engine at a fine fixed frame,
// a save in a folder of the test's own, the catalog with the common group and Max's stage group
// loaded (tables, the coin and Max's parts item templates, the icons), the user and data managers, a popup manager with the reward
// popups, a robot standing where the bits fly to, and the scene's reward set from its prefab.
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Document.h"
#include "engine/loc/Localization.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/data/UserManager.h"
#include "game/flow/AddressableManager.h"
#include "game/flow/ContentSetup.h"
#include "game/playmode/PlayModeManager.h"
#include "game/registration/GameRegistration.h"
#include "game/rewards/ItemController.h"
#include "game/rewards/ItemManager.h"
#include "game/rewards/ItemSpawner.h"
#include "game/ui/PopupManager.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace rewardtest {

class RewardsTest : public test::EngineTest {
protected:
    void SetUp() override {
        frameTime = 0.01f;
        EngineTest::SetUp();
        RegisterGameComponents();
        store = std::make_unique<engine::PrefsStore>(saveDir.path() / "prefs.sqlite");
        engine::PlayerPrefs::Use(store.get());
        assets = OpenContent(engine());
        engine::Localization::Clear();
        LoadContentTerms(MARVASK_SOURCE_DIR "/content");
        engine::Localization::SetCurrentLanguage("English");
        // The common group, and Max's stage group with his parts pieces.
        group = assets->LoadGroup(assets->catalog().Locations({"Data", "UI", "Character", "Max_Map"}), {}, {});
        for (int i = 0; i < 600 && !group->isDone(); ++i) Step();
        ASSERT_TRUE(group->isDone());
        common = engine::GameObject::Create("AddressableManager")->AddComponent<AddressableManager>();
        common->loadAssets = group->assets();
        user = engine::GameObject::Create("UserManager")->AddComponent<UserManager>();
        data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
        if (changeTables) changeTables();
        ASSERT_TRUE(data->Init());
        MakePopups();
        robot = engine::GameObject::Create("Robot");
        robot->transform()->SetPosition(robotAt);
        play = engine::GameObject::Create("PlayModeManager")->AddComponent<PlayModeManager>();
        play->character = robot;
        Statics::CharacterId = 1;
        RebuildRewards();
        ASSERT_NE(items, nullptr);
    }
    // The scene's reward set from its prefab, with empty lists.
    void RebuildRewards() {
        std::optional<engine::Json> rewards = Prefab("P_Rewards");
        ASSERT_TRUE(rewards);
        engine::DocumentResult built = engine::Documents::BuildObject(*rewards, nullptr, "P_Rewards");
        for (const auto& e : built.errors) ADD_FAILURE() << e;
        items = ItemManager::Instance.get();
        ASSERT_NE(items, nullptr);
        items->Init();
        Step();
    }
    void TearDown() override {
        // The scene's objects first, then the asset system (which leaves the engine), then the engine.
        engine_->Shutdown();
        assets.reset();
        engine_.reset();
        engine::PlayerPrefs::Use(nullptr);
        store.reset();
        DataManager::SetTableSource({});
        engine::Documents::SetPrefabSource({});
        engine::Localization::Clear();
        Statics::CharacterId = 0;
        EngineTest::TearDown();
    }

    void MakePopups() {
        engine::GameObject* canvas = engine::GameObject::Create("PopupCanvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* root = engine::GameObject::Create("PopupRoot", canvas->transform());
        root->AddComponent<engine::RectTransform>();
        popups = engine::GameObject::Create("PopupManager")->AddComponent<PopupManager>();
        popups->popupSetting.datas = {{PopupType::Check, "P_PopupBuyCharacter"},
                                      {PopupType::PickUpParts, "P_PopupPickUpParts"},
                                      {PopupType::Warning, "P_PopupWarning"},
                                      {PopupType::UnlockCharacter, "P_PopupUnlockCharacter"},
                                      {PopupType::Alert, "P_PopupAlert"}};
        popups->SetPopupRoot(root->transform());
    }

    std::optional<engine::Json> Prefab(const std::string& key) {
        for (const auto& entry : assets->catalog().entries())
            if (entry.key == key) {
                std::string error;
                return engine::Documents::Parse(ReadFile(std::string(MARVASK_SOURCE_DIR "/content/") + entry.file), entry.file,
                                                &error);
            }
        return std::nullopt;
    }
    static std::string ReadFile(const std::string& path);

    // One coin laid out as the stage does (hidden), for a stage of `obstacles` obstacles.
    std::vector<ItemController*> LayOutCoins(int obstacles) {
        items->itemSpawner->CreateCoin(std::vector<ObstacleData>(static_cast<size_t>(obstacles)));
        std::vector<ItemController*> out;
        for (const auto& c : items->coinItemControllers) {
            c->gameObject()->SetActive(false);
            out.push_back(c.get());
        }
        return out;
    }
    // The robot's parts rows, each laid out as a hidden parts item.
    ItemController* MakeParts(const std::string& prefabName) {
        ItemController* item = ItemSpawner::MakeReward(prefabName, items->transform());
        if (!item) return nullptr;
        item->gameObject()->SetActive(false);
        item->SetItemEffectPool(items->partsEffectPool.get());
        items->partsItemControllers.emplace_back(item);
        return item;
    }
    // A hidden parts item shown above the origin, as a cleared obstacle shows it.
    static void ShowParts(ItemController* parts) {
        parts->SetPosValue(engine::Vector3(0.0f, 2.0f, 0.0f));
        parts->gameObject()->SetActive(true);
        parts->SetPos();
    }
    // The coin popped last from the coin pool (the one a Show put up).
    ItemController* LastShownCoin() const {
        ItemController* last = nullptr;
        if (CoinPool* pool = items->coinPool.get())
            for (const auto& o : pool->pool)
                if (!o->inPool && o->instance && o->instance->activeSelf()) last = o->instance->GetComponent<ItemController>();
        return last;
    }
    int Coins() const { return std::stoi(user->GetItemById(1).count); }
    // Steps `seconds` of game time.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / frameTime + 0.5f)); }
    // The shown popups made from `asset`, newest last.
    std::vector<UIPopupBehaviour*> Open(const std::string& asset) const {
        std::vector<UIPopupBehaviour*> out;
        for (const auto& p : popups->allPools)
            if (p && p->gameObject()->name == asset && !p->InPool()) out.push_back(p.get());
        return out;
    }

    engine::Vector3 robotAt{4.0f, 0.0f, 2.0f};
    // Runs before the tables are read (a test may change a table's text through `data`'s source).
    std::function<void()> changeTables;
    test::TempDir saveDir{"rewards"};
    std::unique_ptr<engine::PrefsStore> store;
    std::unique_ptr<engine::AssetSystem> assets;
    std::shared_ptr<engine::AssetGroup> group;
    engine::Ref<AddressableManager> common;
    engine::Ref<UserManager> user;
    engine::Ref<DataManager> data;
    engine::Ref<PopupManager> popups;
    engine::Ref<PlayModeManager> play;
    engine::GameObject* robot = nullptr;
    ItemManager* items = nullptr;
};

inline std::string RewardsTest::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace rewardtest
