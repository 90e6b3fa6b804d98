// ObstacleDestruction: stages an obstacle's reaction once it is decided: cracks and shed pieces of
// a building, the burst, burning and charring, a fire going out, a patient healed, a seed sprouting.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "game/world/ObstacleType.h"

class EnvironmentMat;
class ObstacleDebris;

class ObstacleDestruction : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Collider>> obstaclePartsCollider;
    bool isHaveSubEffect = false;
    engine::Ref<engine::GameObject> destructionEffect;
    engine::Vector3 effectPos{0.0f};
    float effectScale = 1.0f;
    std::shared_ptr<engine::AudioClip> crackSound;
    std::shared_ptr<engine::AudioClip> explosionSound;
    // The pieces still attached.
    std::vector<engine::Ref<ObstacleDebris>> obstacleDebrises;
    engine::Ref<EnvironmentMat> environmentMat;
    engine::Ref<engine::NavMeshObstacle> navMeshObstacle;
    ObstacleType obstacleType = ObstacleType::normal;

    void Fields(engine::FieldVisitor& v) override;
    // PhysicallyExplosion, for animation events and buttons.
    static void Methods(engine::MethodTable& t);
    // Creation step: the root's own colliders and every piece below it.
    void Awake() override;

    void Init(ObstacleType type, EnvironmentMat* body);
    void CheckCount(int currentCount, int maxDropPiece);
    void CheckObstacleType(ObstacleType type);
    void BurnExplosion(engine::GameObject* fire);
    void PhysicallyExplosion();
    void SetDropCounts(int number);
    void Explosion();
    void ExtinguishFire();
    void CurePatient();
    void GerminatedSeed();
    engine::Coroutine IBurnExplosion(engine::Ref<engine::GameObject> fire);
    engine::Coroutine IPhycallyExplosion();

private:
    // The attached pieces that still exist.
    std::vector<ObstacleDebris*> AttachedPieces() const;
    // The burst (or heal) effect at the root, plus `effectPos`, at scale `effectScale`; it fades by itself.
    void ShowDestructionEffect();
    void SwitchNavigationOff();
};
