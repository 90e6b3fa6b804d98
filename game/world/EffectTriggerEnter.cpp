// EffectTriggerEnter: damage to trees.
#include "game/world/EffectTriggerEnter.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/world/BreakableObject.h"
#include "game/world/Tree.h"

// Adds damage to a touched tree; past the limit the tree is cleared, switched off and handed to
// its parent row for regrowth.
void EffectTriggerEnter::OnTriggerEnter(engine::Collider* other) {
    engine::GameObject* hit = other ? other->gameObject() : nullptr;
    if (!hit || !hit->CompareTag("Tree")) return;
    Tree* tree = hit->GetComponent<Tree>();
    if (!tree) return;
    tree->count += damage;
    // Exactly ten still stands: from zero, with damage 1, the eleventh touch fells it.
    if (tree->count <= 10) return;
    tree->count = 0;
    hit->SetActive(false);
    engine::Transform* parent = hit->transform()->parent();
    if (auto* row = parent ? parent->gameObject()->GetComponent<BreakableObject>() : nullptr) row->Treelive(tree->number);
}
