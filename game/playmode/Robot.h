// Robot: the base of the eight play-mode robots: the state machine over the input record's state,
// the approach to a marked obstacle (walking on the navigation mesh or flying), the close-up and
// the timing of an action, hovering, and the showcase pose.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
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
    virtual void MovementSfxEvent() {}

    bool IsAgent() const { return isAgent; }
    // Starts (true) or ends (false) the approach to `obstaclePosition`.
    void SetIsAgent(bool value);
    const std::string& IdleAniamtionName() const { return idleAnimationName; }

protected:
    // Ends the current action.
    virtual void EndAction();
};
