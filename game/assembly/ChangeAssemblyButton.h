// The assembly scene's mode change button: shows the other mode's picture and text, and restarts
// the assembly with the same robot in its other mode.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "game/data/DataRecords.h"

class ChangeAssemblyButton : public engine::Behaviour {
public:
    // The terms of the button's text: build the car (shown in dino mode), build the dino.
    static inline const std::string kCarText = "CarModeAssembly";
    static inline const std::string kDinoText = "DinoModeAssembly";

    engine::Ref<engine::GameObject> Car;
    engine::Ref<engine::GameObject> Dino;

    void Init();
    void AssemblyModeChange();

    // The row of the same robot in `modeNum`: same type, the other mode. Empty when there is none.
    static CharacterData OtherModeRow(const CharacterData& current, int modeNum);
    // The asset labels of a robot row's assembly group.
    static std::vector<std::string> AssemblyLabels(const CharacterData& row);

    bool IsChanging() const { return isChanging; }
    std::shared_ptr<engine::AsyncOperation> ReloadOperation() const { return reload; }

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);

protected:
    void Awake() override;
    // The button shows the other mode as soon as the scene stands.
    void Start() override { Init(); }
    void OnDestroy() override;

private:
    void HandlerLoadProgress(float progress);
    void HandlerLoadCompleted();
    engine::Coroutine IReloadScene();

    // The mode change's own load events, so the scene controller's play-scene handlers stay quiet.
    static inline engine::Event<void()> LoadStartEvent;
    static inline engine::Event<void(float)> LoadProgressEvent;
    static inline engine::Event<void()> LoadCompletedEvent;

    bool isChanging = false;
    std::shared_ptr<engine::AsyncOperation> reload;
};
