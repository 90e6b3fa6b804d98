// The play model of one robot mode: bones, parts, anchors, physics, controls and its variant.
#include <functional>

#include "Generate.h"
#include "PrefabParts.h"
#include "engine/core/Json.h"
#include "engine/physics/Rigidbody.h"

namespace robots {

using engine::Json;
using engine::Quaternion;
using engine::Vector3;

// Turns a robot definition into the JSON object tree of its playable model. Root bones are
// expanded recursively into nested objects holding their parts and anchors; sound, physics, input
// and animation components then go onto the root, with the robot's variant component last.
// References are paths that begin with the root's name, so they must match the names given to the
// nested objects. The movement sound and the eye reference are written only when the definition
// supplies them.
Json PlayPrefab(const RobotDef& d) {
    std::string root = PlayKey(d);
    // Bones as nested objects, parts and anchors under their bones.
    std::function<Json(const Bone&)> boneObject = [&](const Bone& b) {
        // The bone's name becomes a step in the reference paths built by pathOf. Zero position and
        // rotation are left out.
        Json o = {{"name", b.name}};
        if (!NearZero(b.at)) o["position"] = V3(b.at);
        if (!NearZero(b.turn)) o["rotation"] = V3(b.turn);
        Json children = Json::array();
        for (const Part& p : d.parts) {
            if (p.bone != b.name) continue;
            // The search for the eyes below repeats this PartSprite name in its path, so the two
            // have to change together.
            children.push_back({{"name", PartSprite(d, p)},
                                {"components", Json::array({{{"type", "CharacterPiece"}}})},
                                {"children", ShapeChildren(d, p)}});
        }
        for (const Anchor& a : d.anchors) {
            if (a.bone != b.name) continue;
            Json anchor = {{"name", a.name}, {"position", V3(a.at)}};
            if (!NearZero(a.turn)) anchor["rotation"] = V3(a.turn);
            children.push_back(anchor);
        }
        // Children are found by their parent's name, so the order of d.bones doesn't matter for
        // nesting. A bone is reached only through a chain of parents that ends at a root bone.
        for (const Bone& c : d.bones)
            if (c.parent == b.name) children.push_back(boneObject(c));
        if (!children.empty()) o["children"] = children;
        return o;
    };
    Json children = Json::array();
    std::string rigPath;
    for (const Bone& b : d.bones)
        if (b.parent.empty()) {
            children.push_back(boneObject(b));
            // With several root bones the first one counts as the rig; the behaviour's
            // animationObject and its step both point there.
            if (rigPath.empty()) rigPath = root + "/" + b.name;
        }

    // The movement sound has its own player.
    std::string loop = d.play.value("movementLoop", std::string());
    // The child's name appears again in two references, its own audioSource and the variant's
    // movementSFX.
    if (!loop.empty()) {
        children.push_back({{"name", "MovementSound"},
                            {"components",
                             Json::array({{{"type", "AudioSource"}, {"clip", loop}, {"loop", true}, {"playOnAwake", false},
                                           {"volume", 0.6}},
                                          {{"type", "MovementSFX"}, {"audioSource", Ref(root + "/MovementSound")}}})}});
    }

    auto pathOf = [&](const std::string& bone) { return root + "/" + d.BonePath(bone); };
    // The first shape named "Eyes" wins; the path stays empty when there is none.
    std::string eyesPath;
    for (const Part& p : d.parts)
        for (const Shape& s : p.shapes)
            if (s.name == "Eyes" && eyesPath.empty()) eyesPath = pathOf(p.bone) + "/" + PartSprite(d, p) + "/Eyes";

    Json vfx = Json::array();
    // One entry is written for each action, in the order of d.actions, even when it has neither
    // anchor nor sound.
    for (const Action& a : d.actions) {
        Json v = {{"isNeedSub", a.isNeedSub != 0}, {"isLookAt", false}, {"sfxContinualCount", a.sfxCount},
                  {"sfxWaitTime", a.sfxWait}};
        // An anchor name that matches nothing leaves both parent references out. If several
        // anchors share the name, the last one overwrites the others.
        if (!a.anchor.empty()) {
            for (const Anchor& an : d.anchors)
                if (an.name == a.anchor) {
                    v["parentObject"] = Ref(pathOf(an.bone) + "/" + an.name);
                    v["subParentObject"] = Ref(pathOf(an.bone) + "/" + an.name);
                }
        }
        if (!a.sound.empty()) v["skillSfx"] = a.sound;
        vfx.push_back(v);
    }

    Json components = Json::array();
    const Json& p = d.play;
    float height = p.value("colliderHeight", 3.0f), radius = p.value("colliderRadius", 0.9f);
    components.push_back({{"type", "Rigidbody"}, {"mass", p.value("mass", 10.0f)}, {"useGravity", !p.value("flying", false)},
                          {"constraints", static_cast<int>(engine::RigidbodyConstraints::FreezeRotation)}});
    // Half the height plus the lift puts the lower end of an upright capsule at the root's origin:
    // height 3 and no lift give a centre of 1.5.
    components.push_back({{"type", "CapsuleCollider"}, {"center", {0, R3(height * 0.5f + p.value("colliderLift", 0.0f)), 0}},
                          {"radius", radius}, {"height", height}, {"direction", p.value("colliderDirection", 1)}});
    // The agent gets the play speed divided by 2.5, so the default 10 becomes 4, while the variant
    // below receives the undivided value.
    components.push_back({{"type", "NavMeshAgent"}, {"speed", p.value("speed", 10.0f) / 2.5f}, {"angularSpeed", 360},
                          {"acceleration", 20}, {"autoBraking", false}, {"autoTraverseOffMeshLink", false}});
    components.push_back({{"type", "AudioSource"}, {"playOnAwake", false}});
    components.push_back({{"type", "PlayerInputs"}, {"movement", true}, {"analogMovement", false}});
    components.push_back({{"type", "PlayerInputKey"}});
    components.push_back({{"type", "PlayerInputMovement"}, {"moveSpeed", p.value("moveSpeed", 20.0f)}});
    Json behaviour = {{"type", "CharacterBehaviour"},
                      {"charcterNumber", d.id},
                      {"animationObject", Ref(rigPath)},
                      {"steps", Json::array({{{"root", Ref(rigPath)}, {"pieces", Json::array()}, {"rotate", 0}, {"rotateX", 0}}})},
                      {"skillVFXs", vfx}};
    // Written only if d.center names an existing bone, as the path is built from that bone.
    if (d.FindBone(d.center)) behaviour["centerBody"] = Ref(pathOf(d.center));
    components.push_back(behaviour);
    components.push_back({{"type", "Animator"}, {"runtimeAnimatorController", d.key}});
    // The hub's view of the model: it stands still on its showcase and plays the same idle.
    components.push_back({{"type", "SelectCharacterConverter"},
                          {"characterBehaviour", Ref(root)},
                          {"runtimeAnimatorController", d.key}});

    // The components referred to here sit on the root object itself, hence the same path
    // throughout.
    Json variant = {{"type", d.variant},
                    {"playerInputMovement", Ref(root)},
                    {"playerInputs", Ref(root)},
                    {"animator", Ref(root)},
                    {"robotRigidbody", Ref(root)},
                    {"navMeshAgent", Ref(root)},
                    {"audioSource", Ref(root)},
                    {"characterBehaviour", Ref(root)},
                    {"speed", p.value("speed", 10.0f)},
                    {"flyHeight", p.value("flyHeight", 0.0f)},
                    {"cameraDistances", p.value("cameraDistances", Json::array())},
                    {"clearPosition", p.value("clearPosition", Json::array({0, 0, 0}))},
                    {"clearRotation", p.value("clearRotation", Json::array({0, 200, 0}))},
                    {"clearScale", p.value("clearScale", Json::array({1, 1, 1}))},
                    {"isFlightRobot", p.value("flying", false)}};
    if (!loop.empty()) variant["movementSFX"] = Ref(root + "/MovementSound");
    // "eyes" in variantFields is a switch: the reference needs both this flag and a shape that was
    // found.
    if (!eyesPath.empty() && d.variantFields.value("eyes", false)) variant["eyeMeshRenderer"] = Ref(eyesPath);
    // Copied last, so a field of the definition replaces a value set above; a "speed" of 12 here
    // would override the play speed. The "eyes" switch is kept out because it has already been
    // used.
    for (auto& [key, value] : d.variantFields.items())
        if (key != "eyes") variant[key] = value;
    components.push_back(variant);
    return {{"name", root}, {"layer", "Player"}, {"components", components}, {"children", children}};
}

}  // namespace robots
