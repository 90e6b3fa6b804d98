// The start-up road, stage by stage: tap, common group (bar to 80 %), tables and free content,
// consent, tracking, ads, sign-in, first-start cloud restore, select scene (90 %), fade in.
#include "game/flow/IntroController.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/services/Services.h"
#include "game/data/Statics.h"
#include "game/data/UserManager.h"
#include "game/flow/AddressableManager.h"
#include "game/flow/ContentSetup.h"
#include "game/flow/SceneLoading.h"
#include "game/flow/ScreenFaderManager.h"
#include "game/services/AppAdsManager.h"
#include "game/services/RequestTrackingAuthorizationPlugin.h"
#include "game/services/SocialManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/PopupManager.h"

using Pellix::Manager::FadeType;
using Pellix::Manager::ScreenFaderManager;

// Drives start-up as a chain of requests and answers guarded by stage_. Each step sets stage_
// before it sends its request, and the handler that moves the chain on returns at once unless
// stage_ still holds that value, so late, repeated or foreign answers cannot advance it twice. A
// missing service or a refusal counts as an answer and leads to the next step, while a broken
// table stops the chain. Callbacks hold an engine::Ref and test it, because this component may be
// destroyed while a request is pending.
void IntroController::Fields(engine::FieldVisitor& v) {
    MARVASK_FIELD(v, assetLabelReferences);
    MARVASK_FIELD(v, popupRoot);
}

void IntroController::Methods(engine::MethodTable& t) {
    t.Add("ClickStart", &IntroController::ClickStart);
}

void IntroController::Awake() {
    // These events belong to the AddressableManager class and outlive this component, so each Add
    // here needs its matching Remove in OnDestroy.
    AddressableManager::AssetLoadStartEvent.Add(this, &IntroController::HandlerAssetLoadStart);
    AddressableManager::AssetLoadProgressEvent.Add(this, &IntroController::HandlerAssetLoadProgress);
    AddressableManager::AssetLoadCompletedEvent.Add(this, &IntroController::HandlerAssetLoadCompleted);
    engine::Ref<IntroController> self = this;
    // This subscription is a lambda, so it is removed by its token rather than by object and
    // method.
    trackingToken_ = RequestTrackingAuthorizationPlugin::OnRequestTA.Add([self](bool isAgree) {
        if (IntroController* c = self.get()) c->HandlerRequestTA(isAgree);
    });
    Statics::PrevSceneName = Statics::SCENENAME_INTRO;
}

void IntroController::Start() {
    if (PopupManager* popups = PopupManager::Instance) popups->SetPopupRoot(popupRoot.get());
    if (UserManager* user = UserManager::Instance) {
        // Loading comes before saving, so that what is written back is the stored progress and not
        // the state from before the load.
        user->LoadData();
        user->SaveData();
    }
    // The mute and voice options are read through UserManager, so the sound starts after the
    // progress is loaded.
    if (SoundManager* sound = SoundManager::Instance) sound->Init();
}

void IntroController::OnDestroy() {
    AddressableManager::AssetLoadStartEvent.Remove(this, &IntroController::HandlerAssetLoadStart);
    AddressableManager::AssetLoadProgressEvent.Remove(this, &IntroController::HandlerAssetLoadProgress);
    AddressableManager::AssetLoadCompletedEvent.Remove(this, &IntroController::HandlerAssetLoadCompleted);
    // Zero means no subscription, and the reset below keeps a second call from removing the token
    // again.
    if (trackingToken_) RequestTrackingAuthorizationPlugin::OnRequestTA.Remove(trackingToken_);
    trackingToken_ = 0;
}

void IntroController::ClickStart() {
    // The flag is not cleared in this class, so a second tap cannot start another load.
    if (isLoading) return;
    isLoading = true;
    // Set before LoadAssets, so that progress and completion events raised during that call
    // already pass the stage checks.
    stage_ = Stage::LoadingCommon;
    ScreenFaderManager::DirectFadeOut(FadeType::Starting, 1);
    AddressableManager* assets = AddressableManager::Instance;
    if (!assets) {
        engine::Debug::LogError("Intro: no AddressableManager to load the common content");
        return;
    }
    // The labels set on this component replace the manager's own, so they must be in place before
    // LoadAssets starts.
    assets->assetLabelReferences = assetLabelReferences;
    assets->LoadAssets();
}

// ---------------------------------------------------------------------------------------------
// Common group
// ---------------------------------------------------------------------------------------------

void IntroController::HandlerAssetLoadStart() {
    engine::Debug::Log("HandlerAssetLoadStart");
}

// The common group fills the bar up to 80 %.
void IntroController::HandlerAssetLoadProgress(float progress) {
    if (stage_ != Stage::LoadingCommon) return;
    // Half of the group loaded gives 0.4 on the bar and "40%"; the whole group gives 0.8 and
    // "80%". LoadSelectScene then sets 90.
    float shown = progress * 0.8f;
    ScreenFaderManager::Progressbar(shown);
    ScreenFaderManager::Progress(PercentText(static_cast<int>(std::floor(shown * 100.0f))));
}

void IntroController::HandlerAssetLoadCompleted() {
    if (stage_ != Stage::LoadingCommon) return;  // a load this road did not start
    engine::Debug::Log("HandlerAssetLoadCompleted");
    // A broken table keeps the loading panel up with its message.
    if (!InitDataTables()) {
        // No handler accepts Stopped, so answers that arrive later change nothing.
        stage_ = Stage::Stopped;
        return;
    }
    if (AppAdsManager* ads = AppAdsManager::Instance) ads->Init();
    RequestConsent();
}

// ---------------------------------------------------------------------------------------------
// Consent, tracking, ads
// ---------------------------------------------------------------------------------------------

void IntroController::RequestConsent() {
    stage_ = Stage::Consent;
    engine::Services* services = engine::Services::Current();
    if (!services) {
        // ConsentFinished accepts this call because the stage was set above. With no services it
        // finds that ads may not be requested and goes on to sign-in.
        ConsentFinished("no platform services");
        return;
    }
    // Every service answer already arrives on the main thread, at frame start.
    engine::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    engine::Ref<IntroController> self = this;
    services->consent().Update(parameters, [self](std::optional<engine::FormError> error) {
        IntroController* c = self.get();
        // The services are looked up again instead of captured, because they may be gone by the
        // time the answer arrives.
        engine::Services* now = engine::Services::Current();
        if (!c) return;
        // The form is skipped when the update failed, when the services are gone, or when consent
        // already allows ads. The last two cases pass an empty error text.
        if (error || !now || now->consent().CanRequestAds()) {
            c->ConsentFinished(error ? error->message : std::string());
            return;
        }
        now->consent().LoadAndShowConsentFormIfRequired([self](std::optional<engine::FormError> formError) {
            if (IntroController* c2 = self.get())
                c2->ConsentFinished(formError ? formError->message : std::string());
        });
    });
}

// The error text is for the log only.
void IntroController::ConsentFinished(const std::string& error) {
    if (stage_ != Stage::Consent) return;
    engine::Services* services = engine::Services::Current();
    // The decision rests on CanRequestAds and not on the error, so a failed update does not rule
    // out ads by itself.
    bool canRequestAds = services && services->consent().CanRequestAds();
    engine::Debug::Log(std::string("Intro: consent gathered") + (error.empty() ? "" : " (" + error + ")") +
                       (canRequestAds ? ", ads may be requested" : ", no ads"));
    // Without permission for ads, both the tracking question and the ad start are skipped.
    if (!canRequestAds) {
        SignIn();
        return;
    }
    // The answer comes back through OnRequestTA to HandlerRequestTA, which ignores it unless this
    // stage is already set.
    stage_ = Stage::Tracking;
    RequestTrackingAuthorizationPlugin::RequestTrackingAuthorization();
}

// The answer is only logged here: agreed or refused, the ads are initialized next.
void IntroController::HandlerRequestTA(bool isAgree) {
    if (stage_ != Stage::Tracking) return;  // only the answer this road asked for
    engine::Debug::Log(std::string("Intro: tracking authorization ") + (isAgree ? "agreed" : "refused"));
    InitializeAds();
}

void IntroController::InitializeAds() {
    stage_ = Stage::AdsInitialization;
    engine::Services* services = engine::Services::Current();
    if (!services) {
        SignIn();
        return;
    }
    engine::Ref<IntroController> self = this;
    services->adNetwork().Initialize([self] {
        IntroController* c = self.get();
        // Besides a destroyed controller, this drops a repeated initialization answer, which would
        // otherwise start a second sign-in.
        if (!c || c->stage_ != Stage::AdsInitialization) return;
        engine::Debug::Log("Intro: ads initialized, loading every ad unit");
        // Ad units are requested only after the network reports that it is ready. Without an
        // AdsManager nothing is requested and sign-in still follows.
        if (Pellix::Ad::AdsManager* ads = Pellix::Ad::AdsManager::Instance) ads->RequestAll();
        c->SignIn();
    });
}

// ---------------------------------------------------------------------------------------------
// Sign-in and the first-start cloud restore
// ---------------------------------------------------------------------------------------------

void IntroController::SignIn() {
    stage_ = Stage::SignIn;
    Pellix::Social::SocialManager* social = Pellix::Social::SocialManager::Instance;
    if (!social) {
        // A missing social manager is treated as a failed sign-in, so the road goes on.
        SignedIn(false);
        return;
    }
    engine::Ref<IntroController> self = this;
    social->Login(Pellix::Social::SocialType::GPGS, [self](bool success) {
        if (IntroController* c = self.get()) c->SignedIn(success);
    });
}

// The result is only logged. What decides the next step is whether this is a first start, so a
// failed sign-in still leads to the cloud request then.
void IntroController::SignedIn(bool success) {
    if (stage_ != Stage::SignIn) return;
    engine::Debug::Log(std::string("Intro: sign-in ") + (success ? "succeeded" : "failed"));
    UserManager* user = UserManager::Instance;
    Pellix::Social::SocialManager* social = Pellix::Social::SocialManager::Instance;
    // On later starts the cloud is not asked, so the progress on this device is not replaced by a
    // cloud record.
    if (!user || !user->IsAppFirstStart()) {
        LoadSelectScene();
        return;
    }
    stage_ = Stage::CloudLoad;
    engine::Debug::Log("Intro: first start, asking the cloud for " + Statics::USER_CLOUD_FILE_NAME);
    if (!social) {
        // Goes through the normal answer path, which needs the CloudLoad stage set above and keeps
        // the local progress.
        CloudLoaded(false, {});
        return;
    }
    engine::Ref<IntroController> self = this;
    social->LoadCloud(Statics::USER_CLOUD_FILE_NAME, [self](bool loaded, std::string data) {
        if (IntroController* c = self.get()) c->CloudLoaded(loaded, data);
    });
}

// Sorts the answer into three cases: no save, an unreadable save and a restored save. Each of them
// ends in the select scene, even without a UserManager.
void IntroController::CloudLoaded(bool success, const std::string& data) {
    if (stage_ != Stage::CloudLoad) return;
    UserManager* user = UserManager::Instance;
    if (user) {
        if (!success || data.empty()) {
            engine::Debug::Log("Intro: no cloud save, keeping the progress on this device");
            // Records the first start as done, so that the next launch does not ask the cloud
            // again. Success with empty data is handled like a failed load.
            user->SaveAppFirstStart();
        } else if (CloudDataResult result = user->SetCloudData(data); !result) {
            // A record that cannot be read counts as a failed load: nothing of it is taken.
            engine::Debug::Log(
                "Intro: the cloud save could not be read, keeping the progress on this device");
            user->SaveAppFirstStart();
        } else {
            engine::Debug::Log("Intro: cloud save restored");
            // The restored record may come from before a first start finished; this one has.
            if (user->IsAppFirstStart()) user->SaveAppFirstStart();
        }
    }
    LoadSelectScene();
}

// ---------------------------------------------------------------------------------------------
// The select scene
// ---------------------------------------------------------------------------------------------

void IntroController::LoadSelectScene() {
    stage_ = Stage::LoadingSelectScene;
    engine::Debug::Log("Intro: loading " + Statics::SCENENAME_MAIN);
    // A fixed step up from the 80 % of the common group. The background load below does not move
    // the bar.
    ScreenFaderManager::Progress(PercentText(90));
    ScreenFaderManager::Progressbar(0.9f);
    // The coroutine takes its own copy of the scene name and belongs to this component.
    StartCoroutine(ILoadSceneInBackground(Statics::SCENENAME_MAIN));
}
