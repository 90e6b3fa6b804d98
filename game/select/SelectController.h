// SelectController: the select scene's controller (the hub). At start it uncovers the screen, makes
// the showcase cameras and the line-up, takes over the popups, starts the music and may ask for a
// store review; a start request loads the chosen robot's assembly content with the loading panel
// and then opens the assembly scene. Only the first start request of a visit counts.
#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/data/DataRecords.h"
#include "game/foundation/Singleton.h"

class SelectController : public Pellix::Util::Singleton<SelectController> {
public:
    engine::Ref<engine::Transform> popupRoot;
    bool isLoading = false;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);

    void Awake() override;
    // Runs after every object of the scene exists: cameras before the line-up, whose cells find
    // their camera, model and stage by list position.
    void Start() override;
    void OnDestroy() override;

    void HandlerAssetLoadStart() {}
    void HandlerAssetLoadProgress(float progress);
    void HandlerAssetLoadCompleted();
    void ClickStart(CharacterData characterData);
    void MoveAssemBly();
    // The review request: an alert whose yes opens the store page, behind the parental gate.
    void ShowReviewAlert();

private:
    bool subscribed_ = false;
    bool movingToAssembly_ = false;
};
