// Loads the common asset group (tables, select-scene models, pictures) once, when the player taps
// start, and hands the loaded assets out by name for the rest of the run.
#pragma once

#include <functional>

#include "game/flow/AddressableLoad.h"
#include "game/flow/Label.h"
#include "game/foundation/Singleton.h"

class AddressableManager : public Pellix::Util::PersistentSingleton<AddressableManager> {
public:
    std::vector<AssetLabelReference> assetLabelReferences;
    std::vector<engine::LoadedAsset> loadAssets;
    std::shared_ptr<engine::AssetGroup> assetLabelReferenceHandle;

    static inline engine::Event<void()> AssetLoadStartEvent;
    static inline engine::Event<void(float)> AssetLoadProgressEvent;
    static inline engine::Event<void()> AssetLoadCompletedEvent;

    void Fields(engine::FieldVisitor& v) override { MARVASK_FIELD(v, assetLabelReferences); }

    // 60 frames per second, a new empty list, then the load routine over assetLabelReferences.
    void LoadAssets();
    // Loading by a single label is not used: does nothing.
    void LoadAssets(Label) {}

    template <class T>
    std::shared_ptr<T> GetAssetByKey(const std::string& key) const {
        return FindLoadedAsset<T>(loadAssets, key);
    }
    const std::vector<engine::LoadedAsset>& LoadAssetss() const { return loadAssets; }

    // Calls back at once (scene controllers pass their fade-in).
    void HandlerAssetLoadCompleted(const std::function<void()>& callback) {
        if (callback) callback();
    }
    // Uncovers the screen (ScreenFaderManager::FadeIn) and logs "Try Fade In.".
    void FadeInSelectScene();
    // Covers the screen with the loading panel.
    void HandlerAssetLoadStart();
};
