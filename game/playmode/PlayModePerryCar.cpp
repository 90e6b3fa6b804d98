// PlayModePerryCar: the ambulance's speeds, its five actions and its fire pill.
#include "game/playmode/PlayModePerryCar.h"

#include "game/world/FireProjectileEffect.h"

// Sets the ambulance's fixed speeds, ignoring the argument, and passes its five actions to
// PlainAction. The projectile handler works in two stages: it first settles whether the shot can
// hurt, then launches it only for action 4. The launch uses the force stored by SettingInit.
void PlayModePerryCar::SettingInit(float) {
    fireForce = 20;
    if (playerInputMovement) playerInputMovement->moveSpeed = 35;
    speed = 20;
}

void PlayModePerryCar::InputAction1() { PlainAction(hashJump); }
void PlayModePerryCar::InputAction2() { PlainAction(hashFireBandage); }
void PlayModePerryCar::InputAction3() { PlainAction(hashLookAround); }
void PlayModePerryCar::InputAction4() { PlainAction(hashFirePill); }
void PlayModePerryCar::InputAction5() { PlainAction(hashCheck); }

void PlayModePerryCar::HandlerFireSkillChanged(FireProjectileEffect* fireProjectile) {
    if (!fireProjectile) return;
    if (isPopup) isNoneTrigger = false;
    if (!isTriggerOn && fireProjectile->effectItem) fireProjectile->effectItem->effectType = EffectType::notForAttack;
    // The attack type is already settled above, so shots of other actions keep that change but are
    // not launched here.
    if (!playerInputs || playerInputs->ActionNum != 4) return;
    engine::Transform* t = fireProjectile->transform();
    t->SetEulerAngles(t->eulerAngles() + engine::Vector3(-10, -5, 0));
    if (fireProjectile->rigid) fireProjectile->rigid->AddForce(t->forward() * fireForce, engine::ForceMode::VelocityChange);
}
