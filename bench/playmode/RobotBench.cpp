// The robot's cost in play, headless at the fixed step of 0.02 s on the shipped content: the game
// logic of one frame (every behaviour, physics, navigation, UI) on a full stage with one robot and
// its controls, while the robot stands, walks by the joystick, approaches a marked obstacle on the
// navigation mesh, or plays its skills; and the same stage without a robot, for the robot's share.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiSystem.h"
#include "game/playmode/CharacterBehaviour.h"
#include "game/playmode/PlayModeManager.h"
#include "game/playmode/PlayerInputs.h"
#include "game/playmode/Robot.h"
#include "game/playmode/UICanvasPlayerInputs.h"
#include "game/registration/GameRegistration.h"
#include "tests/game/world/StageRig.h"

namespace {

enum class Doing { NoRobot = 0, Standing = 1, Walking = 2, Approaching = 3, Acting = 4 };

struct Play {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<stagetest::StageRig> rig;
    std::unique_ptr<engine::UiSystem> ui;
    engine::Ref<Robot> robot;
    engine::Ref<UICanvasPlayerInputs> canvas;

    Play(int characterId, bool withRobot) {
        engine::Debug::SetEcho(false);
        engine::Screen::SetSize(1280, 720);
        engine::EngineConfig config;
        config.fixedFrameTime = 0.02f;
        config.contentDir = MARVASK_SOURCE_DIR "/content";
        engine = std::make_unique<engine::Engine>(config);
        engine::SceneManager::CreateScene("PlayModeScene");  // robots act only in the play scene
        RegisterGameComponents();
        rig = std::make_unique<stagetest::StageRig>(*engine, MARVASK_SOURCE_DIR "/content");
        ui = std::make_unique<engine::UiSystem>(*engine);
        rig->LayOut(characterId);
        if (!withRobot) return;
        // The controls canvas of the shipped play scene, and the stage driver.
        std::optional<engine::Json> scene = engine::Documents::Parse(
            ReadText(std::string(MARVASK_SOURCE_DIR) + "/content/scenes/PlayModeScene.json"), "PlayModeScene", nullptr);
        if (scene)
            for (const engine::Json& o : (*scene)["objects"])
                if (o.value("name", "") == "InputsCanvas") engine::Documents::BuildObject(o, nullptr, "InputsCanvas");
        auto* manager = engine::GameObject::Create("Driver")->AddComponent<PlayModeManager>();
        CharacterData row = DataManager::Instance->GetCharacterDataById(characterId);
        engine::DocumentResult made =
            engine::Documents::BuildObject({{"prefab", row.playModePrefabName}, {"name", row.playModePrefabName}}, nullptr, "robot");
        if (made.roots.empty()) return;
        engine::GameObject* object = made.roots.front();
        for (const MapWayPointData& w : DataManager::Instance->MapWayPointDatas())
            if (w.id == Statics::Type) {
                object->transform()->SetPosition({w.x, w.y, w.z});
                manager->mapWayPointData = w;
                break;
            }
        manager->character = object;
        if (auto* model = object->GetComponent<CharacterBehaviour>()) model->Init();
        robot = object->GetComponent<Robot>();
        robot->Init(Statics::CharacterId);
        if (engine::GameObject* c = engine::GameObject::Find("InputsCanvas")) canvas = c->GetComponent<UICanvasPlayerInputs>();
        if (canvas) canvas->Init();
        for (int id : DataManager::Instance->GetSkillIdsByCharacterId(Statics::CharacterId)) UserManager::Instance->AddSkill(id);
    }
    ~Play() {
        ui.reset();
        engine.reset();
        rig->Shutdown();
    }
    static std::string ReadText(const std::string& file) {
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // What the child does before this frame.
    void Drive(Doing doing, int frame) {
        if (!robot || !canvas) return;
        PlayerInputs* inputs = robot->playerInputs.get();
        switch (doing) {
            case Doing::Walking: {
                float a = frame * 0.02f;  // a slow circle
                canvas->VirtualMoveInput({std::cos(a), std::sin(a)});
                break;
            }
            case Doing::Approaching:
                if (inputs->states == States::Idle) {
                    // The obstacle farthest from the robot, again each time the last action ended.
                    ObstacleController* far = nullptr;
                    float best = -1;
                    for (ObstacleController* o : stagetest::StageRig::Obstacles()) {
                        float d = engine::Vec3::Distance(o->transform()->position(), robot->transform()->position());
                        if (o && d > best) best = d, far = o;
                    }
                    if (far) PlayModeManager::Instance->PlayAction(far);
                }
                break;
            case Doing::Acting:
                if (inputs->states == States::Idle)
                    canvas->VirtualKeyInput(robot->CharacterSkillDatas()[frame % 5].actionKey);
                break;
            default:
                break;
        }
    }
};

void BM_RobotFrame(benchmark::State& state) {
    Doing doing = static_cast<Doing>(state.range(1));
    Play play(static_cast<int>(state.range(0)), doing != Doing::NoRobot);
    int frame = 0;
    for (int i = 0; i < 100; ++i) {
        play.Drive(doing, frame++);
        play.engine->Step();
    }
    for (auto _ : state) {
        play.Drive(doing, frame++);
        play.engine->Step();
    }
    if (play.robot) state.counters["state"] = static_cast<int>(play.robot->playerInputs->states);
}
BENCHMARK(BM_RobotFrame)
    ->ArgsProduct({{1, 5, 7}, {0, 1, 2, 3, 4}})
    ->ArgNames({"robot", "doing"})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

}  // namespace
