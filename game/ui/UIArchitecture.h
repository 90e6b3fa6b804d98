// Base of UI components that can build their own children from a list of template objects.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class UIArchitecture : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> objectsToCreate;

    ~UIArchitecture() override = 0;
    void Fields(engine::FieldVisitor& v) override { MARVASK_FIELD(v, objectsToCreate); }
    // Clones every template, in order, under this object; each clone takes its template's name.
    void CreateArchitecture();
};
