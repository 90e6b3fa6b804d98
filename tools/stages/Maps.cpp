// The four map models. Each has the same skeleton (ground, fence, trees, start pad, fall volume,
// navigation surface) dressed with the scenery of its theme along the far edge and the sides, away
// from the obstacle spots and low enough in front that the start camera sees every obstacle.
//
// Index: parts every map has · fire station · clinic garden · sky platform · quarry · the map.
#include "Maps.h"

#include <cmath>

namespace stages {

namespace {

// ---------------------------------------------------------------------------------------------
// Parts every map has
// ---------------------------------------------------------------------------------------------

// Scenery the camera can see through: its shapes under one object with the see-through switch and
// one box collider (the camera's ray test and the navigation mesh both use it).
Json Scenery(const std::string& name, Vector3 at, float heading, std::vector<Json> shapes, Vector3 boxCenter,
             Vector3 boxSize) {
    // `heading` turns the object about the upright axis. Shapes and collider are given in its own
    // frame, so they turn along with it.
    Json o = Object(name, at, {0, heading, 0});
    AddComponent(o, {{"type", "EnvironmentMat"}, {"standardShader", "Standard"}, {"ditheringShader", "See-through Dither"}});
    AddComponent(o, BoxCollider(boxCenter, boxSize));
    for (Json& s : shapes) AddChild(o, s);
    // Must follow the loop above, since only children already attached get the layer.
    // "Environment" is one of the layers the navigation surface in BuildMap collects.
    SetLayerDeep(o, "Environment");
    return o;
}

// A group whose colliders the navigation mesh treats as blocking.
Json Blocking(const std::string& name) {
    // Returns an empty group; the modifier is meant for the colliders of whatever the caller adds
    // below it.
    Json o = Object(name);
    AddComponent(o, {{"type", "NavMeshModifier"}, {"area", 1}});
    return o;
}

// Returns two separate objects, which BuildMap attaches directly under the map. The map's
// converter refers to the first by its path, so it must keep the name "Ground" and its place
// there.
Json Ground(const StageDef& s) {
    Vector3 size(2 * kHalfWidth, 1.0f, kFar - kNear);
    // With a height of 1 the centre at -0.4 puts the top at 0.1. That is the level the rest of the
    // map stands on: scenery, trees and fence are placed at y 0.1, and Paint adds the same 0.1.
    Vector3 centre(0, -0.4f, (kFar + kNear) / 2);
    Json ground = Shape("Ground", RoundedBoxMesh(size, 0.3f, 2), s.colors.ground, centre);
    AddComponent(ground, BoxCollider(Vector3(0), size));
    SetLayer(ground, "Stage");
    // The edge under the ground, a little wider: a rim that frames the stage.
    Json rim = Shape("Rim", RoundedBoxMesh({2 * kHalfWidth + 1.2f, 1.4f, kFar - kNear + 1.2f}, 0.4f, 2), s.colors.groundEdge,
                     {0, -0.9f, (kFar + kNear) / 2});
    // The rim's top is at -0.9 + 0.7 = -0.2, which is 0.3 below the ground's top, and it stands
    // out 0.6 on each side. It is only drawn: it has no collider.
    return Json::array({ground, rim});
}

// A low fence round the stage: posts every few metres, two rails, one collider per side.
Json Fence(const StageDef& s) {
    Json fence = Blocking("Fence");
    struct Side {
        const char* name;
        Vector3 from, to;
    };
    // The sides run from corner to corner, 0.4 inside the edge of the ground, and each is parallel
    // to x or z. Neighbouring sides share a corner point.
    const Side sides[4] = {{"North", {-kHalfWidth + 0.4f, 0, kFar - 0.4f}, {kHalfWidth - 0.4f, 0, kFar - 0.4f}},
                           {"South", {-kHalfWidth + 0.4f, 0, kNear + 0.4f}, {kHalfWidth - 0.4f, 0, kNear + 0.4f}},
                           {"West", {-kHalfWidth + 0.4f, 0, kNear + 0.4f}, {-kHalfWidth + 0.4f, 0, kFar - 0.4f}},
                           {"East", {kHalfWidth - 0.4f, 0, kNear + 0.4f}, {kHalfWidth - 0.4f, 0, kFar - 0.4f}}};
    for (const Side& side : sides) {
        Vector3 mid = (side.from + side.to) * 0.5f;
        Vector3 along = side.to - side.from;
        float length = glm::length(along);
        // Tells which axis the side follows. Boxes, posts and rails are then laid out along that
        // axis directly, so no side needs a rotation.
        bool alongX = std::fabs(along.x) > std::fabs(along.z);
        Json o = Object(std::string("Fence") + side.name, mid + Vector3(0, 0.1f, 0));
        Vector3 box = alongX ? Vector3(length, 1.6f, 0.4f) : Vector3(0.4f, 1.6f, length);
        // The collider reaches from the ground to 1.6 above it, higher than the caps, which end at
        // 1.35. It closes the gaps between the posts as well.
        AddComponent(o, BoxCollider({0, 0.8f, 0}, box));
        // This is the number of gaps; the loop places one post more. A side of 35.2 gives 8 gaps
        // of 4.4 and 9 posts. The side must be at least 4 long, because the count is the divisor
        // below.
        int posts = static_cast<int>(length / 4.0f);
        for (int i = 0; i <= posts; ++i) {
            // Runs from -0.5 to 0.5, as the object sits in the middle of the side. With 8 gaps,
            // post 2 gets 0.25 - 0.5 = -0.25, a quarter of the length before the middle.
            float t = static_cast<float>(i) / static_cast<float>(posts) - 0.5f;
            Vector3 at = alongX ? Vector3(t * length, 0.55f, 0) : Vector3(0, 0.55f, t * length);
            AddChild(o, Shape("Post" + std::to_string(i), RoundedBoxMesh({0.3f, 1.1f, 0.3f}, 0.06f, 2), s.colors.fence, at));
            AddChild(o, Shape("Cap" + std::to_string(i), SphereMesh(0.2f, 10, 8), s.colors.fenceTop, at + Vector3(0, 0.6f, 0)));
        }
        for (int rail = 0; rail < 2; ++rail) {
            Vector3 size = alongX ? Vector3(length, 0.16f, 0.12f) : Vector3(0.12f, 0.16f, length);
            AddChild(o, Shape("Rail" + std::to_string(rail), BoxMesh(size), Lighter(s.colors.fence, 0.25f),
                              {0, rail ? 0.85f : 0.45f, 0}));
        }
        // Set per side once its posts and rails are attached; "Wall" is among the layers of the
        // navigation surface.
        SetLayerDeep(o, "Wall");
        AddChild(fence, o);
    }
    return fence;
}

// Shapes of one tree with its foot at y 0. The crown's centre is only 0.6 of its radius above the
// trunk, so the two overlap: with height 2.2 and crown 1.3, the crown starts at 1.68 and the trunk
// ends inside it.
Json TreeShapes(const StageDef& s, float height, float crown) {
    return Json::array({Shape("Trunk", CylinderMesh(0.25f, height, 12), s.colors.trunk, {0, height / 2, 0}),
                        Shape("Crown", SphereMesh(crown, 16, 10), s.colors.tree, {0, height + crown * 0.6f, 0}),
                        Shape("CrownTop", SphereMesh(crown * 0.7f, 14, 10), Lighter(s.colors.tree, 0.12f),
                              {0.3f, height + crown * 1.2f, -0.2f})});
}

// A row of four trees along the west side: effects knock them over and they grow back.
Json TreeRow(const StageDef& s) {
    Json row = Object("Trees", {-16.5f, 0.1f, -14});
    AddComponent(row, {{"type", "BreakableObject"}});
    // The same modifier as in Blocking, added by hand because this group also has a position and a
    // component of its own.
    AddComponent(row, {{"type", "NavMeshModifier"}, {"area", 1}});
    for (int i = 0; i < 4; ++i) {
        // Odd trees stand 0.8 further in, so the row zigzags. In the map the trees are at z -14,
        // -10.5, -7 and -3.5.
        Json tree = Object("Tree" + std::to_string(i), {static_cast<float>(i % 2) * 0.8f, 0, 3.5f * static_cast<float>(i)});
        tree["tag"] = "Tree";
        AddComponent(tree, {{"type", "Tree"}});
        // Each tree has its own see-through switch, so one tree can change without the whole row.
        AddComponent(tree, {{"type", "EnvironmentMat"}, {"standardShader", "Standard"}, {"ditheringShader", "See-through Dither"}});
        // The heights are 2.2, 2.5, 2.8 and again 2.2, so that neighbours differ.
        float height = 2.2f + 0.3f * static_cast<float>(i % 3);
        // The box starts at the ground and ends 2 above the trunk: for a height of 2.2 it is 4.2
        // tall, centred at 2.1. Its width of 1.6 is less than the crown's 2.6, so the leaves stick
        // out of it.
        AddComponent(tree, BoxCollider({0, (height + 2.0f) / 2, 0}, {1.6f, height + 2.0f, 1.6f}));
        for (const Json& shape : TreeShapes(s, height, 1.3f)) AddChild(tree, shape);
        AddChild(row, tree);
    }
    SetLayerDeep(row, "Environment");
    return row;
}

Json StartPad(const StageDef& s) {
    // Drawn only, without a collider. The disc is 0.04 thick, so it spans 0.14 to 0.18 above the
    // start point, just clear of a ground top at 0.1.
    Json pad = Object("StartPad", s.start + Vector3(0, 0.16f, 0));
    AddChild(pad, Shape("Ring", TorusMesh(1.8f, 0.12f, 40, 8), s.colors.fenceTop, Vector3(0), Vector3(0), {1, 0.3f, 1}));
    AddChild(pad, Shape("Disc", CylinderMesh(1.7f, 0.04f, 40), Lighter(s.colors.ground, 0.25f)));
    return pad;
}

// Catches what falls off the stage: robots go back to the start, debris is removed.
Json FallVolume() {
    // The box spans y -18 to -10 and reaches 120 to each side, far past the stage. Its top is
    // above the sky platform's cloud sea at -12, so falling things meet the volume before they
    // reach the clouds.
    Json o = Object("FallDetector", {0, -14, 0});
    // It has to be a trigger: a solid box would be a floor to land on.
    AddComponent(o, BoxCollider(Vector3(0), {240, 8, 240}, true));
    AddComponent(o, {{"type", "DetectRobotFallenBehaviour"}});
    return o;
}

// Soft hills far beyond the fence (no colliders), for a friendly horizon.
Json FarHills(const StageDef& s) {
    Json hills = Object("FarHills");
    // Positions and sizes belong together by index, so the two arrays must keep the same length
    // and order.
    const Vector3 at[5] = {{-40, -4, 70}, {0, -6, 85}, {42, -4, 72}, {-75, -4, 30}, {75, -4, 34}};
    const float size[5] = {30, 40, 32, 26, 28};
    // Each hill is a unit sphere stretched to its size: 40 gives half axes of 40, 14 and 24. With
    // its centre at y -6 that hill rises to 8, while its lower part stays out of sight below the
    // stage.
    for (int i = 0; i < 5; ++i)
        AddChild(hills, Shape("Hill" + std::to_string(i), SphereMesh(1, 24, 12), i % 2 ? s.colors.far : Lighter(s.colors.far, 0.1f), at[i],
                              Vector3(0), {size[i], size[i] * 0.35f, size[i] * 0.6f}, "Diffuse"));
    return hills;
}

// A flat strip painted on the ground (no collider).
Json Paint(const std::string& name, Vector3 at, Vector3 size, Color color, float heading = 0) {
    // Adding half the thickness rests the strip on the ground's top at 0.1: one 0.02 thick spans
    // 0.10 to 0.12. A y in `at` lifts it further, for strips that lie on top of others.
    return Shape(name, BoxMesh(size), color, at + Vector3(0, 0.1f + size.y / 2, 0), {0, heading, 0});
}

// ---------------------------------------------------------------------------------------------
// Fire station
// ---------------------------------------------------------------------------------------------

void FireStationScenery(const StageDef& s, Json& scenery, Json& ground) {
    const Palette& c = s.colors;
    // Shape positions are relative to the object, with y 0 on the ground and the front toward -z.
    // The walls' front face is at -2, so doors centred at -2.02 with a thickness of 0.12 stand out
    // by 0.08 instead of vanishing in the wall.
    AddChild(scenery, Scenery("Station", {-8, 0.1f, 16.5f}, 0,
                              {Shape("Walls", RoundedBoxMesh({10, 5, 4}, 0.2f, 2), c.building, {0, 2.5f, 0}),
                               Shape("Roof", RoundedBoxMesh({10.6f, 0.6f, 4.6f}, 0.15f, 2), c.roof, {0, 5.3f, 0}),
                               Shape("DoorL", RoundedBoxMesh({3.2f, 3.4f, 0.12f}, 0.1f, 2), c.trim, {-2.4f, 1.7f, -2.02f}),
                               Shape("DoorR", RoundedBoxMesh({3.2f, 3.4f, 0.12f}, 0.1f, 2), c.trim, {2.4f, 1.7f, -2.02f}),
                               Shape("Bell", SphereMesh(0.5f, 16, 10), c.fenceTop, {0, 6.1f, 0}),
                               Shape("Sign", RoundedBoxMesh({4, 0.8f, 0.12f}, 0.1f, 2), c.fenceTop, {0, 4.3f, -2.05f})},
                              {0, 3, 0}, {10.4f, 6, 4.4f}));
    // A cone of four segments is a pyramid. Its base radius of 2.3 gives sides of about 3.25, a
    // little wider than the tower's 3, and its centre at 8.8 puts the base on the tower's top at
    // 8.
    AddChild(scenery, Scenery("HoseTower", {8, 0.1f, 17.0f}, 0,
                              {Shape("Tower", RoundedBoxMesh({3, 8, 3}, 0.15f, 2), {0.86f, 0.86f, 0.9f, 1}, {0, 4, 0}),
                               Shape("TowerRoof", ConeMesh(2.3f, 1.6f, 4), c.roof, {0, 8.8f, 0}, {0, 45, 0}),
                               Shape("Window", RoundedBoxMesh({1.2f, 1.2f, 0.1f}, 0.1f, 2), {0.55f, 0.8f, 0.98f, 1}, {0, 6, -1.52f})},
                              {0, 4.5f, 0}, {3.2f, 9, 3.2f}));
    // The truck is long in z. Cylinders stand upright by default, so the wheels are turned 90
    // degrees about z to lie along the axle. Their centre height equals their radius of 0.55, so
    // they touch the ground.
    AddChild(scenery, Scenery("FireTruck", {17, 0.1f, -10}, 0,
                              {Shape("Cab", RoundedBoxMesh({2.2f, 2.0f, 2.0f}, 0.25f, 2), c.roof, {0, 1.4f, -2.2f}),
                               Shape("Bed", RoundedBoxMesh({2.2f, 1.6f, 4.2f}, 0.2f, 2), c.roof, {0, 1.2f, 0.9f}),
                               Shape("Ladder", BoxMesh({0.6f, 0.2f, 4.6f}), c.trim, {0, 2.2f, 0.6f}),
                               Shape("Light", SphereMesh(0.25f, 10, 8), {0.3f, 0.6f, 1, 1}, {0, 2.55f, -2.4f}),
                               Shape("WheelA", CylinderMesh(0.55f, 0.4f, 16), {0.2f, 0.2f, 0.22f, 1}, {-1.1f, 0.55f, -2.0f}, {0, 0, 90}),
                               Shape("WheelB", CylinderMesh(0.55f, 0.4f, 16), {0.2f, 0.2f, 0.22f, 1}, {1.1f, 0.55f, -2.0f}, {0, 0, 90}),
                               Shape("WheelC", CylinderMesh(0.55f, 0.4f, 16), {0.2f, 0.2f, 0.22f, 1}, {-1.1f, 0.55f, 1.8f}, {0, 0, 90}),
                               Shape("WheelD", CylinderMesh(0.55f, 0.4f, 16), {0.2f, 0.2f, 0.22f, 1}, {1.1f, 0.55f, 1.8f}, {0, 0, 90})},
                              {0, 1.3f, 0}, {2.4f, 2.6f, 6.6f}));
    // The first hydrant stands in the west at z 9, the second in the east at z 14.
    for (int i = 0; i < 2; ++i)
        AddChild(scenery, Scenery("Hydrant" + std::to_string(i), {i ? 16.5f : -16.0f, 0.1f, i ? 14.0f : 9.0f}, 0,
                                  {Shape("Post", CylinderMesh(0.3f, 0.9f, 16), c.roof, {0, 0.45f, 0}),
                                   Shape("Cap", SphereMesh(0.32f, 14, 10), c.roof, {0, 0.95f, 0}),
                                   Shape("Nozzle", CylinderMesh(0.12f, 0.8f, 12), c.fenceTop, {0, 0.55f, 0}, {0, 0, 90})},
                                  {0, 0.6f, 0}, {0.9f, 1.2f, 0.9f}));
    // A road from the start pad to the middle, with its dashes.
    AddChild(ground, Paint("Road", {0, 0, -5}, {5, 0.02f, 30}, {0.4f, 0.42f, 0.46f, 1}));
    // The centres run from z -17 to 8 in steps of 5, so the dashes stay within the road, which
    // spans -20 to 10. The extra 0.01 in height puts their top at 0.13, above the road's 0.12; at
    // the same height the two surfaces would flicker.
    for (int i = 0; i < 6; ++i)
        AddChild(ground, Paint("Dash" + std::to_string(i), {0, 0.01f, -17.0f + 5.0f * static_cast<float>(i)}, {0.35f, 0.02f, 2}, c.trim));
}

// ---------------------------------------------------------------------------------------------
// Clinic garden
// ---------------------------------------------------------------------------------------------

void ClinicGardenScenery(const StageDef& s, Json& scenery, Json& ground) {
    const Palette& c = s.colors;
    // The bars of the cross differ by 0.02 in z, because where they overlap, front faces in the
    // same plane would flicker.
    AddChild(scenery, Scenery("Clinic", {1, 0.1f, 17.0f}, 0,
                              {Shape("Walls", RoundedBoxMesh({11, 4.4f, 3.6f}, 0.3f, 2), c.building, {0, 2.2f, 0}),
                               Shape("Roof", RoundedBoxMesh({11.8f, 0.6f, 4.4f}, 0.2f, 2), c.roof, {0, 4.7f, 0}),
                               Shape("CrossV", BoxMesh({0.7f, 2.2f, 0.12f}), c.trim, {0, 3.0f, -1.85f}),
                               Shape("CrossH", BoxMesh({2.2f, 0.7f, 0.12f}), c.trim, {0, 3.0f, -1.87f}),
                               Shape("Door", RoundedBoxMesh({1.8f, 2.4f, 0.12f}, 0.15f, 2), c.roof, {-3.5f, 1.2f, -1.85f}),
                               Shape("WindowA", RoundedBoxMesh({1.4f, 1.2f, 0.1f}, 0.15f, 2), {0.7f, 0.88f, 1, 1}, {3.2f, 2.6f, -1.85f}),
                               Shape("WindowB", RoundedBoxMesh({1.4f, 1.2f, 0.1f}, 0.15f, 2), {0.7f, 0.88f, 1, 1}, {-3.2f, 3.2f, -1.85f})},
                              {0, 2.5f, 0}, {11.2f, 5, 3.8f}));
    // The hedges are 5 long and 9 apart, centred at z -12, -3 and 6, which leaves gaps of 4
    // between them. Here the collider has exactly the size of the shape.
    for (int i = 0; i < 3; ++i)
        AddChild(scenery, Scenery("Hedge" + std::to_string(i), {17.5f, 0.1f, -12.0f + 9.0f * static_cast<float>(i)}, 0,
                                  {Shape("Bush", RoundedBoxMesh({1.6f, 1.4f, 5}, 0.6f, 3), Darker(c.tree, 0.1f), {0, 0.7f, 0})},
                                  {0, 0.7f, 0}, {1.6f, 1.4f, 5}));
    // The edge is a full cylinder and not a ring, so the water must rise above it to be seen: it
    // ends at 0.57, the edge at 0.5. The collider is the square around the round pond.
    AddChild(scenery, Scenery("Pond", {15, 0.1f, 15}, 0,
                              {Shape("Edge", CylinderMesh(3, 0.5f, 32), {0.85f, 0.82f, 0.75f, 1}, {0, 0.25f, 0}),
                               Shape("Water", CylinderMesh(2.6f, 0.1f, 32), {0.45f, 0.7f, 0.98f, 1}, {0, 0.52f, 0}),
                               Shape("Duckling", SphereMesh(0.3f, 12, 8), {1, 0.86f, 0.3f, 1}, {0.6f, 0.75f, 0.4f})},
                              {0, 0.3f, 0}, {6, 0.6f, 6}));
    AddChild(scenery, Scenery("Bench", {-10, 0.1f, 17.5f}, 0,
                              {Shape("Seat", RoundedBoxMesh({2.4f, 0.2f, 0.8f}, 0.06f, 2), {0.75f, 0.5f, 0.3f, 1}, {0, 0.55f, 0}),
                               Shape("Back", RoundedBoxMesh({2.4f, 0.7f, 0.15f}, 0.06f, 2), {0.75f, 0.5f, 0.3f, 1}, {0, 1.0f, 0.35f})},
                              {0, 0.6f, 0}, {2.4f, 1.2f, 0.9f}));
    // Flower beds along the paths and a path to the middle.
    AddChild(ground, Paint("Path", {0, 0, -5}, {4, 0.02f, 30}, c.path));
    const Color blooms[4] = {{1.0f, 0.45f, 0.6f, 1}, {1.0f, 0.85f, 0.25f, 1}, {0.6f, 0.5f, 1.0f, 1}, {1.0f, 0.6f, 0.3f, 1}};
    for (int i = 0; i < 8; ++i) {
        // Integer division puts the flowers in pairs: 0 and 1 at z -18, 6 and 7 at z -9. Even ones
        // go left and odd ones right, 1.2 outside the edge of the 4 wide path.
        float z = -18.0f + 3.0f * static_cast<float>(i / 2);
        float x = i % 2 ? 3.2f : -3.2f;
        // The flower's centre is at the stem's upper end, so the two join. Neither has a collider,
        // so robots can pass through them.
        AddChild(ground, Shape("Flower" + std::to_string(i), SphereMesh(0.28f, 12, 8), blooms[i % 4], {x, 0.45f, z}));
        AddChild(ground, Shape("Stem" + std::to_string(i), CylinderMesh(0.05f, 0.4f, 8), c.tree, {x, 0.25f, z}));
    }
}

// ---------------------------------------------------------------------------------------------
// Sky platform
// ---------------------------------------------------------------------------------------------

void SkyPlatformScenery(const StageDef& s, Json& scenery, Json& ground, Json& decor) {
    // Takes a fourth group, `decor`, for the clouds. Unlike `scenery` it has no navigation
    // modifier, and what goes into it has no colliders.
    const Palette& c = s.colors;
    AddChild(scenery, Scenery("WindTower", {12, 0.1f, 17.0f}, 0,
                              {Shape("Pole", CylinderMesh(0.3f, 7, 12), c.building, {0, 3.5f, 0}),
                               Shape("Beacon", SphereMesh(0.6f, 16, 10), c.roof, {0, 7.3f, 0}),
                               Shape("Sock", ConeMesh(0.6f, 2.2f, 16), c.trim, {1.2f, 6.4f, 0}, {0, 0, 90})},
                              {0, 3.5f, 0}, {1.2f, 7.5f, 1.2f}));
    // The box is as wide as the envelope, 5.2, and starts at the ground, so it closes the area
    // under the balloon too, although the basket is only 1.6 wide. The ropes run from 1.1, inside
    // the basket, to 3.7, inside the envelope.
    AddChild(scenery, Scenery("ParkedBalloon", {-10, 0.1f, 16.5f}, 0,
                              {Shape("Envelope", SphereMesh(2.6f, 24, 16), {0.98f, 0.45f, 0.55f, 1}, {0, 6.2f, 0}, Vector3(0), {1, 1.15f, 1}),
                               Shape("Band", TorusMesh(2.55f, 0.15f, 32, 8), c.fenceTop, {0, 6.2f, 0}),
                               Shape("Basket", RoundedBoxMesh({1.6f, 1.2f, 1.6f}, 0.15f, 2), {0.75f, 0.5f, 0.3f, 1}, {0, 0.6f, 0}),
                               Shape("RopeL", CylinderMesh(0.05f, 2.6f, 6), {0.5f, 0.4f, 0.3f, 1}, {-0.7f, 2.4f, 0}),
                               Shape("RopeR", CylinderMesh(0.05f, 2.6f, 6), {0.5f, 0.4f, 0.3f, 1}, {0.7f, 2.4f, 0})},
                              {0, 4, 0}, {5.2f, 8, 5.2f}));
    // The shell is a cylinder laid along z. Scale applies before rotation, so the 0.8 in its own z
    // ends up as height: the half height is 2.4 * 0.8 = 1.92, the roof is at 3.12 and the lowest
    // part lies below the ground.
    AddChild(scenery, Scenery("Hangar", {17, 0.1f, -10}, 0,
                              {Shape("Shell", CylinderMesh(2.4f, 6, 24), c.building, {0, 1.2f, 0}, {90, 0, 0}, {1, 1, 0.8f}),
                               Shape("Door", BoxMesh({0.12f, 2.2f, 5.6f}), c.fence, {-1.9f, 1.1f, 0})},
                              {0, 1.2f, 0}, {4, 2.4f, 6}));
    // Light strips leading from the start pad to the middle.
    for (int i = 0; i < 6; ++i)
        AddChild(ground, Paint("Strip" + std::to_string(i), {0, 0, -8.0f + 2.5f * static_cast<float>(i)}, {2.4f, 0.02f, 0.4f},
                               i % 2 ? c.fenceTop : c.fence));
    // A sea of cloud far below, so the platform floats in the sky all the way to the horizon.
    AddChild(decor, Shape("CloudSea", CylinderMesh(160, 0.2f, 48), {0.93f, 0.96f, 1.0f, 1}, {0, -12, 0}, Vector3(0), Vector3(1), "Diffuse"));
    // Clouds drifting below and beside the platform.
    const Vector3 at[8] = {{-28, -6, 0}, {30, -7, 8}, {-24, -9, 30}, {26, -5, -20}, {0, -12, 40},
                           {-34, 2, 46}, {36, 4, 50}, {0, 8, 70}};
    // The sizes repeat 3, 4, 5. Each cloud is a flattened sphere: size 5 gives half axes of 9, 3.5
    // and 5.
    for (int i = 0; i < 8; ++i) {
        float size = 3.0f + static_cast<float>(i % 3);
        AddChild(decor, Shape("SkyCloud" + std::to_string(i), SphereMesh(1, 16, 10), {1, 1, 1, 1}, at[i], Vector3(0),
                              {size * 1.8f, size * 0.7f, size}, "Diffuse"));
    }
}

// ---------------------------------------------------------------------------------------------
// Quarry
// ---------------------------------------------------------------------------------------------

void QuarryScenery(const StageDef& s, Json& scenery, Json& ground) {
    const Palette& c = s.colors;
    // The box is moved by 1 in x because the second rock lies to one side: it covers x -5.75 to
    // 7.75, while the rocks together span -4.5 to 8.
    AddChild(scenery, Scenery("Cliff", {-6, 0.1f, 17.5f}, 0,
                              {Shape("RockA", RoundedBoxMesh({9, 6, 3.5f}, 1.2f, 3), c.building, {0, 3, 0}),
                               Shape("RockB", RoundedBoxMesh({5, 4, 3}, 1.0f, 3), Darker(c.building, 0.12f), {5.5f, 2, 0.2f}),
                               Shape("Ledge", RoundedBoxMesh({4, 1, 3.8f}, 0.4f, 2), Lighter(c.building, 0.1f), {-2, 6.2f, 0})},
                              {1, 3, 0}, {13.5f, 6.5f, 3.8f}));
    // The box covers only the mast and its base. Arm, cable and hook reach out to x -6 beyond it,
    // with the hook more than 6 up, so the ground below them stays free for agents 3.6 tall.
    AddChild(scenery, Scenery("Crane", {12, 0.1f, 16.5f}, 0,
                              {Shape("Mast", BoxMesh({0.8f, 9, 0.8f}), c.roof, {0, 4.5f, 0}),
                               Shape("Arm", BoxMesh({7, 0.6f, 0.6f}), c.roof, {-2.5f, 9, 0}),
                               Shape("Weight", RoundedBoxMesh({1.4f, 1.2f, 1.2f}, 0.1f, 2), c.trim, {1.5f, 8.6f, 0}),
                               Shape("Cable", CylinderMesh(0.05f, 2.2f, 6), c.trim, {-5.5f, 7.8f, 0}),
                               Shape("Hook", TorusMesh(0.35f, 0.08f, 16, 6), c.trim, {-5.5f, 6.5f, 0}, {90, 0, 0}),
                               Shape("Base", RoundedBoxMesh({2.4f, 0.6f, 2.4f}, 0.1f, 2), c.trim, {0, 0.3f, 0})},
                              {0, 4.5f, 0}, {2.4f, 9, 2.4f}));
    // One box spans both piles, which is why its centre is moved to z 1.6.
    AddChild(scenery, Scenery("SandPiles", {17, 0.1f, -9}, 0,
                              {Shape("PileA", ConeMesh(2.2f, 2.4f, 24), c.path, {0, 1.2f, 0}),
                               Shape("PileB", ConeMesh(1.6f, 1.8f, 20), Lighter(c.path, 0.1f), {-0.5f, 0.9f, 3.4f})},
                              {0, 1.2f, 1.6f}, {4, 2.4f, 7}));
    AddChild(scenery, Scenery("Digger", {16.5f, 0.1f, 11}, 0,
                              {Shape("Body", RoundedBoxMesh({2.4f, 1.6f, 3}, 0.3f, 2), c.roof, {0, 1.3f, 0}),
                               Shape("Cab", RoundedBoxMesh({1.6f, 1.4f, 1.4f}, 0.2f, 2), Lighter(c.roof, 0.3f), {0, 2.7f, 0.5f}),
                               Shape("Arm", BoxMesh({0.4f, 0.4f, 3}), c.roof, {0, 2.2f, -2.2f}, {-25, 0, 0}),
                               Shape("Track", RoundedBoxMesh({2.8f, 0.6f, 3.4f}, 0.25f, 2), c.trim, {0, 0.3f, 0})},
                              {0, 1.4f, -0.5f}, {2.8f, 2.8f, 4.6f}));
    AddChild(ground, Paint("Track", {0, 0, -5}, {5, 0.02f, 30}, c.path));
    // Pebbles alternate between the sides, 0.9 outside the track's edge, from z -18 to 6.5.
    // Flattened to 0.6, each spans y 0 to 0.3 and so sits 0.1 deep in the ground.
    for (int i = 0; i < 8; ++i)
        AddChild(ground, Shape("Pebble" + std::to_string(i), SphereMesh(0.25f, 10, 8), Darker(c.ground, 0.2f),
                               {(i % 2 ? 3.4f : -3.4f), 0.15f, -18.0f + 3.5f * static_cast<float>(i)}, Vector3(0), {1, 0.6f, 1}));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The map
// ---------------------------------------------------------------------------------------------

Json BuildMap(const StageDef& s) {
    // The key is the name of the root object, the start of the path to the ground and the
    // navigation cache key. The path resolves only while it matches the root's name.
    const std::string key = s.MapKey();
    Json map = Object(key);
    AddComponent(map, {{"type", "SelectMapConverter"}, {"baseMeshRenderer", ComponentRef(key + "/Ground", "MeshRenderer")}});
    AddComponent(map, {{"type", "MapItem"}});
    // The cells fit the agent: its radius of 1.0 is four cells of 0.25, and its climb of 0.5 is
    // five cell heights of 0.1.
    Json settings = {{"agentRadius", 1.0},  {"agentHeight", 3.6}, {"agentSlope", 45}, {"agentClimb", 0.5},
                     {"cellSize", 0.25},    {"cellHeight", 0.1},  {"minRegionArea", 4}, {"tileSize", 40}};
    // Bits 8, 10 and 11 add up to 3328. Ground, fence, scenery and trees are on these layers;
    // paint, start pad, hills, decor and the fall volume are given no layer here. A new solid part
    // needs one of the three to count for navigation.
    AddComponent(map, {{"type", "NavMeshSurface"},
                       {"settings", settings},
                       {"cacheKey", key},
                       {"layerMask", (1 << 8) | (1 << 10) | (1 << 11)},  // Environment, Stage, Wall
                       {"buildOnEnable", false}});
    for (Json& part : Ground(s)) AddChild(map, part);
    // Three groups for the theme to fill: flat things on the ground without colliders, solid
    // scenery that blocks navigation, and distant decoration.
    Json paint = Object("GroundPaint");
    Json scenery = Blocking("Scenery");
    Json decor = Object("Decor");
    // Any name not listed gets the quarry, so a new theme needs its own branch here.
    if (s.name == "FireStation") FireStationScenery(s, scenery, paint);
    else if (s.name == "ClinicGarden") ClinicGardenScenery(s, scenery, paint);
    else if (s.name == "SkyPlatform") SkyPlatformScenery(s, scenery, paint, decor);
    else QuarryScenery(s, scenery, paint);
    // The groups are added only after the theme has filled them, because AddChild stores a copy.
    AddChild(map, paint);
    AddChild(map, Fence(s));
    AddChild(map, scenery);
    AddChild(map, TreeRow(s));
    AddChild(map, StartPad(s));
    // The sky platform has the cloud sea as its horizon; hills would stick out of it.
    if (s.name != "SkyPlatform") AddChild(map, FarHills(s));
    AddChild(map, decor);
    AddChild(map, FallVolume());
    return map;
}

}  // namespace stages
