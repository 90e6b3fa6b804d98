// Graphic: a UI element that draws (image, raw image, text) and can take pointer hits. It fills a
// UiMesh with quads in its own rectangle's space; the UI pass turns them into screen-space batches.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/ui/UiMesh.h"

namespace engine {
class RectTransform;
class Canvas;
class UiSystem;
}  // namespace engine

namespace engine::UI {

class Graphic : public Behaviour {
public:
    Color color = Colors::white;
    // Whether pointer ray casts can hit this element.
    bool raycastTarget = true;

    void Fields(FieldVisitor& v) override;

    RectTransform* rectTransform() const;
    // The canvas the element draws on (nearest above it), or nullptr.
    Canvas* canvas() const;

    // Adds the element's quads (local rectangle space) to the builder.
    virtual void PopulateMesh(UiMeshBuilder& builder);
    // The size the element would like in a layout (negative: no preference).
    virtual Vector2 PreferredSize() { return {-1.0f, -1.0f}; }
    // Whether a point in the element's own space counts as a hit (the rectangle by default).
    virtual bool IsRaycastLocationValid(Vector2 localPoint);

    // The colour a selectable's tint multiplies in (buttons' colour transitions).
    Color tint = Colors::white;
    // The draw index the last UI pass gave the element (-1 when it was not drawn).
    int depth() const { return depth_; }

private:
    friend class engine::UiSystem;
    int depth_ = -1;
};

}  // namespace engine::UI
