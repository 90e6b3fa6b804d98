// Robot: the base of the eight play-mode robots (state, approach, action timing, hovering, showcase
// pose). Holds the robot's settings; its behaviour comes with the play-mode robot subsystem.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/DataRecords.h"
#include "game/playmode/PlayerInputMovement.h"
#include "game/playmode/PlayerInputs.h"
#include "game/playmode/States.h"

class CharacterBehaviour;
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
};
