// The assembly model of one robot mode: a slot for every part, grouped by puzzle stage.
#include "Generate.h"

#include "engine/core/Json.h"
#include "PrefabParts.h"
#include "game/playmode/RobotContent.h"

namespace robots {

using engine::Json;
using engine::Quaternion;
using engine::Vector3;

namespace {
// The local box around a part's shapes (rough: each shape's mesh bounds under its pose).
engine::Bounds PartBounds(const Part& p) {
    bool any = false;
    Vector3 lo(0.0f), hi(0.0f);
    for (const Shape& s : p.shapes) {
        auto mesh = RobotShapeMesh(s.mesh);
        if (!mesh) continue;
        engine::Matrix4x4 m = engine::Matrix4x4(1.0f);
        m = glm::translate(m, s.at) * glm::mat4_cast(engine::Quat::Euler(s.turn)) * glm::scale(engine::Matrix4x4(1.0f), s.scale);
        engine::Bounds b = engine::TransformBounds(mesh->bounds(), m);
        Vector3 bl = b.center - b.extents, bh = b.center + b.extents;
        lo = any ? glm::min(lo, bl) : bl;
        hi = any ? glm::max(hi, bh) : bh;
        any = true;
    }
    engine::Bounds out;
    out.center = (lo + hi) * 0.5f;
    out.extents = (hi - lo) * 0.5f;
    return out;
}

// The slot's touch box: the part's box with a little margin, never thinner than a child's fingertip
// on the assembly view (about half a unit; thin stripes and lights would be hard to hit otherwise).
Vector3 SlotSize(const engine::Bounds& b) { return glm::max(b.extents * 2.0f + Vector3(0.1f), Vector3(0.5f)); }
}  // namespace

Json AssemblyPrefab(const RobotDef& d) {
    std::string root = AssemblyKey(d);
    Json stages = Json::array();
    Json steps = Json::array();
    std::string centerPath;
    for (int s = 1; s <= d.stageCount(); ++s) {
        std::string group = "Stage" + std::to_string(s);
        Json slots = Json::array();
        for (const Part& p : d.parts) {
            if (p.stage != s) continue;
            Vector3 position;
            Quaternion rotation;
            ModelPose(d, p.bone, position, rotation);
            engine::Bounds b = PartBounds(p);
            std::string name = PartSprite(d, p);
            if (centerPath.empty() && p.bone == d.center) centerPath = root + "/" + group + "/" + name;
            slots.push_back({{"name", name},
                             {"position", V3(position)},
                             {"rotation", Q(rotation)},
                             {"components", Json::array({{{"type", "CharacterPiece"}},
                                                         {{"type", "BoxCollider"},
                                                          {"center", V3(b.center)},
                                                          {"size", V3(SlotSize(b))}}})},
                             {"children", ShapeChildren(d, p)}});
        }
        stages.push_back({{"name", group}, {"children", slots}});
        steps.push_back({{"root", Ref(root + "/" + group)},
                         {"pieces", Json::array()},
                         {"rotate", d.stages[s - 1].rotate},
                         {"rotateX", d.stages[s - 1].rotateX}});
    }
    Json behaviour = {{"type", "CharacterBehaviour"}, {"charcterNumber", d.id}, {"steps", steps},
                      {"skillVFXs", Json::array()}};
    if (!centerPath.empty()) behaviour["centerBody"] = Ref(centerPath);
    return {{"name", root}, {"components", Json::array({behaviour})}, {"children", stages}};
}

Json PartObject(const RobotDef& d, const Part& p) {
    return {{"name", PartSprite(d, p)}, {"children", ShapeChildren(d, p)}};
}

}  // namespace robots
