// Graphic basics: its rectangle, its canvas and the default plain-colour quad.
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentLookup.h"
#include "engine/ui/RectTransform.h"

namespace engine::UI {

void Graphic::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, color);
    MARVASK_FIELD(v, raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

Canvas* Graphic::canvas() const {
    return ui_lookup::GetInParent<Canvas>(gameObject());
}

void Graphic::PopulateMesh(UiMeshBuilder& builder) {
    RectTransform* rt = rectTransform();
    // Without a RectTransform there is no rectangle to fill, so the builder is left untouched.
    if (!rt) return;
    builder.SetPlainColor();
    // The UV rectangle spans the full 0..1 range, and the two colours are multiplied, so a white
    // tint leaves color as it was set.
    builder.AddQuad(rt->rect(), {0, 0, 1, 1}, color * tint);
}

bool Graphic::IsRaycastLocationValid(Vector2) {
    return true;
}

}  // namespace engine::UI
