// The two asset loaders: event sequence, look-up by key, list replacement and labelling by scene.
#include "support/TempDir.h"
#include "support/TestEngine.h"

#include "game/flow/AddressableManager.h"
#include "game/flow/AddressablesSelectLoadData.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Runs the loader on a real engine with a small catalog in a temporary folder. The static load
// events write into one list, so the tests can compare the whole sequence.
class AddressableLoadTest : public test::EngineTest {
protected:
    void SetUp() override {
        // Each text file contains its own name, so the loaded text tells which file was delivered.
        for (const char* f : {"a", "b", "d"}) std::ofstream(dir / (std::string(f) + ".txt")) << f;
        std::ofstream(dir / "c.txt") << R"({"name": "c"})";
        EngineTest::SetUp();
        // The base class has already made an engine. It is destroyed before the new one is built,
        // since a plain assignment would construct the second while the first still exists.
        engine_.reset();
        EngineConfig config;
        config.fixedFrameTime = 0.1f;
        config.contentDir = dir;
        engine_ = std::make_unique<Engine>(config);
        SceneManager::CreateScene("SelectScene");
        AssetCatalog catalog;
        std::vector<std::string> errors;
        // "Twin" is there twice, as text under "Data" and as a prefab under "UI", so the labels
        // loaded decide which of them a look-up can meet.
        catalog.LoadText(R"({"assets": [
            {"key": "Data_Item", "type": "text", "labels": ["Data"], "file": "a.txt"},
            {"key": "Twin", "type": "text", "labels": ["Data"], "file": "b.txt"},
            {"key": "Twin", "type": "prefab", "labels": ["UI"], "file": "c.txt"},
            {"key": "Other", "type": "text", "labels": ["Map"], "file": "d.txt"}]})",
                         "catalog.json", errors);
        assets = std::make_unique<AssetSystem>(*engine_, std::move(catalog));
        manager = GameObject::Create("Managers")->AddComponent<AddressableManager>();
        tokens.push_back(AddressableManager::AssetLoadStartEvent.Add([this] { heard.push_back("start"); }));
        // Progress is turned into a rounded whole number, so that one third reads as 100 and the
        // tests need not compare floats.
        progressToken = AddressableManager::AssetLoadProgressEvent.Add(
            [this](float p) { heard.push_back(std::to_string(static_cast<int>(p * 300 + 0.5f))); });
        tokens.push_back(AddressableManager::AssetLoadCompletedEvent.Add([this] { heard.push_back("done"); }));
    }
    void TearDown() override {
        // The list does not record which event a token came from, so each token is given to both.
        // The events are static, and handlers left on them would refer to a destroyed fixture.
        for (auto t : tokens) {
            AddressableManager::AssetLoadStartEvent.Remove(t);
            AddressableManager::AssetLoadCompletedEvent.Remove(t);
        }
        AddressableManager::AssetLoadProgressEvent.Remove(progressToken);
        // The asset system was built on the engine, so it goes before the base class takes the
        // engine down.
        assets.reset();
        EngineTest::TearDown();
    }
    void Load(std::vector<std::string> labels) {
        manager->assetLabelReferences.clear();
        for (auto& l : labels) manager->assetLabelReferences.push_back({l});
        manager->LoadAssets();
        // Loading is spread over frames, and six are run so that the completion event has been
        // raised when the test continues.
        Step(6);
    }
    test::TempDir folder{"flow"};
    // Refers to the folder above and has to stay below it, since members are initialised in the
    // order of their declaration.
    const std::filesystem::path& dir = folder.path();
    std::unique_ptr<AssetSystem> assets;
    AddressableManager* manager = nullptr;
    std::vector<std::string> heard;  // progress in thirds x 100
    std::vector<uint64_t> tokens;
    uint64_t progressToken = 0;
};

TEST_F(AddressableLoadTest, ThreeAssetsRaiseZeroThirdsOneOneThenCompletion) {
    Load({"Data", "UI"});
    // Two assets match "Data" and one matches "UI", so each adds a third. The full value comes
    // twice, once for the last asset and once more before completion.
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "0", "100", "200", "300", "300", "done"}));
    EXPECT_EQ(*manager->GetAssetByKey<std::string>("Data_Item"), "a");
    EXPECT_EQ(*manager->GetAssetByKey<std::string>("Twin"), "b") << "the first delivered of two with one name";
    EXPECT_EQ(manager->GetAssetByKey<std::string>("Missing"), nullptr);
}

TEST_F(AddressableLoadTest, NoMatchingAssetsRaiseZeroAndOneAndComplete) {
    Load({"Nothing"});
    // With no assets there is no share to compute, yet listeners still get a beginning, a full
    // value and a completion, so a loading screen can close.
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "0", "300", "done"}));
}

TEST_F(AddressableLoadTest, ASecondLoadForgetsTheFirstList) {
    Load({"Data"});
    ASSERT_NE(manager->GetAssetByKey<std::string>("Data_Item"), nullptr);
    Load({"Map"});
    EXPECT_EQ(manager->GetAssetByKey<std::string>("Data_Item"), nullptr);
    EXPECT_EQ(*manager->GetAssetByKey<std::string>("Other"), "d");
    // The list holds the one "Map" asset alone, so the earlier "Data" assets were dropped and not
    // merely hidden from the look-up.
    EXPECT_EQ(manager->LoadAssetss().size(), 1u);
}

TEST_F(AddressableLoadTest, AssetOfAnotherTypeIsReportedNotCast) {
    Load({"UI"});
    // With only "UI" loaded, the one "Twin" present is the prefab. Asking for it as text gives
    // null and a message naming its real type.
    EXPECT_EQ(manager->GetAssetByKey<std::string>("Twin"), nullptr);
    EXPECT_TRUE(Logged("\"Twin\" is a prefab asset"));
}

TEST_F(AddressableLoadTest, SelectLabelingDependsOnTheActiveScene) {
    auto* loader = GameObject::Create("Loader")->AddComponent<AddressablesSelectLoadData>();
    CharacterData max;
    max.devName = "Max";
    max.modeNum = 1;
    auto names = [&] {
        std::vector<std::string> out;
        for (auto& l : loader->assetLabelReferences) out.push_back(l.labelString);
        return out;
    };
    // In this scene the labels are built from the robot's name and its mode, and mode number 1
    // gives "Car". The shared "UI" label is added to them.
    loader->SelectLabeling(max);
    EXPECT_EQ(loader->mode, "Car");
    EXPECT_EQ(names(), (std::vector<std::string>{"Max_Car_Assembly", "Max_Car_Sprite", "UI"}));

    SceneManager::CreateScene("CharacterAssemblyScene");
    max.modeNum = 0;
    loader->SelectLabeling(max);
    // Three labels and not six: each call replaces the list. Mode number 0 appears as "Dino", and
    // only in the effect label.
    EXPECT_EQ(names(), (std::vector<std::string>{"Max_Map", "Max_Obstacle", "Max_Dino_Effect"}));

    SceneManager::CreateScene("PlayModeScene");
    loader->SelectLabeling(max);
    EXPECT_EQ(names(), (std::vector<std::string>{"Max_Map", "Max_Obstacle", "Max_Dino_Effect"}));
}

}  // namespace
