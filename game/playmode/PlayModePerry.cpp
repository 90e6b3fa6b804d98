// PlayModePerry: the doctor dino's speeds, its five actions, the charm wink and its projectiles.
#include "game/playmode/PlayModePerry.h"

#include "game/world/FireProjectileEffect.h"

// Sets fixed movement and launch values, ties the five input actions to animator hashes, and aims
// a projectile by the number of the action that fired it. SettingInit ignores its argument. Four
// actions go through PlainAction, while the charm runs as a coroutine that swaps eye textures at
// set points of its animation. The charm ends on the shy texture, so it relies on EndAction to
// bring the normal eye back.
void PlayModePerry::SettingInit(float) {
    TakeEyes(eyeMeshRenderer.get(), eyeMaterial, normalEye);
    fireForce = 12;
    if (playerInputMovement) playerInputMovement->moveSpeed = 20;
    speed = 10;
}

void PlayModePerry::InputAction1() { PlainAction(hashFirePill); }
void PlayModePerry::InputAction2() { PlainAction(hashLookAround); }
void PlayModePerry::InputAction3() { PlainAction(hashKick); }
void PlayModePerry::InputAction4() { StartCoroutine(ICharm()); }
void PlayModePerry::InputAction5() { PlainAction(hashFireBandage); }

void PlayModePerry::EndAction() {
    Robot::EndAction();
    RestoreEyes(eyeMaterial, normalEye);
}

engine::Coroutine PlayModePerry::ICharm() {
    if (animator) animator->SetTrigger(hashCharm);
    EventShowEffect();
    co_await engine::NextFrame{};
    isEndAction = true;
    engine::WaitUntil wink = UntilNormalizedTime(0.18f);
    co_await wink;
    SetEyes(eyeMaterial, eyeWinkTexture);
    // A scale of -1 in x mirrors the wink. It returns to 1 at 0.29, so the second wink at 0.39
    // shows unmirrored.
    if (eyeMaterial) eyeMaterial->SetTextureScale(mainTex, engine::Vector2(-1, 1));
    engine::WaitUntil open = UntilNormalizedTime(0.29f);
    co_await open;
    SetEyes(eyeMaterial, normalEye);
    if (eyeMaterial) eyeMaterial->SetTextureScale(mainTex, engine::Vector2(1, 1));
    engine::WaitUntil winkAgain = UntilNormalizedTime(0.39f);
    co_await winkAgain;
    SetEyes(eyeMaterial, eyeWinkTexture);
    engine::WaitUntil shy = UntilNormalizedTime(0.55f);
    co_await shy;
    SetEyes(eyeMaterial, eyeShyTexture);
}

void PlayModePerry::HandlerFireSkillChanged(FireProjectileEffect* fireProjectile) {
    if (!fireProjectile) return;
    if (isPopup) isNoneTrigger = false;
    // A projectile fired while not aiming cannot hurt.
    fireProjectile->CheckTrigger(isTriggerOn);
    engine::Transform* t = fireProjectile->transform();
    int actionNum = playerInputs ? playerInputs->ActionNum : 0;
    if (actionNum == 1) {
        t->SetEulerAngles(t->eulerAngles() + engine::Vector3(-10, -5, 0));
        fireProjectile->Fire(t->forward() * fireForce, engine::ForceMode::VelocityChange);
    } else if (actionNum == 5) {
        // Pitching a level projectile by 75 degrees swings its up axis to 15 degrees above the
        // horizontal, so it is launched along up, not forward.
        t->SetEulerAngles(t->eulerAngles() + engine::Vector3(75, 5, 0));
        fireProjectile->Fire(t->up() * fireForce, engine::ForceMode::VelocityChange);
    }
}
