// Graphic basics: its rectangle, its canvas and the default plain-colour quad.
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, color);
    MARVASK_FIELD(v, raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

void Graphic::PopulateMesh(UiMeshBuilder& builder) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    builder.SetTexture(nullptr);
    builder.AddQuad(rt->rect(), {0, 0, 1, 1}, color * tint);
}

bool Graphic::IsRaycastLocationValid(Vector2) { return true; }

}  // namespace engine
