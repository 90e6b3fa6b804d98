// PlaymodeCharacterTransform: the transform sequence.
#include "game/playmode/PlaymodeCharacterTransform.h"

#include "engine/core/Time.h"
#include "game/data/Statics.h"
#include "game/playmode/PlayModeManager.h"
#include "game/playmode/PlayerInputs.h"
#include "game/playmode/Robot.h"
#include "game/playmode/UICanvasPlayerInputs.h"
#include "game/playmode/playCameraController.h"
#include "game/rewards/MarkController.h"

// Runs the change between the two robot modes inside a stage. Init starts one coroutine, which
// flips isChange together with the manager's copy, plays the old robot's change, swaps the mode id
// and lets the manager, controls and cameras take up the new robot. It then waits for the spawn
// animation before giving control back. Both animation waits go through UntilAnimation, which
// needs the state hash read before the trigger was set. The manager is looked up again after
// waits, as it may have changed meanwhile.
void PlaymodeCharacterTransform::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, uiCanvasPlayerInputs);
    MARVASK_FIELD(v, animator);
    MARVASK_FIELD(v, PanelVirtualButtonKey);
    MARVASK_FIELD(v, isChange);
}

void PlaymodeCharacterTransform::Init(engine::FreeLookCamera* playerFreeLook, engine::GameObject* character,
                                      Robot* robot) {
    PlayModeManager* manager = PlayModeManager::Instance.get();
    // Without a manager the mode counts as false, so only a change away from the entry mode can
    // start.
    bool managerMode = manager && manager->isChangeMode;
    if (isChange != managerMode) return;
    StopAllCoroutines();
    StartCoroutine(ITransform(playerFreeLook, character, robot));
}

// Zero stands for no animator; UntilAnimation ends at once for a null target, so the value is then
// not compared.
int PlaymodeCharacterTransform::StateOf(const engine::Animator* target) {
    return target ? target->GetCurrentAnimatorStateInfo(0).shortNameHash : 0;
}

// The starting state must be excluded because a looping idle may already have a normalized time
// of, say, 3.2, which would pass a limit of 1.0 before the triggered clip has begun.
engine::WaitUntil PlaymodeCharacterTransform::UntilAnimation(engine::Ref<engine::Animator> target, int fromState,
                                                             float at) {
    float start = engine::Time::time();
    return engine::WaitUntil([target, fromState, at, start] {
        if (engine::Time::time() - start >= kAnimationTimeout) return true;
        engine::Animator* a = target.get();
        if (!a || !a->isActiveAndEnabled() || !a->runtimeAnimatorController) return true;
        if (a->IsInTransition(0)) return false;
        engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        return info.shortNameHash != fromState && info.normalizedTime >= at;
    });
}

engine::Coroutine PlaymodeCharacterTransform::ITransform(engine::Ref<engine::FreeLookCamera> playerFreeLook,
                                                         engine::Ref<engine::GameObject> prevCharacter,
                                                         engine::Ref<Robot> robot) {
    transforming = true;
    PlayModeManager* manager = PlayModeManager::Instance.get();
    isChange = !isChange;
    if (manager) manager->isChangeMode = isChange;
    if (MarkController* marks = MarkController::Instance.get()) marks->ActiveMark(!isChange);
    // Saved now, as the camera warp near the end needs the distance between the old and new
    // robots.
    engine::Vector3 oldPosition = prevCharacter ? prevCharacter->transform()->position() : engine::Vector3(0.0f);
    engine::Ref<engine::Animator> oldAnimator = robot ? robot->animator : nullptr;
    if (oldAnimator) oldAnimator->SetBool("isWalk", false);
    co_await engine::NextFrame{};

    // Read before the trigger is set, so that the wait can tell the change clip from whatever was
    // playing.
    int beforeChange = StateOf(oldAnimator.get());
    if (oldAnimator) oldAnimator->SetTrigger("isChange");
    co_await engine::WaitForSeconds(0.1f);

    if (animator) animator->SetBool("isChange", isChange);
    engine::WaitUntil changed = UntilAnimation(oldAnimator, beforeChange, 1.0f);
    co_await changed;

    if (oldAnimator) oldAnimator->ResetTrigger("isClear");
    // The old robot disappears only after its clip has ended, and the mode id flips before
    // TransfromInit, which therefore runs under the new mode.
    if (prevCharacter) prevCharacter->SetActive(false);
    Statics::CharacterModeId = Statics::CharacterModeId == 0 ? 1 : 0;
    manager = PlayModeManager::Instance.get();
    if (manager) manager->TransfromInit();
    if (uiCanvasPlayerInputs) uiCanvasPlayerInputs->Init();
    engine::Ref<engine::GameObject> next = manager ? manager->character : nullptr;
    engine::Ref<Robot> nextRobot = next ? next->GetComponent<Robot>() : nullptr;
    engine::Ref<PlayerInputs> nextInputs = next ? next->GetComponent<PlayerInputs>() : nullptr;
    // Robot::StateMachine does nothing in this state beyond copying it, so the new robot stays put
    // until Idle is set below.
    if (nextInputs) nextInputs->states = States::Transform;
    if (playCameraController* cameras = playCameraController::Instance.get()) cameras->ChangeTarget(next.get(), isChange);
    engine::Ref<engine::Animator> nextAnimator = nextRobot ? nextRobot->animator : nullptr;
    int beforeSpawn = StateOf(nextAnimator.get());
    if (nextAnimator) {
        nextAnimator->ResetTrigger("isClear");
        nextAnimator->SetTrigger("isSpawn");
    }
    if (playerFreeLook && next) {
        playerFreeLook->lookAt = next->transform();
        playerFreeLook->follow = next->transform();
        // The new robot stands where the old one stood: the rig's target moved by their difference.
        playerFreeLook->OnTargetObjectWarped(next->transform(), next->transform()->position() - oldPosition);
    }
    // Half of the spawn clip is enough here, while the change clip above had to play to its end.
    engine::WaitUntil spawned = UntilAnimation(nextAnimator, beforeSpawn, 0.5f);
    co_await spawned;

    // A trigger stays set until a transition uses it, so leftovers are cleared before control
    // returns and cannot fire later.
    if (nextRobot) nextRobot->ReSetAnimatorTriggers();
    if (playerFreeLook) {
        playerFreeLook->xAxis.decelTime = 0.0f;
        playerFreeLook->yAxis.decelTime = 0.0f;
    }
    if (nextInputs) nextInputs->states = States::Idle;
    co_await engine::WaitForSeconds(0.5f);

    // Cleared before WaitCheckClear, so that anything it starts already sees the sequence as
    // finished.
    transforming = false;
    if (PlayModeManager* current = PlayModeManager::Instance.get()) current->WaitCheckClear();
}
