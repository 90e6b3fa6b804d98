// The robot tests' fixture: the whole game headless (services with simulated ads, physics,
// navigation, UI with a scripted finger and keys, the shipped content), started through the intro,
// then a small play stage of its own opened as "PlayModeScene": a ground with a navigation mesh, a
// wall, a fall volume below, the popup root, the stage driver and the real controls canvas of the
// shipped play scene. A robot of the shipped content is then made on it the way the stage driver
// makes one.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Json.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Document.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/loc/Localization.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/Services.h"
#include "engine/ui/UiSystem.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/automation/ScenarioSteps.h"
#include "game/data/UserManager.h"
#include "game/flow/AddressablesSelectLoadData.h"
#include "game/flow/ContentSetup.h"
#include "game/flow/IntroController.h"
#include "game/flow/ScreenFaderManager.h"
#include "game/playmode/CharacterBehaviour.h"
#include "game/playmode/PlayModeManager.h"
#include "game/playmode/PlayerInputs.h"
#include "game/playmode/Robot.h"
#include "game/playmode/UICanvasPlayerInputs.h"
#include "game/playmode/UIVirtualButton.h"
#include "game/registration/GameRegistration.h"
#include "game/ui/PopupManager.h"
#include "game/world/ObstacleController.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace robottest {

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The small stage: ground 60 x 60 (top at y = 0) on "Stage" under a navigation surface, a wall on
// "Wall" along z = 12, a fall volume 30 below, and the shipped controls canvas.
inline engine::Json StageDocument(const std::filesystem::path& content) {
    using engine::Json;
    Json shipped = Json::parse(ReadText(content / "scenes" / "PlayModeScene.json"), nullptr, false);
    Json inputsCanvas;
    if (shipped.is_object())
        for (const Json& o : shipped["objects"])
            if (o.value("name", "") == "InputsCanvas") inputsCanvas = o;
    auto box = [](const char* name, const char* layer, Json position, Json size, bool trigger = false) {
        return Json{{"name", name},
                    {"layer", layer},
                    {"position", position},
                    {"components", Json::array({{{"type", "BoxCollider"}, {"size", size}, {"isTrigger", trigger}}})}};
    };
    Json fall = box("FallVolume", "Default", {0, -30, 0}, {400, 4, 400}, true);
    fall["components"].push_back({{"type", "DetectRobotFallenBehaviour"}});
    Json objects = Json::array({
        {{"name", "Main Camera"},
         {"tag", "MainCamera"},
         {"position", {0, 14, -22}},
         {"rotation", {30, 0, 0}},
         {"components", Json::array({{{"type", "Camera"}, {"fieldOfView", 50}, {"farClipPlane", 300}}})}},
        {{"name", "Stage"},
         {"components", Json::array({{{"type", "NavMeshSurface"}, {"cacheKey", "robot-test-stage"}}})},
         {"children", Json::array({box("Ground", "Stage", {0, -0.5, 0}, {60, 1, 60}),
                                   box("Wall", "Wall", {0, 2, 12}, {30, 4, 1})})}},
        fall,
        {{"name", "Driver"},
         {"components",
          Json::array({{{"type", "PlayModeManager"}}, {{"type", "SceneStartController"}, {"popupRoot", {{"ref", "PopupCanvas/PopupRoot"}}}}})}},
        {{"name", "PopupCanvas"},
         {"components", Json::array({{{"type", "Canvas"}, {"sortingOrder", 100}},
                                     {{"type", "CanvasScaler"}, {"uiScaleMode", 1}, {"referenceResolution", {1920, 1080}},
                                      {"matchWidthOrHeight", 0.5}}})},
         {"children", Json::array({{{"name", "PopupRoot"},
                                    {"components", Json::array({{{"type", "RectTransform"}, {"anchorMin", {0, 0}},
                                                                 {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}})}}})}},
    });
    if (!inputsCanvas.is_null()) objects.push_back(inputsCanvas);
    return {{"objects", objects}};
}

class RobotSceneTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;  // one physics step a frame

    void SetUp() override {
        engine::Debug::SetEcho(false);
        engine::Debug::SetSink([this](std::string_view line) { log.emplace_back(line); });
        engine::Screen::SetSize(1280, 720);
        content = std::filesystem::path(MARVASK_SOURCE_DIR) / "content";
        engine::EngineConfig config;
        config.headless = true;
        config.fixedFrameTime = kFrame;
        config.contentDir = content;
        config.dataDir = dir.path();
        engine_ = std::make_unique<engine::Engine>(config);
        prefs = std::make_unique<engine::PrefsStore>(dir.path() / "prefs.sqlite");
        engine::PlayerPrefs::Use(prefs.get());
        audio = std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioDevice>());
        engine_->AddSystem(audio.get());
        engine::ServicesConfig servicesConfig;
        ConfigureServices(servicesConfig);
        services = std::make_unique<engine::Services>(*engine_, servicesConfig);
        physics = std::make_unique<engine::PhysicsWorld>(*engine_);
        nav = std::make_unique<engine::NavMeshSystem>(*engine_);
        ui = std::make_unique<engine::UiSystem>(*engine_);
        ui->UseInputPointers();
        engine_->pollInput = [this] { input.BeginFrame(kFrame); };
        RegisterGameComponents();
        LoadContentTerms(content);
        engine::Localization::SetCurrentLanguage("English");
        engine::SceneManager::SetBuildScenes({"IntroScene", "SelectScene", "CharacterAssemblyScene", "PlayModeScene"});
        std::filesystem::path folder = content;
        std::string stage = StageDocument(content).dump();
        engine::SceneManager::SetDocumentSource([folder, stage](const std::string& name) -> std::optional<std::string> {
            if (name == "PlayModeScene") return stage;
            std::filesystem::path file = folder / "scenes" / (name + ".json");
            if (!std::filesystem::is_regular_file(file)) return std::nullopt;
            return ReadText(file);
        });
        assets = OpenContent(*engine_);
        engine::SceneManager::LoadScene("IntroScene");
        Step();
        if (auto* intro = engine::GameObject::FindObjectOfType<IntroController>()) intro->ClickStart();
        ASSERT_TRUE(StepUntil([] { return ActiveScene() == "SelectScene"; }, 3000)) << "the hub did not open";
    }

    void TearDown() override {
        if (engine_) engine::SceneManager::SetDocumentSource({});
        if (engine_) engine_->Shutdown();
        ui.reset();
        nav.reset();
        physics.reset();
        services.reset();
        assets.reset();
        if (audio) engine_->RemoveSystem(audio.get());
        engine_.reset();
        audio.reset();
        engine::PlayerPrefs::Use(nullptr);
        prefs.reset();
        engine::NavMesh::ClearCache();
        engine::Debug::SetSink({});
        engine::Debug::SetEcho(true);
    }

    // Before the services start: tests may change how the ad network answers.
    virtual void ConfigureServices(engine::ServicesConfig&) {}

    static std::string ActiveScene() {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s ? s->name() : std::string();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->Step();
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
    bool StepUntil(const std::function<bool()>& done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i) Step();
        return done();
    }
    bool Logged(std::string_view text) const {
        for (const auto& l : log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    // Opens the stage for the robot of row `characterId` (as the hub chooses it) and makes the robot
    // at `at`, turned to `heading`, as the stage driver does; the controls bind to it.
    Robot* OpenStage(int characterId, engine::Vector3 at = {0, 0, 0}, float heading = 0) {
        CharacterData row = DataManager::Instance->GetCharacterDataById(characterId);
        Statics::Select(row);
        // The robot's play group (its stage, obstacles and skill effects), as the assembly's play
        // button loads it.
        AddressablesSelectLoadData* loader = AddressablesSelectLoadData::Instance.get();
        if (!loader) return nullptr;
        loader->assetLabelReferences = {{row.devName + "_Map"}, {row.devName + "_Obstacle"},
                                        {row.devName + (row.modeNum == 0 ? "_Dino" : "_Car") + "_Effect"}};
        bool loaded = false;
        auto token = AddressablesSelectLoadData::AssetLoadCompletedEvent.Add([&loaded] { loaded = true; });
        loader->LoadAssets();
        StepUntil([&loaded] { return loaded; });
        AddressablesSelectLoadData::AssetLoadCompletedEvent.Remove(token);
        engine::SceneManager::LoadScene("PlayModeScene");
        Step(2);
        if (ActiveScene() != "PlayModeScene") return nullptr;
        // The loading panel fades off the screen before the controls can be touched.
        auto* fader = Pellix::Manager::ScreenFaderManager::Instance.get();
        StepUntil([fader] {
            return !fader || !fader->loadingCanvasGroup || !fader->loadingCanvasGroup->gameObject()->activeInHierarchy();
        });
        return MakeRobot(row.playModePrefabName, at, heading);
    }
    Robot* MakeRobot(const std::string& prefab, engine::Vector3 at, float heading) {
        engine::DocumentResult made = engine::Documents::BuildObject({{"prefab", prefab}, {"name", prefab}}, nullptr, prefab);
        for (const auto& e : made.errors) ADD_FAILURE() << e;
        if (made.roots.empty()) return nullptr;
        engine::GameObject* object = made.roots.front();
        object->transform()->SetPosition(at);
        object->transform()->SetEulerAngles({0, heading, 0});
        PlayModeManager* manager = PlayModeManager::Instance.get();
        manager->character = object;
        manager->mapWayPointData.x = at.x;
        manager->mapWayPointData.y = at.y;
        manager->mapWayPointData.z = at.z;
        if (auto* model = object->GetComponent<CharacterBehaviour>()) model->Init();
        Robot* robot = object->GetComponent<Robot>();
        robot->Init(Statics::CharacterId);
        if (UICanvasPlayerInputs* canvas = Canvas()) canvas->Init();
        return robot;
    }
    static UICanvasPlayerInputs* Canvas() {
        engine::GameObject* canvas = engine::GameObject::Find("InputsCanvas");
        return canvas ? canvas->GetComponent<UICanvasPlayerInputs>() : nullptr;
    }
    static UIVirtualButton* Button(int actionId) {
        UICanvasPlayerInputs* canvas = Canvas();
        return canvas ? canvas->ButtonFor(actionId) : nullptr;
    }
    // The screen point (pixels, origin bottom-left) at the middle of an object (nowhere when absent).
    static engine::Vector2 PointOf(const std::string& path) {
        std::optional<engine::Vector2> point = ScreenPointOf(engine::GameObject::Find(path));
        return point ? *point : engine::Vector2(-1000.0f);
    }
    // An obstacle of `type` standing at `at` (its body a child, as the stage's obstacles have it),
    // cleared by action `actionId`, reached `addDistance` beyond the skill's reach.
    static ObstacleController* MakeObstacle(ObstacleType type, engine::Vector3 at, int actionId, float addDistance = 1) {
        engine::GameObject* root = engine::GameObject::Create("Obstacle");
        engine::GameObject* body = engine::GameObject::Create("Body", root->transform());
        body->transform()->SetLocalPosition({0, 1, 0});
        root->transform()->SetPosition(at);
        auto* obstacle = root->AddComponent<ObstacleController>();
        obstacle->obstacleType = type;
        obstacle->obstacleData.id = 900 + actionId;
        obstacle->obstacleData.actionId = actionId;
        obstacle->obstacleData.addDistance = addDistance;
        return obstacle;
    }
    // A tap on the obstacle's mark: the stage driver sends the robot there.
    static void SendTo(ObstacleController* obstacle) { PlayModeManager::Instance->PlayAction(obstacle); }
    // A press and release at a point, a frame apart.
    void Tap(engine::Vector2 at) {
        finger.Press(at);
        Step();
        finger.Release();
        Step();
    }
    // Taps "yes" on the open advertisement offer, then watches the ad to its close button and closes
    // it; false when no ad came.
    bool AcceptAndWatchAd() {
        Tap(PointOf("PopupCanvas/PopupRoot/P_PopupAd/Root/Window/Watch"));
        if (!StepUntil([this] { return services->adNetwork().isShowingFullScreenAd(); }, 600)) {
            ADD_FAILURE() << "no ad showed";
            return false;
        }
        // A rewarded ad earns only when watched long enough (game time runs at the fixed frame).
        StepSeconds(engine::ServicesConfig{}.rewardedAdSeconds + 0.5f);
        bool closed = false;
        StepUntil([this, &closed] {
            closed = closed || !services->adNetwork().isShowingFullScreenAd() || services->desktopAdNetwork().PressClose();
            return closed;
        }, 600);
        if (!closed) {
            ADD_FAILURE() << "the ad has no close button";
            return false;
        }
        return StepUntil([this] { return !services->adNetwork().isShowingFullScreenAd(); }, 300);
    }
    // The shown popup of that asset, or nullptr.
    static UIPopupBehaviour* OpenPopup(const std::string& asset) {
        for (const auto& popup : PopupManager::Instance->allPools)
            if (popup && !popup->InPool() && popup->gameObject()->name == asset && popup->root &&
                popup->root->activeInHierarchy())
                return popup.get();
        return nullptr;
    }
    // Owns every skill and the transform of the current robot (both modes).
    static void OwnEverything() {
        for (int id : DataManager::Instance->GetSkillIdsByCharacterId(Statics::CharacterId))
            UserManager::Instance->AddSkill(id);
        UserManager::Instance->AddCharacterTransform(Statics::CharacterId);
    }

    test::TempDir dir{"robot-scene"};
    std::filesystem::path content;
    std::vector<std::string> log;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::PrefsStore> prefs;
    std::unique_ptr<engine::AudioSystem> audio;
    std::unique_ptr<engine::Services> services;
    std::unique_ptr<engine::PhysicsWorld> physics;
    std::unique_ptr<engine::NavMeshSystem> nav;
    std::unique_ptr<engine::UiSystem> ui;
    std::unique_ptr<engine::AssetSystem> assets;
    engine::InputSystem input;
    engine::ScriptedInput finger{input};
};

}  // namespace robottest
