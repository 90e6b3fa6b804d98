// Small JSON builders shared by the prefab writers.
#include "PrefabParts.h"

#include "engine/core/Json.h"

#include <cmath>

#include "Generate.h"

namespace robots {

using engine::Json;
using engine::Quaternion;
using engine::Vector3;

// Turns math values and robot parts into the JSON pieces of prefab documents. Vectors, colours and
// quaternions all pass through the same rounding to three decimals. ShapeChildren builds on them,
// writing one child object per shape and leaving out a position, rotation or scale that equals the
// default.
float R3(float v) {
    float r = std::round(v * 1000.0f) / 1000.0f;
    return r == 0 ? 0.0f : r;  // no "-0"
}
Json V3(Vector3 v) { return {R3(v.x), R3(v.y), R3(v.z)}; }
Json Col(engine::Color c) { return {R3(c.r), R3(c.g), R3(c.b), R3(c.a)}; }
Json Q(Quaternion q) {
    // Normalizing comes before rounding, so (0, 0, 0, 2) is written as [0, 0, 0, 1].
    q = glm::normalize(q);
    return {R3(q.x), R3(q.y), R3(q.z), R3(q.w)};
}
Json Ref(const std::string& path) { return {{"ref", path}}; }

bool NearZero(Vector3 v) { return glm::length(v) < 1e-5f; }

Json ShapeChildren(const RobotDef& d, const Part& p) {
    Json children = Json::array();
    for (size_t i = 0; i < p.shapes.size(); ++i) {
        const Shape& s = p.shapes[i];
        // at() throws for a missing name; ReadRobotDef refuses shapes whose colour is not in the
        // palette.
        Json material = {{"shader", "Diffuse"}, {"color", Col(d.palette.at(s.color))}};
        if (!s.texture.empty()) material["texture"] = s.texture;
        Json o = {{"name", s.name.empty() ? "Shape" + std::to_string(i) : s.name}};
        if (!NearZero(s.at)) o["position"] = V3(s.at);
        if (!NearZero(s.turn)) o["rotation"] = V3(s.turn);
        if (glm::length(s.scale - Vector3(1)) > 1e-5f) o["scale"] = V3(s.scale);
        o["components"] = Json::array({
            {{"type", "MeshFilter"}, {"sharedMesh", s.mesh}},
            {{"type", "MeshRenderer"}, {"sharedMaterials", Json::array({material})}},
            {{"type", "CharacterMats"}, {"isAlphablend", false}, {"isNotChange", false}},
        });
        children.push_back(o);
    }
    return children;
}

}  // namespace robots
