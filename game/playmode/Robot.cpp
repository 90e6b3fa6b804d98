// Robot: state machine, approach, close-up and action timing, hovering and the showcase pose.
#include "game/playmode/Robot.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/playmode/CharacterBehaviour.h"
#include "game/playmode/PlayModeManager.h"
#include "game/playmode/playCameraController.h"
#include "game/rewards/MarkController.h"
#include "game/sound/MovementSFX.h"
#include "game/world/ObstacleController.h"

namespace {

// Longest wait for the close-up fade to cover the screen; a fade that never plays cannot keep the
// controls hidden.
constexpr float kFadeCoverTimeout = 2.0f;

// Keeps the state machine and the approach from running in other scenes; having no active scene
// counts as not playing.
bool InPlayScene() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene && scene->name() == Statics::SCENENAME_PLAYMODE;
}

// Yaw in world degrees, used where pitch and roll are to be dropped.
float Heading(const engine::Transform* t) { return t->eulerAngles().y; }

}  // namespace

// --- creation ---------------------------------------------------------------------------------

void Robot::Methods(engine::MethodTable& t) { t.Add("MovementSfxEvent", &Robot::MovementSfxEvent); }

// Component lookups overwrite a field only when they find something, so a reference assigned
// beforehand survives a missing component.
void Robot::Awake() {
    if (auto* c = GetComponent<CharacterBehaviour>()) characterBehaviour = c;
    if (auto* p = GetComponent<PlayerInputs>()) playerInputs = p;
    if (auto* m = GetComponent<PlayerInputMovement>()) playerInputMovement = m;
    if (auto* r = GetComponent<engine::Rigidbody>()) robotRigidbody = r;
    if (auto* a = GetComponent<engine::AudioSource>()) audioSource = a;
    if (auto* n = GetComponent<engine::NavMeshAgent>()) navMeshAgent = n;
    // The agent stays off until SetIsAgent(true), so it cannot steer the robot while the player
    // does.
    if (navMeshAgent) navMeshAgent->SetEnabled(false);
    if (!animator) animator = GetComponent<engine::Animator>();
    if (playerInputs) states = playerInputs->states;
    if (movementSFX) movementSFX->Init(this);
}

void Robot::OnEnable() { CharacterBehaviour::OnFireProjectileSkillChanged.Add(this, &Robot::HandlerFireSkillChanged); }

void Robot::OnDisable() {
    CharacterBehaviour::OnFireProjectileSkillChanged.Remove(this, &Robot::HandlerFireSkillChanged);
}

void Robot::Init(int characterId) {
    (void)characterId;  // the skills follow the current selection, which callers pass
    // Order matters in this list: action number n uses entry n - 1 throughout the class.
    if (DataManager* data = DataManager::Instance.get())
        characterSkillDatas = data->GetSkillNameById(Statics::CharacterId, Statics::CharacterModeId);
    if (animator) {
        animator->SetRootPosition(transform()->position());
        animator->SetRootRotation(transform()->rotation());
    }
    if (navMeshAgent) navMeshAgent->autoTraverseOffMeshLink = false;
    idleAnimationName.clear();
    if (animator) {
        // Finds the idle clip by its ending, case included: "Dino_Idle" matches, "IdleTurn" does
        // not. With several matches the last one wins. StateMachine compares the animator's state
        // with this name, so the idle state must be called the same as its clip.
        for (const engine::AnimationClip* clip : animator->animationClips()) {
            const std::string& name = clip->name;
            if (name.size() >= 4 && name.compare(name.size() - 4, 4, "Idle") == 0) idleAnimationName = name;
        }
    }
    SettingInit(speed);
    // Only a hovering robot has a height to return to; the earlier routine is stopped so that two
    // do not move the body at once.
    if (isFlightRobot && flyHeight != 0) {
        if (reSetHeightRoutine) StopCoroutine(reSetHeightRoutine);
        reSetHeightRoutine = StartCoroutine(IReSetHeight());
    }
}

// Poses the robot for the showcase, with physics off so that gravity and forces leave the pose
// alone.
void Robot::ClearInit() {
    if (robotRigidbody) {
        robotRigidbody->useGravity = false;
        robotRigidbody->isKinematic = true;
    }
    engine::Transform* t = transform();
    t->SetLocalPosition(clearPosition);
    // A zero vector means unset here: rotation falls back to a half turn and scale to 100. A
    // rotation of exactly zero can therefore not be asked for.
    t->SetLocalEulerAngles(clearRotation == engine::Vector3(0.0f) ? engine::Vector3(0, 180, 0) : clearRotation);
    t->SetLocalScale(clearScale == engine::Vector3(0.0f) ? engine::Vector3(100.0f) : clearScale);
    if (animator) animator->SetTrigger("isClear");
}

// --- every frame ------------------------------------------------------------------------------

void Robot::Update() {
    if (!InPlayScene()) return;
    // Runs before the approach step, so that a switch to Move cancels the approach within the same
    // frame.
    StateMachine();
    if (isAgent) ApproachStep();
}

// playerInputs->states is the source and the robot's own states its copy, refreshed at the end.
// The early return in Action skips that refresh.
void Robot::StateMachine() {
    if (!playerInputs) return;
    // An action cut short from outside (the notice's close sets Idle) leaves no mark on the next one.
    if (playerInputs->states != States::Action) actionAnimationStarted = false;
    switch (playerInputs->states) {
        case States::Idle:
            if (animator) animator->SetBool("isWalk", false);
            break;
        case States::Move:
            // Steering by hand abandons the approach: both the target and the agent are dropped.
            obstacle = nullptr;
            SetIsAgent(false);
            if (animator) animator->SetBool("isWalk", true);
            break;
        case States::Action: {
            engine::AnimatorStateInfo info =
                animator ? animator->GetCurrentAnimatorStateInfo(0) : engine::AnimatorStateInfo{};
            // Idle has three readings here. With isAction clear and no other state seen yet, the
            // clip is still to come and the frame is skipped. With isAction set, or once another
            // state has been seen, the action ends. Any state but idle marks the clip as started.
            bool idle = animator && info.IsName(idleAnimationName);
            // Back in idle after the clip played: the action is over even if 95 % was stepped past.
            bool playedOut = idle && actionAnimationStarted;
            if (idle && !playerInputs->isAction && !playedOut) return;  // the clip has not started yet
            if (idle) {
                engine::Debug::Log("AutoSetEndAction");
                EndAction();
            } else {
                actionAnimationStarted = true;
            }
            if (animator && animator->GetBool("isWalk")) animator->SetBool("isWalk", false);
            // When EndAction has just run, isTriggerOn is already false, so this call also drops
            // the obstacle.
            StartAction();
            // Applies only to actions that set isEndAction, as PlainAction does. EndAction clears
            // the flag, so it cannot run twice in one frame.
            if (isEndAction && info.normalizedTime >= 0.95f) EndAction();
            break;
        }
        case States::AutoMove:
            if (characterBehaviour) characterBehaviour->DestroyEffect();
            break;
        case States::Transform:
        case States::Exception:
            break;
    }
    states = playerInputs->states;
}

// --- approach ---------------------------------------------------------------------------------

void Robot::SetIsAgent(bool value) {
    // The agent is switched only when the value changes, but a repeated true still goes on to
    // recompute the reach and set the destination again.
    if (value != isAgent) {
        isAgent = value;
        if (navMeshAgent) navMeshAgent->SetEnabled(value);
    }
    if (!value) return;
    SetDistance(obstacleId);
    // A flying robot is moved directly by ApproachStep, so the agent enabled just above goes off
    // again. The reach has been set by then, as both kinds need it.
    if (isFlightRobot) {
        if (navMeshAgent) navMeshAgent->SetEnabled(false);
        return;
    }
    if (!navMeshAgent) {
        GiveUpApproach("the robot has no navigation agent");
        return;
    }
    navMeshAgent->autoBraking = false;
    navMeshAgent->isStopped = false;
    navMeshAgent->updateRotation = true;
    // The agent walks slower than the robot's own speed: a speed of 5 gives 2. Flying uses the
    // full speed.
    navMeshAgent->speed = speed / 2.5f;
    if (!navMeshAgent->SetDestination(obstaclePosition)) GiveUpApproach("no path to the obstacle");
}

// The reach is the obstacle's extra distance plus that of the skill it calls for: an addDistance
// of 1 and a skill distance of 3 give 4. An action id outside 1 to the number of skills adds
// nothing, and without an obstacle the reach is 0.
void Robot::SetDistance(int targetObstacleId) {
    (void)targetObstacleId;  // the target is the obstacle object the mark named
    ObstacleController* target = obstacle ? obstacle->GetComponent<ObstacleController>() : nullptr;
    float add = target ? target->obstacleData.addDistance : 0.0f;
    int actionId = target ? target->obstacleData.actionId : 0;
    float reach = 0;
    if (actionId >= 1 && actionId <= static_cast<int>(characterSkillDatas.size()))
        reach = characterSkillDatas[static_cast<size_t>(actionId - 1)].distance;
    searchDistance = add + reach;
}

void Robot::ApproachStep() {
    engine::Transform* t = transform();
    float dt = engine::Time::deltaTime();
    // Holds the squared distance, which avoids a root, so the reach is squared too: a reach of 4
    // is met at 16 or less.
    targetDistance = engine::Vec3::SqrMagnitude(t->position() - obstaclePosition);
    bool within = targetDistance <= searchDistance * searchDistance;
    if (isFlightRobot) {
        if (robotRigidbody) robotRigidbody->useGravity = false;
        if (!within) {
            // Aims one unit above the obstacle's position, while the distance test uses the
            // position itself. The aim is renewed every frame.
            t->LookAt(obstaclePosition + engine::Vector3(0, 1, 0));
            t->SetPosition(t->position() + t->forward() * speed * dt);
            return;
        }
        StopBody();
        SetIsAgent(false);
    } else {
        if (!navMeshAgent || navMeshAgent->isPathStale()) return;
        if (!within) {
            engine::Vector3 desired = navMeshAgent->desiredVelocity();
            desired.y = 0;
            // Too short a vector gives no usable direction, so the robot keeps its heading.
            // Otherwise it turns by a share of the remaining angle, 10 % in a frame of 0.02
            // seconds.
            if (engine::Vec3::SqrMagnitude(desired) > 1e-6f)
                t->SetRotation(engine::Quat::Slerp(t->rotation(), engine::Quat::LookRotation(desired), 5 * dt));
            if (animator) animator->SetBool("isWalk", true);
            // The path ended short of reach (the obstacle cannot be reached on the mesh).
            if (!navMeshAgent->pathPending() && (!navMeshAgent->hasPath() || navMeshAgent->remainingDistance() < 0.05f))
                GiveUpApproach("the path ends out of reach of the obstacle");
            return;
        }
        // Stopped while the agent is still enabled, because SetIsAgent(false) turns it off.
        navMeshAgent->isStopped = true;
        SetIsAgent(false);
    }
    // Arrived: face the obstacle at our own height, then the close-up and the action.
    engine::Vector3 look = obstaclePosition - t->position();
    // Dropping the height keeps the robot upright when the obstacle lies higher or lower.
    look.y = 0;
    if (engine::Vec3::SqrMagnitude(look) > 1e-6f) t->SetRotation(engine::Quat::LookRotation(look));
    // isAgent is false by now, so ApproachStep does not run again and the action is requested once
    // per approach.
    PlayAction(obstacleId);
}

void Robot::GiveUpApproach(const std::string& reason) {
    engine::Debug::Log("Robot: approach to obstacle " + std::to_string(obstacleId) + " given up: " + reason);
    SetIsAgent(false);
    obstacle = nullptr;
    // A robot that flies without a hover height flew only for this approach and becomes a ground
    // robot again, just as in EndAction.
    isFlightRobot = flyHeight != 0 && isFlightRobot;
    if (robotRigidbody && flyHeight == 0) robotRigidbody->useGravity = true;
    if (animator) animator->SetBool("isWalk", false);
    // Only an approach state is reset, so a state set meanwhile, such as Move, is kept.
    if (playerInputs && playerInputs->states == States::AutoMove) {
        playerInputs->states = States::Idle;
        playerInputs->ActionNum = 0;
    }
}

// --- close-up and act -------------------------------------------------------------------------

void Robot::PlayAction(int targetObstacleId) {
    // A newer request replaces the running one, so two close-ups never overlap.
    if (playActionRoutine) StopCoroutine(playActionRoutine);
    playActionRoutine = StartCoroutine(IPlayAction(targetObstacleId));
}

// Leads from arrival to the action: fade out, switch to the close-up behind the covered screen,
// hand the skill's key to the inputs, then enter Action. The waits between the steps give the
// fade, the camera and the key processing time to act.
engine::Coroutine Robot::IPlayAction(int targetObstacleId) {
    engine::Ref<engine::Animator> fade;
    if (PlayModeManager* manager = PlayModeManager::Instance.get()) fade = manager->CutSceneFadeOutAnimator;
    if (fade) fade->SetTrigger("isFadeOut");
    co_await engine::NextFrame{};

    if (playCameraController* cameras = playCameraController::Instance.get()) cameras->MovePad(true);
    float fadeStart = engine::Time::time();
    // Halfway through the fade counts as covered. A missing or disabled animator ends the wait at
    // once.
    engine::WaitUntil covered([fade, fadeStart] {
        if (!fade || !fade->isActiveAndEnabled()) return true;
        return fade->GetCurrentAnimatorStateInfo(0).normalizedTime >= 0.5f ||
               engine::Time::time() - fadeStart >= kFadeCoverTimeout;
    });
    co_await covered;

    if (playCameraController* cameras = playCameraController::Instance.get())
        cameras->SetCloseUpCamera(targetObstacleId, obstacle.get(), gameObject());
    if (!isFlightRobot && animator) animator->Rebind();
    co_await engine::WaitForSeconds(1.0f);

    // Set before the check below so that EndAction also resets the cameras when the action number
    // is refused. It also makes StartAction keep the obstacle.
    isTriggerOn = true;
    // Missing inputs give 0, which fails the range check and leaves through the error branch.
    int actionNum = playerInputs ? playerInputs->ActionNum : 0;
    if (actionNum < 1 || actionNum > static_cast<int>(characterSkillDatas.size())) {
        engine::Debug::LogError("Robot: \"" + gameObject()->name + "\" has no skill for action " +
                                std::to_string(actionNum));
        EndAction();
        co_return;
    }
    // The key goes in ahead of the Action state, and the wait that follows leaves at least a frame
    // for it to be processed.
    playerInputs->key = characterSkillDatas[static_cast<size_t>(actionNum - 1)].actionKey;
    if (isFlightRobot && flyHeight == 0) {
        co_await engine::WaitForSeconds(0.2f);
    } else {
        co_await engine::NextFrame{};
    }

    // Starts the five-second limit together with the action; EndAction cancels it if the action
    // finishes sooner.
    CheckCutScene(obstacle.get());
    playerInputs->isAction = true;
    playerInputs->states = States::Action;
    if (MarkController* marks = MarkController::Instance.get()) marks->RemoveMark();
}

// Runs on each frame of Action that gets past the idle check. An action that did not come from an
// approach has no target, so a leftover obstacle is dropped.
void Robot::StartAction() {
    if (!isTriggerOn) obstacle = nullptr;
    int layer = engine::LayerMask::NameToLayer(isNoneTrigger ? "Default" : "Player");
    if (layer >= 0) gameObject()->layer = layer;
}

// The effect needs the clip's length, which is known only once the animator has taken up the
// trigger, hence the callback. State and action number are checked again then, since the action
// may have ended in between.
void Robot::EventShowEffect() {
    engine::Ref<Robot> self = this;
    StartCoroutine(CheckActionTime([self](float length) {
        if (!self || !self->playerInputs || self->playerInputs->states == States::Idle) return;
        int actionNum = self->playerInputs->ActionNum;
        if (!self->characterBehaviour || actionNum < 1 || actionNum > static_cast<int>(self->characterSkillDatas.size()))
            return;
        self->characterBehaviour->ShowSkillEffect(self->characterSkillDatas[static_cast<size_t>(actionNum - 1)],
                                                  self->obstacle.get(), length);
    }));
}

// Waits for the end of the frame, when a trigger set earlier in it has had its animator update,
// and reports 0 when no clip is playing.
engine::Coroutine Robot::CheckActionTime(std::function<void(float)> callback) {
    co_await engine::WaitForEndOfFrame{};
    float length = 0;
    if (animator) {
        std::vector<engine::AnimatorClipInfo> clips = animator->GetCurrentAnimatorClipInfo(0);
        if (!clips.empty() && clips.front().clip) length = clips.front().clip->length;
    }
    if (callback) callback(length);
}

// The common way out of an action, reached from the state machine, a refused action number and the
// time limit. It brings body, flags, triggers, inputs and cameras back to rest.
void Robot::EndAction() {
    if (isFlightRobot) {
        if (flyHeight != 0) {
            if (reSetHeightRoutine) StopCoroutine(reSetHeightRoutine);
            reSetHeightRoutine = StartCoroutine(IReSetHeight());
        } else {
            // Flight without a hover height ends here: gravity returns, pitch and roll are
            // removed, and the robot counts as a ground robot from now on.
            if (robotRigidbody) robotRigidbody->useGravity = true;
            transform()->SetEulerAngles(engine::Vector3(0, Heading(transform()), 0));
            isFlightRobot = false;
        }
    }
    // Left running, the time limit could end a later action that began within its five seconds.
    if (checkCutSceneRoutine) StopCoroutine(checkCutSceneRoutine);
    checkCutSceneRoutine = {};
    isEndAction = false;
    actionAnimationStarted = false;
    if (playerInputs) playerInputs->isAction = false;
    ReSetAnimatorTriggers();
    if (playerInputs) {
        playerInputs->states = States::Idle;
        playerInputs->ActionNum = 0;
    }
    // The cameras are reset only if a close-up was started, so the flag must be read before it is
    // cleared below.
    if (isTriggerOn)
        if (playCameraController* cameras = playCameraController::Instance.get()) cameras->Reset();
    isTriggerOn = false;
    StopBody();
    // A popup skips the clear check once; the flag is used up so that the next action checks
    // again.
    if (!isPopup) {
        if (PlayModeManager* manager = PlayModeManager::Instance.get()) manager->WaitCheckClear();
    } else {
        isPopup = false;
    }
}

void Robot::CheckCutScene(engine::GameObject* target) {
    if (checkCutSceneRoutine) StopCoroutine(checkCutSceneRoutine);
    checkCutSceneRoutine = StartCoroutine(ICheckCutScene(target));
}

engine::Coroutine Robot::ICheckCutScene(engine::Ref<engine::GameObject> target) {
    // Looked up before the wait. A target that is missing, without a controller or destroyed
    // meanwhile counts as not arrived, so the action ends.
    engine::Ref<ObstacleController> controller = target ? target->GetComponent<ObstacleController>() : nullptr;
    co_await engine::WaitForSeconds(5.0f);
    if (!controller || !controller->isArrived) {
        // The handle is emptied first; otherwise EndAction would stop the very coroutine that is
        // calling it.
        checkCutSceneRoutine = {};
        EndAction();
    }
}

// Touches triggers only, so bools such as isWalk keep their values.
void Robot::ReSetAnimatorTriggers() {
    if (!animator) return;
    for (const engine::AnimatorControllerParameter& p : animator->parameters())
        if (p.type == engine::AnimatorControllerParameterType::Trigger) animator->ResetTrigger(p.nameHash);
}

// --- hovering ---------------------------------------------------------------------------------

engine::Coroutine Robot::IReSetHeight() {
    while (true) {
        engine::Transform* t = transform();
        float y = t->position().y;
        float pitch = t->eulerAngles().x;
        // Done within a quarter unit of the height and exactly level: for a height of 3, between
        // 2.75 and 3.25. The exact zero can be reached because the rotation snaps to level below.
        if (y > flyHeight - 0.25f && y < flyHeight + 0.25f && pitch == 0.0f) break;
        // The approach moves the robot itself, so hovering gives way to it.
        if (playerInputs && playerInputs->states == States::AutoMove) break;
        float d = engine::Time::deltaTime();
        bool changeMode = PlayModeManager::Instance && PlayModeManager::Instance->isChangeMode;
        // Climbing also drifts forward in the stage's entry mode but goes straight up in the
        // changed mode, while sinking drifts forward in both. At exactly the right height only the
        // rotation is still corrected.
        if (!changeMode && y < flyHeight) {
            t->Translate(engine::Vector3(0, 2 * d, 2 * d));
        } else if (changeMode && y < flyHeight) {
            t->Translate(engine::Vector3(0, 2 * d, 0));
        } else if (y > flyHeight) {
            t->Translate(engine::Vector3(0, -2 * d, 2 * d));
        }
        engine::Quaternion level = engine::Quat::Euler(0, Heading(t), 0);
        // Closes most of the tilt quickly: a frame of 0.01 seconds takes 45 % of what is left.
        engine::Quaternion next = engine::Quat::Slerp(t->rotation(), level, 45 * d);
        // Close enough reads as level: the slerp would otherwise only ever approach it.
        if (engine::Quat::Angle(next, level) < 0.05f) next = level;
        t->SetRotation(next);
        co_await engine::WaitForSeconds(0.01f);
    }
    // An empty handle tells Init and EndAction that there is nothing to stop.
    reSetHeightRoutine = {};
}

// --- variants' helpers ------------------------------------------------------------------------

void Robot::HandlerFireSkillChanged(FireProjectileEffect*) {}
void Robot::SettingInit(float) {}

void Robot::PlainAction(int triggerHash) {
    // Lets StateMachine end the action at 95 % of the clip, so the caller needs no ending of its
    // own.
    isEndAction = true;
    if (animator) animator->SetTrigger(triggerHash);
    EventShowEffect();
}

float Robot::NormalizedTime() const {
    return animator ? animator->GetCurrentAnimatorStateInfo(0).normalizedTime : 0.0f;
}

bool Robot::InAnimatorState(const char* stateName) const {
    return animator && animator->GetCurrentAnimatorStateInfo(0).IsName(stateName);
}

// The condition holds its own animator reference instead of the robot, and a missing animator ends
// the wait at once.
engine::WaitUntil Robot::UntilNormalizedTime(float at) const {
    engine::Ref<engine::Animator> held = animator;
    return engine::WaitUntil([held, at] { return !held || held->GetCurrentAnimatorStateInfo(0).normalizedTime >= at; });
}

// Meant for one call per frame: a speed of 4 over 0.02 seconds moves 0.08 units.
void Robot::ForwardStep(float accelSpeed) {
    engine::Transform* t = transform();
    t->SetPosition(t->position() + t->forward() * accelSpeed * engine::Time::deltaTime());
}

void Robot::StopBody() {
    if (robotRigidbody && !robotRigidbody->isKinematic) robotRigidbody->SetVelocity(engine::Vector3(0.0f));
}

// Turns the short way round and returns true while there was more than a degree to go. From 350
// toward 10 the difference is 20, so a fraction of 0.5 sets 360, not 180.
bool Robot::TurnToward(float targetHeading, float fraction) {
    engine::Transform* t = transform();
    float heading = Heading(t);
    float delta = engine::Mathf::DeltaAngle(heading, targetHeading);
    if (std::fabs(delta) <= 1.0f) return false;
    t->SetEulerAngles(engine::Vector3(t->eulerAngles().x, heading + delta * engine::Mathf::Clamp01(fraction),
                                      t->eulerAngles().z));
    return true;
}

// Keeps the texture the eyes start with, so that RestoreEyes can put it back after a change.
void Robot::TakeEyes(engine::Renderer* eyeRenderer, std::shared_ptr<engine::Material>& eyeMaterial,
                     std::shared_ptr<engine::Texture>& normalEye) {
    if (!eyeRenderer) return;
    eyeMaterial = eyeRenderer->material();
    if (eyeMaterial) normalEye = eyeMaterial->GetTexture("_MainTex");
}

void Robot::SetEyes(const std::shared_ptr<engine::Material>& eyeMaterial,
                    const std::shared_ptr<engine::Texture>& texture) {
    // A missing texture leaves the present eyes in place instead of blanking them.
    if (eyeMaterial && texture) eyeMaterial->SetTexture("_MainTex", texture);
}

void Robot::RestoreEyes(const std::shared_ptr<engine::Material>& eyeMaterial,
                        const std::shared_ptr<engine::Texture>& normalEye) {
    // Writes only when the texture differs, so repeated calls cost no more than a comparison.
    if (eyeMaterial && eyeMaterial->GetTexture("_MainTex") != normalEye) eyeMaterial->SetTexture("_MainTex", normalEye);
}

engine::Coroutine Robot::IEyeChange(float at, std::shared_ptr<engine::Material> eyeMaterial,
                                    std::shared_ptr<engine::Texture> texture) {
    // One frame passes first, because a trigger the caller has just set does not show in the
    // animator's state yet and the old clip's time could end the wait early.
    co_await engine::NextFrame{};
    engine::WaitUntil reached = UntilNormalizedTime(at);
    co_await reached;
    SetEyes(eyeMaterial, texture);
}
