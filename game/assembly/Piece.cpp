// The animated piece view.
#include "game/assembly/Piece.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/data/SLManager.h"

// Drives the animated view of one piece. Start gathers the animator and the Mats of the children,
// and the trigger, opacity and colour calls act on what it gathered, so before Start they do
// nothing. AniFinish works on the transform alone, through a coroutine.
void Piece::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, idx);
}

void Piece::Methods(engine::MethodTable& t) {
    t.Add("Init", &Piece::Init);
    t.Add("SetTrigger", &Piece::SetTrigger);
    t.Add("SetFinish", &Piece::SetFinish);
    t.Add("SetOpacity", &Piece::SetOpacity);
    t.Add("SetColor", &Piece::SetColor);
    t.Add("OrignalColor", &Piece::OrignalColor);
    t.Add("AniFinish", &Piece::AniFinish);
}

void Piece::Start() {
    animator = GetComponent<engine::Animator>();
    // Emptied first so that a second Start would not list a mesh twice.
    mats.clear();
    for (Mats* m : GetComponentsInChildren<Mats>(true)) mats.emplace_back(m);
}

void Piece::Init(int i) {
    SLManager* sl = SLManager::Instance.get();
    // An index outside the list, or no SLManager yet, leaves the former idx in place.
    if (!sl || i < 0 || i >= static_cast<int>(sl->pieceData.size())) return;
    idx = sl->pieceData[static_cast<size_t>(i)].idx;
}

void Piece::SetTrigger() {
    if (animator) animator->SetTrigger("IsPut");
}

void Piece::SetFinish() {
    if (animator) animator->SetTrigger("IsFinish");
}

void Piece::SetOpacity(float opacity) {
    for (auto& m : mats)
        if (m) m->SetOpacity(opacity);
}

void Piece::SetColor() {
    for (auto& m : mats)
        if (m) m->ChangeColor();
}

void Piece::OrignalColor() {
    for (auto& m : mats)
        if (m) m->OriginalColor();
}

void Piece::AniFinish() {
    StartCoroutine(IAniFinish());
}

engine::Coroutine Piece::IAniFinish() {
    transform()->SetLocalScale(engine::Vector3(1.1f));
    float t = 0.0f;
    while (t < 0.5f) {
        t += 2.0f * engine::Time::deltaTime();
        engine::Vector3 scale = transform()->localScale();
        // Each frame covers the fraction t of the distance still left to 1. With frames of 0.1 s,
        // t is 0.2, 0.4, 0.6 and the scale goes 1.1, 1.08, 1.048, 1.019, after which the loop
        // ends.
        transform()->SetLocalScale(scale + (engine::Vector3(1.0f) - scale) * std::min(t, 1.0f));
        co_await engine::NextFrame{};
    }
    co_await engine::WaitForSeconds(0.5f);
}
