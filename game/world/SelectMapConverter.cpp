// The stage of a showcase.
#include "game/world/SelectMapConverter.h"

#include "engine/core/GameObject.h"

// Dresses a stage for display: Init stores the theme, places the stage from its position row,
// hides the listed objects and finally turns off shadow casting. PlaceOnShowcase is a free
// function, so other code can apply the same placement.
void SelectMapConverter::Fields(engine::FieldVisitor& v) {
    GamePoolItem<MapObject>::Fields(v);
    MARVASK_FIELD(v, baseMeshRenderer);
    MARVASK_FIELD(v, unadbleObjects);
    MARVASK_FIELD(v, onGroundObjects);
}

void PlaceOnShowcase(engine::Transform* transform, const SelectScenePositionData& pos) {
    transform->SetLocalScale(engine::Vector3(pos.size));
    transform->SetLocalPosition({pos.x, pos.y, pos.z});
    transform->SetLocalRotation(engine::Quat::Euler({pos.rotationX, pos.rotationY, pos.rotationZ}));
}

void SelectMapConverter::Init(ThemeData theme, SelectScenePositionData pos) {
    themeData = std::move(theme);
    PlaceOnShowcase(transform(), pos);
    for (const auto& object : unadbleObjects)
        if (object) object->SetActive(false);
    ShadowOff();
}

// Covers inactive renderers too, so a part activated later casts no shadow either.
void SelectMapConverter::ShadowOff() {
    for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>(true))
        r->shadowCastingMode = engine::ShadowCastingMode::Off;
}
