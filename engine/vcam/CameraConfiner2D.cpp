// Confining an orthographic view to a 2D area.
#include "engine/vcam/CameraConfiner2D.h"

#include <limits>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

// Keeps a camera state's x and y within a 2D area. The area yields a world-space polygon, from
// which its bounds and its point test are both computed afresh on each call, so they follow the
// object's transform. Confining first clamps the view to the bounds, then, for an area with its
// own points, moves a centre that is still outside to the nearest edge.
void ConfinerArea2D::Fields(FieldVisitor& v) {
    MARVASK_FIELD(v, points);
    MARVASK_FIELD(v, size);
    MARVASK_FIELD(v, offset);
}

std::vector<Vector2> ConfinerArea2D::WorldPolygon() const {
    std::vector<Vector2> local = points;
    // Fewer than three points enclose nothing, so a rectangle centred on the offset stands in:
    // size (4, 2) with offset (1, 0) spans (-1, -1) to (3, 1).
    if (local.size() < 3) {
        Vector2 h = size * 0.5f;
        local = {offset + Vector2(-h.x, -h.y), offset + Vector2(h.x, -h.y), offset + Vector2(h.x, h.y),
                 offset + Vector2(-h.x, h.y)};
    } else {
        for (auto& p : local) p += offset;
    }
    std::vector<Vector2> world;
    world.reserve(local.size());
    for (const Vector2& p : local) {
        Vector3 w = transform()->TransformPoint(Vector3(p, 0));
        world.emplace_back(w.x, w.y);
    }
    return world;
}

Bounds ConfinerArea2D::bounds() const {
    std::vector<Vector2> polygon = WorldPolygon();
    // Starting from reversed extremes lets the first corner replace both.
    Vector2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vector2& p : polygon) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Bounds b;
    b.SetMinMax(Vector3(lo, 0), Vector3(hi, 0));
    return b;
}

bool ConfinerArea2D::Contains(Vector2 p) const {
    std::vector<Vector2> polygon = WorldPolygon();
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vector2& a = polygon[i];
        const Vector2& b = polygon[j];
        // Counts the edges crossed by a ray from the point towards +x; an odd count means inside.
        // The first test also rejects horizontal edges, so the division never has a zero divisor.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

void CameraConfiner2D::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, boundingShape2D);
}

namespace {
Vector2 ClosestOnSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float len = glm::dot(ab, ab);
    // Clamping keeps the result between the end points, and a zero-length edge gives its start
    // instead of dividing by zero.
    float t = len > 0.0f ? Mathf::Clamp01(glm::dot(p - a, ab) / len) : 0.0f;
    return a + ab * t;
}
}  // namespace

void CameraConfiner2D::Confine(CameraState& state, float aspect) const {
    const ConfinerArea2D* area = boundingShape2D.get();
    if (!area) return;
    Bounds b = area->bounds();
    // Stays zero for a perspective lens, so only the camera's position is held to the bounds.
    Vector2 half(0.0f);
    if (state.lens.orthographic)
        half = Vector2(state.lens.orthographicSize * aspect, state.lens.orthographicSize);
    Vector2 centre(state.position.x, state.position.y);
    for (int axis = 0; axis < 2; ++axis) {
        float lo = b.min()[axis] + half[axis];
        float hi = b.max()[axis] - half[axis];
        // For bounds of -10 to 10 in x, size 5 and aspect 1.6, the half width is 8 and the centre
        // may run from -2 to 2, so 7 becomes 2. With bounds of -6 to 6 the limits cross (2 > -2),
        // as the view is wider than the area, and it is centred at 0.
        centre[axis] = lo > hi ? b.center[axis] : Mathf::Clamp(centre[axis], lo, hi);
    }
    // FIXME: a non-rectangular polygon confines the view's centre, not the whole view.
    if (area->points.size() >= 3 && !area->Contains(centre)) {
        std::vector<Vector2> polygon = area->WorldPolygon();
        Vector2 best = centre;
        float bestDistance = std::numeric_limits<float>::max();
        for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
            Vector2 c = ClosestOnSegment(centre, polygon[j], polygon[i]);
            // Squared distances order the same as real ones, so no square root is needed.
            float d = glm::dot(c - centre, c - centre);
            if (d < bestDistance) {
                bestDistance = d;
                best = c;
            }
        }
        centre = best;
    }
    state.position.x = centre.x;
    state.position.y = centre.y;
}

}  // namespace engine
