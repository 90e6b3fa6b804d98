// MapSelectScroll: the older map panel: a toggle between the map list and its button, and the map
// buttons that remember the chosen theme number.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Toggle.h"
#include "game/flow/SceneChangeManager.h"

class MapSelectScroll : public engine::Behaviour {
public:
    engine::Ref<SceneChangeManager> sceneChangeManager;
    engine::Ref<engine::UI::Toggle> scrollToggle;
    engine::Ref<engine::GameObject> image;
    engine::Ref<engine::GameObject> scrollView;
    engine::Ref<engine::GameObject> scrollOn;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);

    void ToggleScroll();
    void MapCreateButton(int index);
};
