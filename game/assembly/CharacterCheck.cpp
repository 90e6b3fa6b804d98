// The drop check, the fly-in, the next stage and the robot's completion.
#include "game/assembly/CharacterCheck.h"

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Document.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/assembly/AssemblyPartSpawner.h"
#include "game/assembly/AssemblyRay.h"
#include "game/assembly/CharacterDragDrop.h"
#include "game/assembly/CharacterPuzzleManager.h"
#include "game/assist/AssistMode.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/data/UserManager.h"
#include "game/flow/AddressableManager.h"
#include "game/playmode/CharacterBehaviour.h"
#include "game/playmode/Robot.h"
#include "game/select/CameraController.h"
#include "game/sound/SoundManager.h"
#include "game/ui/PopupManager.h"

namespace {
}  // namespace

// Judges each dropped part and carries the puzzle from one stage to the next until the robot is
// complete. A right drop counts at once and starts a fly-in coroutine; when that ends, the stage
// is checked, and either the next stage is created or the completion routine runs. A wrong drop
// returns the part to the tray. The filled slots add up over all stages and are compared with the
// robot's total part count, while the counter covers the current stage only. A skip enters
// directly at the completion, which runs once.
void CharacterCheck::Fields(engine::FieldVisitor& v) {
    CharacterCheckBehaviour::Fields(v);
    MARVASK_FIELD(v, panel);
    MARVASK_FIELD(v, clearEffect);
    MARVASK_FIELD(v, text);
    MARVASK_FIELD(v, startTR);
    MARVASK_FIELD(v, showcaseRoot);
}

void CharacterCheck::Init(engine::GameObject* cloneObject, const CharacterData& data) {
    characterCloneObject = cloneObject;
    characterData = data;
    WriteCounter();
}

std::string CharacterCheck::CounterText() const {
    return std::to_string(checkNumber) + "/" + std::to_string(setNumber);
}

void CharacterCheck::WriteCounter() {
    if (text) text->text = CounterText();
}

// Counts the parts of all stages for the selected robot and mode; 0 when there is no data manager.
int CharacterCheck::TotalPartCount() const {
    DataManager* data = DataManager::Instance.get();
    return data ? static_cast<int>(
                      data->GetAllPieceDataById(Statics::CharacterId, Statics::CharacterModeId).size())
                : 0;
}

// The same index `count` addresses the slot, the tray cell and the part's copy, so the three lists
// must stay in the same order. An index outside the slots, or an empty slot, ends the check with
// no result.
void CharacterCheck::OnCheckObject(engine::GameObject* selectedObject,
                                   const std::vector<engine::Ref<engine::GameObject>>& slots, int count) {
    auto* spawner = GetComponent<AssemblyPartSpawner>();
    if (spawner) {
        characterPieceObjects = spawner->CharacterPieceObjects();
        characterPieceIMGChildObjects = spawner->CharacterPieceIMGChildObjects();
    }
    if (count < 0 || count >= static_cast<int>(slots.size()) || !slots[static_cast<size_t>(count)]) return;
    engine::GameObject* target = slots[static_cast<size_t>(count)].get();
    CharacterPiece* targetPiece = target->GetComponent<CharacterPiece>();

    engine::Vector2 pointer = engine::Input::pointerPosition();
    // The dragged copy is drawn 100 pixels above the finger, so the check uses that point: a
    // release at (300, 400) tests (300, 500). The offset must match the one in
    // CharacterDragDrop::Held.
    const engine::Vector2 dropPoint(pointer.x, pointer.y + 100.0f);
    bool right = false;
    // Slots are matched by object name, not identity, so a hit on another collider with the same
    // name also counts as right.
    for (const engine::RaycastHit& hit : AssemblyCastRay(dropPoint))
        right = right || (hit.collider && hit.collider->gameObject()->name == target->name);
    if (!right && AssistMode::IsOn()) right = AssistAccepts(*target, dropPoint);
    // Reported after the assist has had its say, so a drop accepted only by the assist is noted as
    // right.
    AssistMode::NoteDrop(right);
    if (right) {
        if (targetPiece) {
            targetPiece->SetStandardShader();
            targetPiece->SetTransparent();
            targetPiece->SetOpacity(0.2f);
        }
        // Counted at the drop, not on arrival, so the counter is already ahead while the part is
        // still flying.
        ++checkNumber;
        WriteCounter();
        setPieces.emplace_back(target);
        StartCoroutine(PuzzleCorrect(targetPiece, selectedObject, count));
        return;
    }

    // A wrong drop: the filled parts turn solid again and the part goes back to the tray.
    SolidSetPieces(true);
    if (count < static_cast<int>(characterPieceIMGChildObjects.size()))
        if (engine::GameObject* cell = characterPieceIMGChildObjects[static_cast<size_t>(count)].get())
            cell->SetActive(true);
    if (count < static_cast<int>(characterPieceObjects.size())) {
        if (engine::GameObject* copy = characterPieceObjects[static_cast<size_t>(count)].get()) {
            if (CharacterPiece* piece = copy->GetComponent<CharacterPiece>()) piece->Hide();
            copy->transform()->SetPosition(startTR);
        }
    }
}

// The tap flag is valid only while CharacterDragDrop::Release is running its check, so this has to
// be called from within that call.
bool CharacterCheck::AssistAccepts(const engine::GameObject& target, engine::Vector2 dropPoint) const {
    CharacterPuzzleManager* manager = CharacterPuzzleManager::Instance.get();
    if (manager && manager->characterDragDrop && manager->characterDragDrop->IsAssistTap()) return true;
    engine::Camera* camera = AssemblyCamera();
    return camera && AssistMode::NearSlot(dropPoint, AssistMode::ScreenRect(target, *camera));
}

// Undoes the 0.2 opacity that dragging gives the filled slots. The pieces are made transparent
// first, so the opacity can be set, and then opaque again.
void CharacterCheck::SolidSetPieces(bool extraOpacity) {
    for (auto& slot : setPieces) {
        CharacterPiece* piece = CharacterPiece::Of(slot);
        if (!piece) continue;
        piece->SetStandardShader();
        piece->SetTransparent();
        piece->SetOpacity(1.0f);
        piece->SetOpaque();
        if (extraOpacity) piece->SetOpacity(1.0f);
        piece->SetDiffuseShader();
    }
}

// Pulls the copy to its slot with growing speed. `time` is scaled, not real seconds: with frames
// of 0.02 s, speed goes 6, 7, 8, 9 and time reaches 0.6, then speed goes 14, 19, 24, 29 and time
// passes 2 in the eighth frame.
engine::Coroutine CharacterCheck::PuzzleCorrect(engine::Ref<CharacterPiece> characterPiece,
                                                engine::Ref<engine::GameObject> selectedObject, int count) {
    (void)count;
    float speed = 5.0f;
    float time = 0.0f;
    const float endTime = 2.0f;
    while (time < endTime) {
        speed += time > 0.5f ? 5.0f : 1.0f;
        time += engine::Time::deltaTime() * speed;
        // Both references are read anew each frame, because either object may be gone after a
        // wait; the loop then still runs to its end, so the stage check is not lost.
        engine::GameObject* copy = selectedObject.get();
        CharacterPiece* slot = characterPiece.get();
        if (copy && slot) {
            engine::Vector3 from = copy->transform()->position();
            engine::Vector3 to = slot->transform()->position();
            // Blends from the current position, not the start. The last step has time of at least
            // 2, so the factor is clamped to 1 and the copy lands exactly on the slot.
            copy->transform()->SetPosition(glm::mix(from, to, engine::Mathf::Clamp01(time * 0.5f)));
        }
        co_await engine::NextFrame{};
    }
    if (CharacterPiece* slot = characterPiece.get()) {
        slot->ShowBuildEffect();
        slot->SetOpacity(1.0f);
        slot->SetDiffuseShader();
    }
    if (engine::GameObject* copy = selectedObject.get())
        if (CharacterPiece* piece = copy->GetComponent<CharacterPiece>()) piece->Hide();
    SolidSetPieces(false);
    co_await engine::WaitForSeconds(0.1f);
    CheckClear();
}

void CharacterCheck::CheckClear() {
    if (checkNumber != setNumber) return;
    // Reset before anything else, so that a second part still flying when the stage ends finds 0
    // here and does not advance the stage again.
    checkNumber = 0;
    CharacterPuzzleManager* manager = CharacterPuzzleManager::Instance.get();
    if (manager) manager->currentStage += 1;
    if (static_cast<int>(setPieces.size()) == TotalPartCount()) {
        CharacterCheckTriggerOn();
    } else if (manager) {
        std::vector<CharacterPieceData> rows;
        // Stage ids start at 1 while currentStage starts counting at 0: after the first stage
        // currentStage is 1, and the rows of stage 2 are requested.
        if (DataManager* data = DataManager::Instance.get())
            rows = data->GetPuzzlePieceIdByStageId(Statics::CharacterId, manager->currentStage + 1,
                                                   Statics::CharacterModeId);
        if (rows.empty()) {
            // Content that leaves parts without a stage could never finish: finish it now.
            engine::Debug::LogError("CharacterCheck: stage " + std::to_string(manager->currentStage + 1) +
                                    " has no parts, but " + std::to_string(setPieces.size()) + " of " +
                                    std::to_string(TotalPartCount()) + " sit; completing");
            CharacterCheckTriggerOn();
        } else {
            manager->CreatePuzzle(rows);
        }
    }
    WriteCounter();
}

void CharacterCheck::CharacterCheckTriggerOn() {
    // A second skip or a skip during the last fly-in must not complete the robot twice.
    if (isCompleting) return;
    // Set before the coroutine starts and not cleared in this class, so one instance completes at
    // most once.
    isCompleting = true;
    StartCoroutine(IPuzzleEnd());
}

engine::Coroutine CharacterCheck::IPuzzleEnd() {
    // Only a fully built robot is left on view for half a second; a skip with parts missing goes
    // straight on.
    if (static_cast<int>(setPieces.size()) == TotalPartCount()) co_await engine::WaitForSeconds(0.5f);
    CameraController* rig = CameraController::Instance.get();
    // From here CharacterDragDrop::Update returns early, so no part can be picked up during the
    // clear view.
    if (rig) rig->SetIsClear(true);
    if (panel) panel->SetActive(false);
    if (engine::GameObject* model = characterCloneObject.get())
        if (auto* item = model->GetComponent<CharacterCloneItem>()) item->Hide();

    std::shared_ptr<engine::Json> document;
    if (AddressableManager* common = AddressableManager::Instance.get())
        document = common->GetAssetByKey<engine::Json>(characterData.playModePrefabName);
    engine::Ref<engine::Animator> animator;
    if (document) {
        engine::DocumentResult made =
            engine::Documents::BuildObject(*document, showcaseRoot.get(), characterData.playModePrefabName);
        for (const std::string& error : made.errors) engine::Debug::LogError("CharacterCheck: " + error);
        if (!made.roots.empty()) {
            engine::GameObject* robot = made.roots.front();
            robot->transform()->SetLocalPosition(engine::Vector3(0.0f));
            robot->transform()->SetLocalRotation(engine::Quat::Euler({0, 200, 0}));
            clearRobot = robot;
            if (auto* behaviour = robot->GetComponent<CharacterBehaviour>()) behaviour->Init();
            if (Robot* played = robot->GetComponent<Robot>()) {
                played->ClearInit();
                animator = played->animator;
            }
            // A robot without a Robot component, or whose Robot has no animator, falls back to the
            // animator on its own object. If that is missing too, the popup does not wait for an
            // animation.
            if (!animator) animator = robot->GetComponent<engine::Animator>();
        }
    } else {
        engine::Debug::LogError("CharacterCheck: the play model \"" + characterData.playModePrefabName +
                                "\" is not loaded");
    }
    if (rig) rig->StopCameraMove();
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->SetBGMMute(true);
        sound->SFXPlay(SfxType::ClearAssembly);
    }
    // Saved before the wait for the animation, and also when the play model failed to load, so
    // neither costs the player the robot.
    if (UserManager* user = UserManager::Instance.get()) {
        user->AddSkip(characterData.id);
        user->AddCharacterCollection(characterData.itemId);
    }
    if (engine::GameObject* effect = clearEffect.get()) {
        if (engine::GameObject* clone =
                engine::Instantiate(effect, engine::Vector3(0.0f), engine::Quat::identity()))
            clone->SetActive(true);
    }
    if (rig) rig->SetClearEffect();
    // The clear popup waits for one pass of the robot's clear animation.
    co_await engine::NextFrame{};
    while (true) {
        engine::Animator* a = animator.get();
        // Without an animator or controller no pass would ever finish, so the loop ends here and
        // the popup still opens.
        if (!a || !a->runtimeAnimatorController) break;
        // The whole part of normalizedTime counts finished passes, so 1.0 means the state has
        // played through once, also for a looping clip.
        if (a->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f) break;
        co_await engine::NextFrame{};
    }
    if (PopupManager* popups = PopupManager::Instance.get()) popups->ShowClearAssembly();
}
