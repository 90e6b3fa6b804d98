// The intro scene's controller: the road from app start to the select scene. It loads the player's
// progress, waits for the start tap, loads the common content and tables, gathers ad consent and
// tracking authorization, starts the ads, signs in, restores the cloud save on a first start and
// opens the select scene. Each stage starts only from the answer of the stage before.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "game/flow/Label.h"

class IntroController : public engine::Behaviour {
public:
    enum class Stage {
        WaitingForTap = 0,
        LoadingCommon = 1,
        Consent = 2,
        Tracking = 3,
        AdsInitialization = 4,
        SignIn = 5,
        CloudLoad = 6,
        LoadingSelectScene = 7,
        Stopped = 8,  // broken content: the loading panel shows the message
    };

    bool isLoading = false;  // true once the start tap was taken
    std::vector<AssetLabelReference> assetLabelReferences;
    // The scene's popup root, handed to the popup manager at start.
    engine::Ref<engine::Transform> popupRoot;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);

    // Subscribes to the common group's load and the tracking answer; sets the previous scene.
    void Awake() override;
    // Runs once every persistent manager of the scene exists: progress load and save, sound.
    void Start() override;
    void OnDestroy() override;

    // The start control: covers the screen and loads the common group, once.
    void ClickStart();

    Stage stage() const { return stage_; }

private:
    void HandlerAssetLoadStart();
    void HandlerAssetLoadProgress(float progress);
    void HandlerAssetLoadCompleted();
    void HandlerRequestTA(bool isAgree);

    void RequestConsent();
    void ConsentFinished(const std::string& error);
    void InitializeAds();
    void SignIn();
    void SignedIn(bool success);
    void CloudLoaded(bool success, const std::string& data);
    void LoadSelectScene();

    Stage stage_ = Stage::WaitingForTap;
    uint64_t trackingToken_ = 0;
};
