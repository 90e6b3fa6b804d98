// The assembly scene's controller: starts the scene (fade-in, popups, puzzle, sound) and leads
// out to the play scene, loading the robot's play assets with a progress display.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/data/DataRecords.h"
#include "game/foundation/Singleton.h"

class AssemblyController : public Pellix::Util::Singleton<AssemblyController> {
public:
    engine::Ref<engine::Transform> popupRoot;
    bool isLoading = false;
    // Asset labels kept with the scene; nothing reads them.
    std::vector<std::string> assetLabelReferences;

    void HandlerAssetLoadStart();
    void HandlerAssetLoadProgress(float progress);
    void HandlerAssetLoadCompleted();
    // Leaves for the play scene with `characterData`'s play assets; ignored while already leaving.
    void ClickStart(const CharacterData& characterData);
    // Switches to the play scene without loading assets.
    void MovePlayMode();
    engine::Coroutine ILoadPlayModeScene();

    // The background load of the play scene once it has started (nullptr before).
    std::shared_ptr<engine::AsyncOperation> PlayModeLoad() const { return playModeLoad; }

    // The loading text for a progress of 0..1: "{0}%" with the whole percent (99 for 0.999).
    static std::string ProgressText(float progress);

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool subscribed = false;
    std::shared_ptr<engine::AsyncOperation> playModeLoad;
};
