// PlantGrowUpBehaviour: the plant's rise and wave.
#include "game/world/PlantGrowUpBehaviour.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace {
// Raises a hidden plant out of the ground and then sets its animator waving. Awake finds the
// plant, GrowUp shows it and records its starting height, and IGrowUp lifts it frame by frame from
// there.
std::string Number(float v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    // "2.000000" has become "2." here and ends as "2"; "2.500000" is already "2.5".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

void PlantGrowUpBehaviour::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, animator);
    MARVASK_FIELD(v, growUpHeight);
    MARVASK_FIELD(v, growUpSpeed);
    MARVASK_FIELD(v, isHide);
}

void PlantGrowUpBehaviour::Awake() {
    baseObject = transform()->childCount() > 0 ? transform()->GetChild(0)->gameObject() : nullptr;
    if (engine::GameObject* plant = baseObject.get()) plant->SetActive(!isHide);
}

void PlantGrowUpBehaviour::GrowUp() {
    engine::GameObject* plant = baseObject.get();
    if (!plant) return;
    plant->SetActive(true);
    preHeight = plant->transform()->position().y;
    StartCoroutine(IGrowUp());
}

engine::Coroutine PlantGrowUpBehaviour::IGrowUp() {
    engine::Debug::Log("preHeight : " + Number(preHeight) + ", final Height is : " + Number(preHeight + growUpHeight));
    // The plant is looked up again each frame, so the rise ends if it is destroyed.
    while (engine::GameObject* plant = baseObject.get()) {
        engine::Transform* t = plant->transform();
        // The test is strict, so the plant stops up to about one step above the goal: roughly 41
        // frames for 2.0 at 0.05. `growUpSpeed` must be positive for the loop to end.
        if (t->position().y > preHeight + growUpHeight) break;
        t->SetPosition(t->position() + engine::Vector3(0.0f, growUpSpeed, 0.0f));
        co_await engine::NextFrame{};
    }
    if (engine::Animator* a = animator.get()) a->SetBool("isWave", true);
}
