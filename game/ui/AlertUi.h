// A small panel shown and hidden by name (Show / Hide).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

// Switches a referenced panel object on and off. Both calls do nothing while root is unset, and
// the method table offers them under the same names.
class AlertUi : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> root;

    void Show() {
        if (root) root->SetActive(true);
    }
    void Hide() {
        if (root) root->SetActive(false);
    }

    void Fields(engine::FieldVisitor& v) override { MARVASK_FIELD(v, root); }
    static void Methods(engine::MethodTable& t) {
        t.Add("Show", &AlertUi::Show);
        t.Add("Hide", &AlertUi::Hide);
    }
};
