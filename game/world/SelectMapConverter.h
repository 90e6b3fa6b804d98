// The view of one map piece made from a theme's map asset (the item component of MapPool): in the
// hub it stands the theme's stage under a robot's showcase, hides what the hub does not show and
// casts no shadows.
#pragma once

#include <vector>

#include "engine/render/MeshRenderer.h"
#include "game/data/DataRecords.h"
#include "game/foundation/GamePool.h"

class MapObject;

// The showcase placement of a position row: scale `size` on every axis, local position (x, y, z),
// local rotation from the Euler angles in degrees.
void PlaceOnShowcase(engine::Transform* transform, const SelectScenePositionData& pos);

class SelectMapConverter : public Pellix::Util::GamePoolItem<MapObject> {
public:
    engine::Ref<engine::MeshRenderer> baseMeshRenderer;
    // Scenery of the play stage that the hub's showcase leaves out.
    std::vector<engine::Ref<engine::GameObject>> unadbleObjects;
    std::vector<engine::Ref<engine::GameObject>> onGroundObjects;

    void SetPoolObject(MapObject* object) { poolObject = object; }
    const ThemeData& GetThemeData() const { return themeData; }

    void Fields(engine::FieldVisitor& v) override;

    // Placement from the position row (scale, local position, Euler rotation), then hides the
    // objects the hub leaves out and switches shadows off.
    void Init(ThemeData theme, SelectScenePositionData pos);
    void ShadowOff();

private:
    ThemeData themeData;
};
