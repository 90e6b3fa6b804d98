// PlaymodeActionBtnBehaviour: the text transform button and its sequence.
#include "game/playmode/PlaymodeActionBtnBehaviour.h"

#include "engine/core/Document.h"
#include "engine/core/Time.h"
#include "engine/loc/Localization.h"
#include "engine/ui/Selectable.h"
#include "game/data/Statics.h"
#include "game/playmode/PlayModeManager.h"
#include "game/playmode/Robot.h"
#include "game/world/EffectController.h"

// Swaps the robot for its other mode from a text button. Init stores the robot and its skills and
// creates the buttons, and a click on the transform button runs TransformStart. From there a
// coroutine plays the old robot's change, hides it, flips the shared mode id, has the manager set
// up the stage again and puts the new robot in the old one's place. The robot's own state is the
// lock: a change starts only from Idle, and Transform holds until the sequence ends.
void PlaymodeActionBtnBehaviour::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, robot);
    MARVASK_FIELD(v, characterSkillDatas);
    MARVASK_FIELD(v, actionBtns);
    MARVASK_FIELD(v, partentObject);
    MARVASK_FIELD(v, actionBtn);
    MARVASK_FIELD(v, transformBtn);
    MARVASK_FIELD(v, actionTexts);
}

void PlaymodeActionBtnBehaviour::Methods(engine::MethodTable& t) {
    t.Add("SetTransformBtn", &PlaymodeActionBtnBehaviour::SetTransformBtn);
    t.Add("TransformStart", &PlaymodeActionBtnBehaviour::TransformStart);
}

void PlaymodeActionBtnBehaviour::Init(Robot* target, std::vector<CharacterSkillData> skills) {
    robot = target;
    characterSkillDatas = std::move(skills);
    actionBtns.clear();
    CreateBtn();
}

engine::GameObject* PlaymodeActionBtnBehaviour::MakeButton() {
    if (!actionBtn) return nullptr;
    engine::GameObject* made = engine::Instantiate(actionBtn.get(), partentObject.get());
    made->SetActive(true);
    return made;
}

// One button for the transform plus one per skill, so three skills give four buttons. Without a
// template MakeButton returns null, no skill button is stored and SetTransformBtn leaves early.
void PlaymodeActionBtnBehaviour::CreateBtn() {
    transformBtn = MakeButton();
    for (size_t i = 0; i < characterSkillDatas.size(); ++i)
        if (engine::GameObject* made = MakeButton()) actionBtns.emplace_back(made);
    SetTransformBtn();
}

void PlaymodeActionBtnBehaviour::SetTransformBtn() {
    engine::GameObject* button = transformBtn.get();
    if (!button) return;
    // The label names the mode the click leads to, not the current one: mode 0 shows the car term,
    // mode 1 the dino term. Another mode id leaves the label as it is.
    const char* term = Statics::CharacterModeId == 0 ? kCarModeTerm : Statics::CharacterModeId == 1 ? kDinoModeTerm : nullptr;
    auto texts = button->GetComponentsInChildren<engine::UI::Text>(true);
    if (term && !texts.empty()) {
        if (auto* localized = texts.front()->gameObject()->GetComponent<engine::UI::LocalizedText>())
            localized->SetTerm(term);
        else
            texts.front()->text = engine::Localization::GetTranslation(term);
    }
    if (auto* click = button->GetComponent<engine::UI::Button>()) {
        // Clearing first keeps a single listener however often this runs.
        click->onClick.RemoveAllListeners();
        engine::Ref<PlaymodeActionBtnBehaviour> self = this;
        click->onClick.AddListener([self] {
            if (PlaymodeActionBtnBehaviour* b = self.get()) b->TransformStart();
        });
    }
}

void PlaymodeActionBtnBehaviour::TransformStart() {
    Robot* target = robot.get();
    // Leaving Idle before the coroutine starts makes a second click during the change return here.
    if (!target || target->states != States::Idle) return;
    target->states = States::Transform;
    StopAllCoroutines();
    StartCoroutine(ITransformStart());
}

engine::Coroutine PlaymodeActionBtnBehaviour::ITransformStart() {
    engine::Ref<Robot> old = robot;
    if (!old) co_return;
    // Object, pose and animator are taken before the first wait, because the robot may be gone
    // when the coroutine resumes.
    engine::Ref<engine::GameObject> oldObject = old->gameObject();
    engine::Vector3 position = oldObject->transform()->position();
    engine::Vector3 euler = oldObject->transform()->localEulerAngles();
    engine::Ref<engine::Animator> oldAnimator = old->animator;
    if (oldAnimator) oldAnimator->SetTrigger("isChange");
    float start = engine::Time::time();
    engine::WaitUntil changed([oldAnimator, start] {
        engine::Animator* a = oldAnimator.get();
        // A missing or disabled animator ends the wait at once, and five seconds end it in any
        // case: started at 12.0, it is over by 17.0.
        if (!a || !a->isActiveAndEnabled() || engine::Time::time() - start >= 5.0f) return true;
        return a->GetCurrentAnimatorStateInfo(0).normalizedTime >= 0.9f;
    });
    co_await changed;

    if (oldObject) oldObject->SetActive(false);
    actionTexts.clear();
    if (EffectController* effects = EffectController::Instance.get()) {
        effects->effectPools.clear();
        effects->subeffectPools.clear();
    }
    // The flip comes before the manager's Init so that Init runs under the new mode. The else
    // matters: two separate ifs would turn 0 into 1 and straight back to 0.
    if (Statics::CharacterModeId == 0)
        Statics::CharacterModeId = 1;
    else if (Statics::CharacterModeId == 1)
        Statics::CharacterModeId = 0;
    PlayModeManager* manager = PlayModeManager::Instance.get();
    if (manager) manager->Init();
    engine::Ref<engine::GameObject> next = manager ? manager->character : nullptr;
    // The button goes on driving the robot that replaced the old one.
    robot = next ? next->GetComponent<Robot>() : nullptr;
    engine::Ref<engine::Animator> nextAnimator = robot ? robot->animator : nullptr;
    // The new robot takes over the pose saved before the change, so the swap happens on the spot.
    if (next) {
        next->transform()->SetPosition(position);
        next->transform()->SetLocalEulerAngles(euler);
    }
    if (nextAnimator) nextAnimator->SetTrigger("isSpawn");
    float spawnStart = engine::Time::time();
    engine::WaitUntil spawned([nextAnimator, spawnStart] {
        engine::Animator* a = nextAnimator.get();
        if (!a || !a->isActiveAndEnabled() || engine::Time::time() - spawnStart >= 5.0f) return true;
        return a->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f;
    });
    co_await spawned;
    // Opens the lock for the next click, now on the new robot; without a manager or character
    // there is none and nothing is set.
    if (Robot* current = robot.get()) current->states = States::Idle;
}
