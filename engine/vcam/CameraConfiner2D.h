// A 2D confining area (a polygon or a box in the world's x/y plane) and the virtual-camera
// extension that keeps an orthographic camera's view inside it.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/vcam/CameraState.h"

namespace engine {

class ConfinerArea2D : public Component {
public:
    // Polygon corners in the object's local x/y; with fewer than three, a box of `size` is used.
    std::vector<Vector2> points;
    Vector2 size{10, 10};
    Vector2 offset{0, 0};

    void Fields(FieldVisitor& visitor) override;
    // Corners in world x/y.
    std::vector<Vector2> WorldPolygon() const;
    // World bounds (z extent 0).
    Bounds bounds() const;
    bool Contains(Vector2 worldPoint) const;
};

class CameraConfiner2D : public Behaviour {
public:
    Ref<ConfinerArea2D> boundingShape2D;

    void Fields(FieldVisitor& visitor) override;
    // Moves the camera so its view (orthographic size × aspect) stays within the area's bounds,
    // centring it on an axis where the view is larger than the area; then, for a polygon, pulls
    // the centre inside the polygon. A perspective camera is confined as a point.
    void Confine(CameraState& state, float aspect) const;
};

}  // namespace engine
