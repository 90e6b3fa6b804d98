// Loads the chosen robot's asset group before the assembly and play scenes, by labels built from
// the robot's devName and mode. Lives on the persistent manager object, so it outlives the scene
// that starts its load.
#pragma once

#include "game/data/DataRecords.h"
#include "game/flow/AddressableLoad.h"
#include "game/flow/Label.h"
#include "game/foundation/Singleton.h"

class AddressablesSelectLoadData : public Pellix::Util::Singleton<AddressablesSelectLoadData> {
public:
    static constexpr const char* assembly = "Assembly";
    static constexpr const char* sprite = "Sprite";
    static constexpr const char* map = "Map";
    static constexpr const char* obstacle = "Obstacle";
    static constexpr const char* effect = "Effect";

    int modeNum = 0;
    std::string mode;  // "Dino" (mode 0) or "Car"
    std::vector<AssetLabelReference> selectSceneAssetLabelReferences{3};
    std::vector<AssetLabelReference> characterAssemblySceneAssetLabelReferences{3};

    static inline engine::Event<void()> AssetLoadStartEvent;
    static inline engine::Event<void(float)> AssetLoadProgressEvent;
    static inline engine::Event<void()> AssetLoadCompletedEvent;

    std::vector<AssetLabelReference> assetLabelReferences;
    std::vector<engine::LoadedAsset> loadAssets;
    std::shared_ptr<engine::AssetGroup> assetLabelReferenceHandle;

    void Fields(engine::FieldVisitor& v) override {
        MARVASK_FIELD(v, selectSceneAssetLabelReferences);
        MARVASK_FIELD(v, characterAssemblySceneAssetLabelReferences);
    }

    // Picks the labels for the next scene from the active one (select -> assembly group,
    // assembly -> play group); in any other scene the current list stays.
    void SelectLabeling(const CharacterData& characterData);
    // The labels of a robot's play group (its stage, obstacles and effects), whatever the scene.
    void PlayLabeling(const CharacterData& characterData);
    void LoadAssets();

    template <class T>
    std::shared_ptr<T> GetAssetByKey(const std::string& key) const {
        return FindLoadedAsset<T>(loadAssets, key);
    }
    const std::vector<engine::LoadedAsset>& LoadAssetss() const { return loadAssets; }
};
