// The scene change that first loads the chosen robot's asset group: cover the screen, label and
// load the group with the percentage on the loading panel, then load the next scene in the
// background. The next scene's controller uncovers the screen at its start. The select and
// assembly controllers each own one.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "game/data/DataRecords.h"

class AddressableSceneChange : public engine::Behaviour {
public:
    // True from the accepted request until this scene goes away; further requests are ignored.
    bool isLoading = false;

    // Starts the change to `nextSceneName` ("CharacterAssemblyScene" from the select scene,
    // "PlayModeScene" from the assembly scene). False when ignored (already loading).
    bool ChangeScene(const CharacterData& characterData, std::string nextSceneName);
    const std::string& nextScene() const { return nextSceneName; }

    void OnDestroy() override;

private:
    void HandlerAssetLoadProgress(float progress);
    void HandlerAssetLoadCompleted();
    void Unsubscribe();

    std::string nextSceneName;
};
