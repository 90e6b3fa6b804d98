// The start step every scene controller shares, as a stand-in until each scene has its own
// controller: hands the scene's popup root to the popup manager and uncovers the screen.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

class SceneStartController : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> popupRoot;
    // The intro scene starts uncovered, so it does not fade in.
    bool fadeInAtStart = true;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
};
