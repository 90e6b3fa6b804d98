// Robot: the base of the eight play-mode robots: the state machine over the input record's state,
// the approach to a marked obstacle (walking on the navigation mesh or flying), the close-up and
// the timing of an action, hovering, and the showcase pose.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/data/DataRecords.h"
#include "game/playmode/PlayerInputMovement.h"
#include "game/playmode/PlayerInputs.h"
#include "game/playmode/States.h"

class CharacterBehaviour;
class FireProjectileEffect;
class MovementSFX;

class Robot : public engine::Behaviour {
public:
    // One orbit ring of the play camera, top ring first.
    struct CameraDistance {
        std::string position;
        float height = 0;
        float radius = 0;
        void Fields(engine::FieldVisitor& v) {
            MARVASK_FIELD(v, position);
            MARVASK_FIELD(v, height);
            MARVASK_FIELD(v, radius);
        }
    };

    States states = States::Idle;
    engine::Ref<PlayerInputMovement> playerInputMovement;
    engine::Ref<PlayerInputs> playerInputs;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Rigidbody> robotRigidbody;
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    engine::Ref<engine::GameObject> obstacle;
    float speed = 0;
    float flyHeight = 0;
    std::vector<CameraDistance> cameraDistances;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<MovementSFX> movementSFX;
    engine::Vector3 clearPosition{0.0f};
    engine::Vector3 clearRotation{0.0f};
    engine::Vector3 clearScale{0.0f};
    std::vector<CharacterSkillData> characterSkillDatas;
    engine::Ref<CharacterBehaviour> characterBehaviour;
    engine::Vector3 obstaclePosition{0.0f};
    std::string idleAnimationName;
    float targetDistance = 0;
    float searchDistance = 0;
    int obstacleId = 0;
    bool isPopup = false;
    bool isEndAction = false;
    bool isAgent = false;
    bool isTriggerOn = false;
    bool isFlightRobot = false;
    bool isNoneTrigger = false;

    void Fields(engine::FieldVisitor& v) override;
    // Operations animation events may call by name.
    static void Methods(engine::MethodTable& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Prepares a newly created robot object; `characterId` is Statics.CharacterId.
    void Init(int characterId);
    // The showcase pose (celebrations, the finished assembly).
    void ClearInit();
    void StateMachine();
    void SetDistance(int targetObstacleId);
    // Starts the close-up-and-act routine, cancelling one still running.
    void PlayAction(int targetObstacleId);
    engine::Coroutine IPlayAction(int targetObstacleId);
    void StartAction();
    void CheckCutScene(engine::GameObject* target);
    engine::Coroutine ICheckCutScene(engine::Ref<engine::GameObject> target);
    // Shows the current skill's effects for the length of the action's clip.
    void EventShowEffect();
    void ReSetAnimatorTriggers();
    engine::Coroutine IReSetHeight();

    // A projectile effect of this robot's skill was just created.
    virtual void HandlerFireSkillChanged(FireProjectileEffect* fireProjectile);
    // Speeds and the variant's own set-up.
    virtual void SettingInit(float speedValue);
    // A hook for the walk clips' footstep events; robots make no sound of their own here.
    virtual void MovementSfxEvent() {}

    // Calls back, at the end of the frame, with the length in seconds of the clip now playing on the
    // animator's first layer.
    engine::Coroutine CheckActionTime(std::function<void(float)> callback);

    bool IsAgent() const { return isAgent; }
    // The hover routine is still bringing the robot to its height.
    bool IsReSettingHeight() const { return reSetHeightRoutine.IsRunning(); }
    // Starts (true) or ends (false) the approach to `obstaclePosition`.
    void SetIsAgent(bool value);
    const std::string& IdleAniamtionName() const { return idleAnimationName; }
    const std::vector<CharacterSkillData>& CharacterSkillDatas() const { return characterSkillDatas; }
    CharacterBehaviour* GetCharacterBehaviour() const { return characterBehaviour.get(); }

    // Ends the current action (public so that the popup demonstration and tests can close it).
    virtual void EndAction();

protected:
    // One step of the approach to `obstaclePosition` (every frame while approaching).
    void ApproachStep();
    // The approach ends without acting: nothing to reach, or no way to it.
    void GiveUpApproach(const std::string& reason);
    // The usual action: ends at 95 % of its clip, plays the trigger, shows the skill's effects.
    void PlainAction(int triggerHash);
    // Normalized time of the state on the animator's first layer (0 without an animator).
    float NormalizedTime() const;
    bool InAnimatorState(const char* stateName) const;
    // Waits until the animator's first layer reaches normalized time `at`.
    engine::WaitUntil UntilNormalizedTime(float at) const;
    // Moves the body forward by `accelSpeed` × frame time (the charges).
    void ForwardStep(float accelSpeed);
    void StopBody();
    // Turns the heading toward `targetHeading` by `fraction` of the shortest angle between them;
    // false once it is within 1 degree.
    bool TurnToward(float targetHeading, float fraction);

    // Eye expressions: the eye renderer's own material and its neutral texture.
    static void TakeEyes(engine::Renderer* eyeRenderer, std::shared_ptr<engine::Material>& eyeMaterial,
                         std::shared_ptr<engine::Texture>& normalEye);
    static void SetEyes(const std::shared_ptr<engine::Material>& eyeMaterial,
                        const std::shared_ptr<engine::Texture>& texture);
    // Puts the neutral eyes back when another texture is showing.
    static void RestoreEyes(const std::shared_ptr<engine::Material>& eyeMaterial,
                            const std::shared_ptr<engine::Texture>& normalEye);
    // Waits one frame, then until normalized time `at`, then shows `texture`.
    engine::Coroutine IEyeChange(float at, std::shared_ptr<engine::Material> eyeMaterial,
                                 std::shared_ptr<engine::Texture> texture);

private:
    engine::Routine playActionRoutine;
    engine::Routine checkCutSceneRoutine;
    engine::Routine reSetHeightRoutine;
    // The action's animation has left the idle clip since the action began.
    bool actionAnimationStarted = false;
};
