// UIPopupUnlockCharacterSkill: the skill notice and its demonstration.
#include "game/collections/UIPopupUnlockCharacterSkill.h"

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Document.h"
#include "engine/render/Camera.h"
#include "game/data/Statics.h"
#include "game/playmode/CharacterBehaviour.h"
#include "game/playmode/PlayModeManager.h"
#include "game/playmode/Robot.h"
#include "game/ui/UIPopupBehaviour.h"

// Shows an unlocked skill by having the played robot perform it while a second camera films it
// into the popup's image. Init prepares the camera and texture, and SetUI aims the camera and
// starts IDemonstrate, which repeats the skill's action key while the popup is open. Hide stops
// that loop and starts IClose, which returns the robot to idle and then lets the play scene
// continue. The loop and the closing steps share playerInputs and the robot's isPopup flag.
void UIPopupUnlockCharacterSkill::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, renderCamera);
    MARVASK_FIELD(v, uiPopupRenderCameraController);
    MARVASK_FIELD(v, playerInputs);
    MARVASK_FIELD(v, cloneCamera);
    MARVASK_FIELD(v, renderImage);
    MARVASK_FIELD(v, congratulateText);
}

void UIPopupUnlockCharacterSkill::Methods(engine::MethodTable& t) {
    t.Add("Init", &UIPopupUnlockCharacterSkill::Init);
    t.Add("SetUI", &UIPopupUnlockCharacterSkill::SetUI);
    t.Add("Hide", &UIPopupUnlockCharacterSkill::Hide);
}

void UIPopupUnlockCharacterSkill::Init() {
    // The camera is cloned once and reused by later showings.
    if (!cloneCamera) {
        if (!renderCamera) {
            engine::Debug::LogError("UIPopupUnlockCharacterSkill: \"" + gameObject()->name + "\" has no demonstration camera");
        } else {
            // In the world, not under the popup: the camera films the stage.
            cloneCamera = engine::Instantiate(renderCamera.get());
            cloneCamera->name = renderCamera->name;
            uiPopupRenderCameraController = cloneCamera->GetComponent<UIPopupRenderCameraController>();
        }
    }
    if (cloneCamera) {
        cloneCamera->SetActive(true);
        if (engine::Camera* camera = cloneCamera->GetComponent<engine::Camera>()) {
            camera->orthographic = true;
            // Set on every showing, because Statics::Type may have changed since the camera was
            // cloned.
            camera->orthographicSize = OrthographicSizeFor(Statics::Type);
            // One texture serves all showings; the camera draws into it and the popup's image
            // displays it.
            if (!view) view = engine::RenderTexture::Create(kViewSize, kViewSize);
            camera->targetTexture = view;
            if (renderImage) renderImage->texture = view;
        }
    }
    SetUI();
}

void UIPopupUnlockCharacterSkill::SetUI() {
    if (congratulateText) congratulateText->SetTerm("Congratulate");
    PlayModeManager* manager = PlayModeManager::Instance.get();
    engine::GameObject* character = manager ? manager->character.get() : nullptr;
    // Without a played robot only the heading is set and no demonstration starts.
    if (!character) return;
    playerInputs = character->GetComponent<PlayerInputs>();
    engine::Ref<Robot> robot = character->GetComponent<Robot>();
    if (uiPopupRenderCameraController) uiPopupRenderCameraController->Init(character->transform());
    // Two loops would both press keys on the same robot.
    StopAllCoroutines();
    if (robot && playerInputs) StartCoroutine(IDemonstrate(robot));
}

engine::Coroutine UIPopupUnlockCharacterSkill::IDemonstrate(engine::Ref<Robot> robot) {
    engine::Ref<UIPopupBehaviour> popup = GetComponent<UIPopupBehaviour>();
    engine::Ref<PlayerInputs> inputs = playerInputs;
    while (true) {
        // Checked at the start of each round, so the loop ends by itself once the popup is closed
        // or the robot is gone.
        if (!robot || !inputs || !popup || !popup->root || !popup->root->activeInHierarchy()) co_return;
        // The key is pressed only from Idle, so an action under way is not interrupted; otherwise
        // this round just waits.
        if (inputs->states == States::Idle) {
            robot->isPopup = true;
            inputs->key = characterSkillData.actionKey;
        }
        engine::Ref<engine::Animator> animator = robot->animator;
        // The wait ends when the current state on layer 0 has played through once (normalizedTime
        // 1), or at once if the animator is gone. Half a second of rest follows.
        engine::WaitUntil played([animator] {
            return !animator || animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f;
        });
        co_await played;
        co_await engine::WaitForSeconds(0.5f);
    }
}

void UIPopupUnlockCharacterSkill::Hide() {
    PlayModeManager* manager = PlayModeManager::Instance.get();
    engine::GameObject* character = manager ? manager->character.get() : nullptr;
    // The loop must stop before the reset, or it could press the key again afterwards. Stopping
    // after IClose had started would end IClose too.
    StopAllCoroutines();
    StartCoroutine(IClose(character ? character->GetComponent<Robot>() : nullptr));
}

// Also runs without a robot: the camera is still hidden and the play scene still told.
engine::Coroutine UIPopupUnlockCharacterSkill::IClose(engine::Ref<Robot> robot) {
    if (robot) {
        if (engine::Animator* animator = robot->animator.get()) {
            animator->Rebind();
            // The animator stays off while the robot's state is reset, and is turned on again
            // below before the first wait.
            animator->SetEnabled(false);
        }
        robot->isPopup = false;
        if (CharacterBehaviour* model = robot->GetCharacterBehaviour()) model->DestroyEffect();
        if (playerInputs) {
            playerInputs->states = States::Idle;
            // The cut-short demonstration's effects stop coming, and its end rule goes with it.
            playerInputs->ActionNum = 0;
        }
        robot->isEndAction = false;
    }
    if (uiPopupRenderCameraController) uiPopupRenderCameraController->Hide();
    if (robot && robot->animator) robot->animator->SetEnabled(true);
    co_await engine::WaitForSeconds(1.0f);
    // The manager is looked up afresh, since it may have gone during the one-second wait.
    if (PlayModeManager* manager = PlayModeManager::Instance.get()) manager->WaitCheckClear();
}
