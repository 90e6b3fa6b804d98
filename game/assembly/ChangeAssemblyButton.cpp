// The mode change: the other mode's row becomes the current robot, its assembly group loads, and
// the scene restarts.
#include "game/assembly/ChangeAssemblyButton.h"

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/flow/AddressableLoad.h"
#include "game/flow/AddressablesSelectLoadData.h"
#include "game/flow/SceneLoading.h"
#include "game/flow/ScreenFaderManager.h"

using Pellix::Manager::ScreenFaderManager;

// Switches the assembly scene between a robot's two modes. A press reads the target mode from the
// picture that is showing, finds the matching table row, selects it in Statics and has the loader
// fetch that row's asset groups. The loader reports back through static events, and completion
// starts the reload of the active scene. Selection has to come before the reload, because the
// button picks its picture and text from the mode stored in Statics.
void ChangeAssemblyButton::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, Car);
    MARVASK_FIELD(v, Dino);
}

void ChangeAssemblyButton::Methods(engine::MethodTable& t) {
    t.Add("Init", &ChangeAssemblyButton::Init);
    t.Add("AssemblyModeChange", &ChangeAssemblyButton::AssemblyModeChange);
}

void ChangeAssemblyButton::Awake() {
    LoadProgressEvent.Add(this, &ChangeAssemblyButton::HandlerLoadProgress);
    LoadCompletedEvent.Add(this, &ChangeAssemblyButton::HandlerLoadCompleted);
}

// The events are static and outlive this button, so each handler added in Awake is removed here;
// otherwise a later load would call into a destroyed object.
void ChangeAssemblyButton::OnDestroy() {
    LoadProgressEvent.Remove(this, &ChangeAssemblyButton::HandlerLoadProgress);
    LoadCompletedEvent.Remove(this, &ChangeAssemblyButton::HandlerLoadCompleted);
}

// Mode 0 is dino and mode 1 is car, and the button offers the opposite: in mode 0 the Car picture
// and car text show. Any other mode id leaves the button untouched. AssemblyModeChange relies on
// exactly one picture being active after this.
void ChangeAssemblyButton::Init() {
    const bool dino = Statics::CharacterModeId == 0;
    if (!dino && Statics::CharacterModeId != 1) return;
    if (auto* label = GetComponentInChildren<engine::UI::Text>(true))
        engine::UI::LocalizedText::SetTermOn(*label, dino ? kCarText : kDinoText);
    if (Car) Car->SetActive(dino);
    if (Dino) Dino->SetActive(!dino);
}

// An id of 0 marks an empty row, both for the input and for the result, so callers test the id to
// see whether a row was found.
CharacterData ChangeAssemblyButton::OtherModeRow(const CharacterData& current, int modeNum) {
    DataManager* data = DataManager::Instance;
    if (!data || current.id == 0) return {};
    for (const CharacterData& row : data->GetPlaymodeCharacterDataById(current.type))
        if (row.modeNum == modeNum) return row;
    return {};
}

// A row with devName "X" and modeNum 1 gives "X_Car_" followed by the assembly suffix, the same
// with the sprite suffix, and the shared UI label; modeNum 0 puts "Dino" in the middle.
std::vector<std::string> ChangeAssemblyButton::AssemblyLabels(const CharacterData& row) {
    const std::string mode = row.modeNum != 0 ? "Car" : "Dino";
    return {row.devName + "_" + mode + "_" + AddressablesSelectLoadData::assembly,
            row.devName + "_" + mode + "_" + AddressablesSelectLoadData::sprite, LabelName(Label::UI)};
}

void ChangeAssemblyButton::AssemblyModeChange() {
    if (isChanging) return;
    int modeNum;
    if (Car && Car->activeSelf()) {
        modeNum = 1;
    } else if (Dino && Dino->activeSelf()) {
        modeNum = 0;
    } else {
        engine::Debug::Log("your idea is wrong.");
        return;
    }
    // The other mode is another row of the character table, with its own id, pieces and model.
    DataManager* data = DataManager::Instance;
    const CharacterData current = data ? data->GetCharacterDataById(Statics::CharacterId) : CharacterData{};
    const CharacterData other = OtherModeRow(current, modeNum);
    // Checked before any state changes, so a robot without the other mode keeps its selection and
    // the button can be pressed again.
    if (other.id == 0) {
        engine::Debug::LogError("ChangeAssemblyButton: robot " + std::to_string(Statics::CharacterId) +
                                " has no row in mode " + std::to_string(modeNum) + "; the mode stays");
        return;
    }
    // Blocks further presses until the reload replaces this button, and marks it as the one whose
    // load is running.
    isChanging = true;
    Statics::Select(other);
    ScreenFaderManager::DirectFadeOut(Pellix::Manager::FadeType::Loading, 1.0f);

    AddressablesSelectLoadData* loader = AddressablesSelectLoadData::Instance;
    if (!loader) {
        engine::Debug::LogError(
            "ChangeAssemblyButton: no AddressablesSelectLoadData; reloading without the "
            "other mode's assets");
        StartCoroutine(IReloadScene());
        return;
    }
    std::vector<AssetLabelReference> labels;
    for (const std::string& label : AssemblyLabels(other)) labels.push_back({label});
    loader->assetLabelReferences = labels;
    loader->loadAssets = {};
    // Run by the loader, which outlives this scene and owns the lists the load fills.
    loader->StartCoroutine(ILoadAddressables(labels, {LoadStartEvent, LoadProgressEvent, LoadCompletedEvent},
                                             &loader->loadAssets, &loader->assetLabelReferenceHandle));
}

void ChangeAssemblyButton::HandlerLoadProgress(float progress) {
    ScreenFaderManager::Progress(PercentText(ProgressPercent(progress)));
    ScreenFaderManager::Progressbar(progress);
}

// The completed event reaches every live button of this type; only the one that started a change
// reloads the scene.
void ChangeAssemblyButton::HandlerLoadCompleted() {
    if (isChanging) StartCoroutine(IReloadScene());
}

engine::Coroutine ChangeAssemblyButton::IReloadScene() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (!active) co_return;
    // A scene with a negative build index cannot be loaded by index, so its name is used instead.
    reload = active->buildIndex() >= 0 ? engine::SceneManager::LoadSceneAsync(active->buildIndex())
                                       : engine::SceneManager::LoadSceneAsync(active->name());
    if (!reload) {
        engine::Debug::LogError("ChangeAssemblyButton: the scene could not be reloaded");
        co_return;
    }
    std::shared_ptr<engine::AsyncOperation> load = reload;
    // Activation is held back until progress reaches 0.9, the point where only activation is left.
    // Waiting for isDone without allowing activation would never end.
    load->allowSceneActivation = false;
    while (!load->isDone()) {
        if (load->progress() >= 0.9f) load->allowSceneActivation = true;
        co_await engine::NextFrame{};
    }
}
