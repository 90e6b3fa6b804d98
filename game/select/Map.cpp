// The older stage description.
#include "game/select/Map.h"

#include "engine/core/Transform.h"

// Collects the direct children of each step's parent object into that step's piece list and
// switches them off, leaving the parent itself unchanged.
void Map::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, navMeshData);
    MARVASK_FIELD(v, steps);
    MARVASK_FIELD(v, cloneLOD);
    MARVASK_FIELD(v, mapNumber);
}

void Map::Init() {
    // The list is replaced, not extended, so a second Init adds no duplicates. A step without a
    // parent gets an empty list.
    for (Step& step : steps) step.piece = GetChildren(step.parentObject.get());
}

std::vector<engine::Ref<engine::GameObject>> Map::GetChildren(engine::GameObject* parent) {
    std::vector<engine::Ref<engine::GameObject>> children;
    if (!parent) return children;
    engine::Transform* t = parent->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        engine::GameObject* child = t->GetChild(i)->gameObject();
        child->SetActive(false);
        children.emplace_back(child);
    }
    return children;
}
