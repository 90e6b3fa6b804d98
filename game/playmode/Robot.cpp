// Robot: state machine, approach, close-up and action timing, hovering and the showcase pose.
#include "game/playmode/Robot.h"

void Robot::Awake() {}
void Robot::OnEnable() {}
void Robot::OnDisable() {}
void Robot::Update() {}
void Robot::Init(int) {}
void Robot::ClearInit() {}
void Robot::StateMachine() {}
void Robot::SetDistance(int) {}
void Robot::PlayAction(int) {}
engine::Coroutine Robot::IPlayAction(int) { co_return; }
void Robot::StartAction() {}
void Robot::CheckCutScene(engine::GameObject*) {}
engine::Coroutine Robot::ICheckCutScene(engine::Ref<engine::GameObject>) { co_return; }
void Robot::EventShowEffect() {}
void Robot::ReSetAnimatorTriggers() {}
engine::Coroutine Robot::IReSetHeight() { co_return; }
void Robot::HandlerFireSkillChanged(FireProjectileEffect*) {}
void Robot::SettingInit(float) {}
void Robot::SetIsAgent(bool value) { isAgent = value; }
void Robot::EndAction() {}
