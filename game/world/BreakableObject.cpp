// BreakableObject: the row's trees, their head start and their regrowth.
#include "game/world/BreakableObject.h"

#include <numeric>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/world/Tree.h"

// Collects the row's children as trees, numbers them by child index and marks some with a first
// point of damage. The index is the link to EffectTriggerEnter, which hands a felled tree's number
// back to Treelive.
void BreakableObject::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, table);
}

void BreakableObject::Start() {
    tree.clear();
    for (int i = 0; i < transform()->childCount(); ++i) {
        engine::GameObject* child = transform()->GetChild(i)->gameObject();
        // Children without a Tree are listed too, so that a tree's number stays equal to its place
        // in the list.
        tree.emplace_back(child);
        if (auto* t = child->GetComponent<Tree>()) t->number = i;
    }
    TableCarParts();
}

void BreakableObject::TableCarParts() {
    if (tree.size() < table.size()) {
        engine::Debug::LogError("BreakableObject: \"" + gameObject()->name + "\" has fewer trees than weights");
        return;
    }
    total += std::accumulate(table.begin(), table.end(), 0);
    randomNumber = engine::Random::Range(0, total);
    for (size_t i = 0; i < table.size(); ++i) {
        // With weights 50, 30, 20 and a draw of 60, the first weight is passed and leaves 10;
        // neither 30 nor 20 is below 10, so the second and third trees both gain one.
        if (table[i] < randomNumber) {
            randomNumber -= table[i];
        } else if (engine::GameObject* g = tree[i].get()) {
            if (auto* t = g->GetComponent<Tree>()) t->count += 1;
        }
    }
}

void BreakableObject::Treelive(int index) { StartCoroutine(ITreelive(index)); }

engine::Coroutine BreakableObject::ITreelive(int index) {
    co_await engine::WaitForSeconds(5.0f);
    if (index >= 0 && static_cast<size_t>(index) < tree.size())
        if (engine::GameObject* g = tree[static_cast<size_t>(index)].get()) g->SetActive(true);
}
