// The finish animation group's trigger.
#include "game/assembly/PublicAni.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

// Plays the finish animation of a group of children, using the animators that Start cached by
// child position.
void PublicAni::Methods(engine::MethodTable& t) {
    t.Add("SetTrigger", &PublicAni::SetTrigger);
}

void PublicAni::Start() {
    childAni.clear();
    engine::Transform* self = transform();
    // A child without an animator still gets an entry, so index i means the same child in both
    // lists.
    for (int i = 0; i < self->childCount(); ++i)
        childAni.emplace_back(self->GetChild(i)->GetComponent<engine::Animator>());
}

void PublicAni::SetTrigger() {
    engine::Transform* self = transform();
    for (size_t i = 1; i < childAni.size(); ++i) {
        // Children may have been removed since Start, so the cached size alone does not prove that
        // child i exists.
        if (static_cast<int>(i) < self->childCount())
            self->GetChild(static_cast<int>(i))->gameObject()->SetActive(true);
        if (engine::Animator* animator = childAni[i].get()) animator->SetTrigger("IsFinish");
    }
}
