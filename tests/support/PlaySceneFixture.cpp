// The play-scene fixture: the road to the stage, the stage's look-ups and the finger.
#include "support/PlaySceneFixture.h"

#include <stdlib.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GLBackend.h"
#include "engine/ui/RectTransform.h"
#include "game/assembly/AssemblyController.h"
#include "game/automation/AutoPlayTools.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/flow/AddressablesSelectLoadData.h"
#include "game/flow/ScreenFaderManager.h"
#include "game/playmode/PlayModeManager.h"
#include "game/playmode/PlayerInputs.h"
#include "game/playmode/Robot.h"
#include "game/rewards/Mark.h"
#include "game/rewards/MarkController.h"
#include "game/services/adscreen/AdScreenOverlay.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIPopupAd.h"

namespace playscene {

// Keeps the shipped ad slots (the tables name them) and steps at the fixture's frame time.
void PlaySceneFixture::ChangeContent() { frameTime = kFrameTime; }

// The base SetUp must run first: `engine()` and `ui` are used right after it, and both worlds are
// built on that engine.
void PlaySceneFixture::SetUp() {
    ServicesGameTest::SetUp();
    physics = std::make_unique<engine::PhysicsWorld>(engine());
    nav = std::make_unique<engine::NavMeshSystem>(engine());
    ui->UseInputPointers();
    // Captures the fixture itself and reads `frameTime` at each call, so input advances by
    // whatever frame time is set then.
    engine().pollInput = [this] { input.BeginFrame(frameTime); };
}

// The order matters. The time scale is global, so a test that ends while paused would slow the
// next one. The engine shuts down while the physics and navigation worlds still exist,
// `uiRenderer` goes before the `ui` and `renderer` it was built on, and the window goes last
// because the renderer's backend was opened together with it.
void PlaySceneFixture::TearDown() {
    engine::Time::SetTimeScale(1.0f);
    engine_->Shutdown();
    uiRenderer.reset();
    nav.reset();
    physics.reset();
    ServicesGameTest::TearDown();
    renderer.reset();
    window.reset();
}

// --- the road ------------------------------------------------------------------------------------

bool PlaySceneFixture::ReachSelectScene() {
    LoadScene("IntroScene");
    if (!TapUi("IntroCanvas/StartButton")) return false;
    return WaitFor([&] { return ActiveScene() == "SelectScene" && !LoadingShown(); }, 60);
}

bool PlaySceneFixture::EnterAssembly(int characterId) {
    CharacterData row = DataManager::Instance->GetCharacterDataById(characterId);
    AddressablesSelectLoadData* loader = AddressablesSelectLoadData::Instance.get();
    // A row with another id means the look-up did not find the character, so the road stops before
    // anything is selected.
    if (row.id != characterId || !loader) return false;
    Statics::Select(row);
    bool loaded = false;
    // Subscribed before loading starts, so a completion raised inside LoadAssets is not missed.
    auto token = AddressablesSelectLoadData::AssetLoadCompletedEvent.Add([&loaded] { loaded = true; });
    loader->SelectLabeling(row);
    loader->LoadAssets();
    bool ok = WaitFor([&] { return loaded; }, 30);
    // The handler refers to the local `loaded`, so it has to be removed before either return, also
    // after a timeout.
    AddressablesSelectLoadData::AssetLoadCompletedEvent.Remove(token);
    if (!ok) return false;
    Pellix::Manager::ScreenFaderManager::DirectFadeOut(Pellix::Manager::FadeType::Loading, 1.0f);
    engine::SceneManager::LoadScene("CharacterAssemblyScene");
    // No longer wait here: the scene has to be active with its controller in place after two
    // frames.
    Step(2);
    return ActiveScene() == "CharacterAssemblyScene" && AssemblyController::Instance;
}

// Calls the controller's ClickStart directly instead of tapping the screen, then waits only for
// the scene to become active; WaitForStage covers the robot, the fade and the ads.
bool PlaySceneFixture::PressPlay(int characterId) {
    CharacterData row = DataManager::Instance->GetCharacterDataById(characterId);
    AssemblyController* assembly = AssemblyController::Instance.get();
    if (!assembly || row.id != characterId) return false;
    assembly->ClickStart(row);
    return WaitFor([&] { return ActiveScene() == "PlayModeScene"; }, 30);
}

bool PlaySceneFixture::WaitForStage() {
    bool ready = WaitFor([&] {
        // An open ad would keep the condition below false, so each poll first tries to close one.
        // Closing steps two frames of its own, beyond those WaitFor counts.
        CloseFullScreenAd();
        return Character() && !LoadingShown() && !network().isShowingFullScreenAd();
    }, 30);
    // The scene-change interstitial follows the fade-in.
    for (int i = 0; i < 4; ++i) {
        // Four steps of 0.25 s watch one more second for an ad that opens after the stage has
        // already looked ready.
        StepSeconds(0.25f);
        CloseFullScreenAd();
    }
    // Checked again because an ad may have opened in that second and still have no close button.
    return ready && Character() && !network().isShowingFullScreenAd();
}

bool PlaySceneFixture::OpenPlayScene(int characterId) {
    // Each stage needs the state left by the one before; `&&` stops at the first failure.
    return ReachSelectScene() && EnterAssembly(characterId) && PressPlay(characterId) && WaitForStage();
}

// --- the stage -----------------------------------------------------------------------------------

PlayModeManager* PlaySceneFixture::Manager() { return PlayModeManager::Instance.get(); }
MarkController* PlaySceneFixture::Marks() { return MarkController::Instance.get(); }

engine::GameObject* PlaySceneFixture::Character() {
    PlayModeManager* manager = Manager();
    return manager ? manager->character.get() : nullptr;
}

Robot* PlaySceneFixture::PlayedRobot() {
    engine::GameObject* c = Character();
    return c ? c->GetComponent<Robot>() : nullptr;
}

PlayerInputs* PlaySceneFixture::Inputs() {
    engine::GameObject* c = Character();
    return c ? c->GetComponent<PlayerInputs>() : nullptr;
}

// Empty while there is no controller or no mark shows, so check before taking `front()`. The
// pointers are borrowed from the controller's list.
std::vector<Mark*> PlaySceneFixture::VisibleMarks() {
    std::vector<Mark*> out;
    if (MarkController* marks = Marks())
        for (const auto& m : marks->marks)
            if (m && m->root && m->root->activeInHierarchy()) out.push_back(m.get());
    return out;
}

// Uses the rectangle as last laid out; TapMark updates the canvases first so that the point is
// current.
std::optional<engine::Vector2> PlaySceneFixture::MarkPoint(Mark* mark) {
    if (!mark || !mark->markButton || !mark->markButton->gameObject()->activeInHierarchy()) return std::nullopt;
    engine::RectTransform* rt = engine::RectTransform::Of(mark->markButton->gameObject());
    if (!rt) return std::nullopt;
    return engine::Vector2(rt->worldBounds().center);
}

// --- the finger ----------------------------------------------------------------------------------

void PlaySceneFixture::TapAt(engine::Vector2 at) {
    // Press and release fall in separate frames, so one frame runs with the finger down and the
    // next with it up.
    finger.Press(at);
    Step();
    finger.Release();
    Step();
}

// True means the tap was sent to the element's centre, not that the element reacted to it.
bool PlaySceneFixture::TapUi(const std::string& path) {
    ui->ForceUpdateCanvases();
    engine::GameObject* g = engine::GameObject::Find(path);
    engine::RectTransform* rt = g && g->activeInHierarchy() ? engine::RectTransform::Of(g) : nullptr;
    if (!rt) return false;
    TapAt(engine::Vector2(rt->worldBounds().center));
    return true;
}

bool PlaySceneFixture::TapMark(Mark* mark) {
    ui->ForceUpdateCanvases();
    std::optional<engine::Vector2> at = MarkPoint(mark);
    if (!at) return false;
    TapAt(*at);
    return true;
}

UIPopupBehaviour* PlaySceneFixture::OpenPopup(const std::string& prefab) {
    if (!PopupManager::Instance) return nullptr;
    // The pools also hold hidden popups, so the name alone is not enough: the first match whose
    // root is active wins.
    for (auto& p : PopupManager::Instance->allPools)
        if (p != nullptr && p->gameObject()->name == prefab && p->root && p->root->activeInHierarchy()) return p.get();
    return nullptr;
}

bool PlaySceneFixture::ConfirmPopup(const std::string& prefab) {
    UIPopupBehaviour* popup = OpenPopup(prefab);
    // The ad offer is the exception: its Watch button, when found, replaces the one picked here.
    engine::GameObject* button = popup ? autoplay::ConfirmButtonUnder(popup->gameObject()) : nullptr;
    if (prefab == "P_PopupAd" && popup)
        if (engine::Transform* watch = popup->transform()->Find("Root/Window/Watch")) button = watch->gameObject();
    if (!button) return false;
    ui->ForceUpdateCanvases();
    engine::RectTransform* rt = engine::RectTransform::Of(button);
    if (!rt) return false;
    TapAt(engine::Vector2(rt->worldBounds().center));
    return true;
}

// --- time and ads --------------------------------------------------------------------------------

bool PlaySceneFixture::WaitFor(const std::function<bool()>& done, float seconds) {
    // Rounds to the nearest whole frame: 5 s at 1/32 s gives 160.5, cut to 160 steps. Frames that
    // `done` steps itself are not counted.
    int limit = static_cast<int>(seconds / frameTime + 0.5f);
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        Step();
    }
    // Looks once more after the last step; with a limit of 0 this is the only check.
    return done();
}

// Also false while the ad is up but its close button is hidden or the press is refused, so callers
// poll it.
bool PlaySceneFixture::CloseFullScreenAd() {
    if (!network().isShowingFullScreenAd()) return false;
    std::optional<engine::AdScreenView> view = network().ActiveScreenView();
    if (!view || !view->closeVisible) return false;
    if (!network().PressClose()) return false;
    // Gives the game two frames to react to the closing before the caller looks at its state.
    Step(2);
    return true;
}

bool PlaySceneFixture::WatchOfferedAd() {
    if (!ConfirmPopup("P_PopupAd")) return false;
    if (!WaitFor([&] { return network().isShowingFullScreenAd(); }, 5)) return false;
    // A visible close button is not enough: the wait goes on until the reward is earned too, so
    // the ad is not closed early.
    bool earned = WaitFor([&] {
        std::optional<engine::AdScreenView> view = network().ActiveScreenView();
        return view && view->closeVisible && view->rewardEarned;
    }, 30);
    return earned && CloseFullScreenAd();
}

// --- pictures ------------------------------------------------------------------------------------

bool PlaySceneFixture::UsePixels() {
    // llvmpipe would start a thread per core for every test program drawing at once.
    setenv("LP_NUM_THREADS", "2", 0);
    std::string error;
    engine::OffscreenGL gl = engine::OpenOffscreenGL(1280, 720, engine::GLBackendOptions{}.samples, &error);
    if (!gl.backend) {
        pixelsMissing = "no offscreen OpenGL 3.3 context: " + error;
        return false;
    }
    // Stored only on success; otherwise `renderer` stays null and Picture returns nullopt.
    window = std::move(gl.window);
    renderer = std::make_unique<engine::RenderSystem>(std::move(gl.backend));
    uiRenderer = std::make_unique<engine::UiRenderer>(*ui, *renderer);
    return true;
}

// Frames are stepped without drawing; only the pictured frame is drawn.
std::optional<engine::Image> PlaySceneFixture::Picture(const std::string& folder, const std::string& name) {
    if (!renderer) return std::nullopt;
    // The renderer is registered for this single step and removed before any return, so later
    // steps go back to running without drawing.
    engine().AddSystem(renderer.get());
    Step();
    std::optional<engine::Image> image = renderer->CaptureScreen();
    engine().RemoveSystem(renderer.get());
    if (!image) return image;
    std::filesystem::path dir = std::filesystem::path(MARVASK_BINARY_DIR) / "test-output" / folder;
    std::filesystem::create_directories(dir);
    // A failed write marks the test as failed, but the image is still returned for further checks.
    EXPECT_TRUE(image->WritePNG((dir / name).string())) << name;
    return image;
}

std::string PlaySceneFixture::Log() const {
    std::string out;
    for (const std::string& line : log) out += line + "\n";
    return out;
}

}  // namespace playscene
