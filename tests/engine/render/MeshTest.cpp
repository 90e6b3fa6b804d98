// Procedural primitives face outward with unit normals and matching UVs; merging keeps the parts'
// places, colours and faces.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"

namespace {

using namespace engine;

// Checks mesh geometry by walking index triples and comparing each triangle's cross product with
// the direction that should be outward. A table gives each primitive a maker and an expected size
// for one parameterised test. The other tests start from primitives and change them: merging
// parts, replacing the triangles of one submesh, or asking for simpler levels. Levels are made
// when simplerLevels is called and belong to their mesh, so the tests also cover how long they
// live and when a mesh gets none.
struct PrimitiveCase {
    const char* name;
    // A plain function pointer, filled from lambdas without captures, so each mesh is made inside
    // its test and not while the table is set up.
    std::shared_ptr<Mesh> (*make)();
    Vector3 size;  // expected bounds size
};

// Sizes follow from the arguments. The torus is 2 * (0.5 + 0.2) = 1.4 wide and 2 * 0.2 = 0.4 high;
// the capsule's height of 2 includes its round ends.
const PrimitiveCase kPrimitives[] = {
    {"Box",
     [] {
         return Primitives::Box({1, 2, 3});
     },
     {1, 2, 3}},
    {"RoundedBox",
     [] {
         return Primitives::RoundedBox({2, 1, 1}, 0.25f, 3);
     },
     {2, 1, 1}},
    {"Sphere", [] { return Primitives::Sphere(0.5f, 24, 16); }, {1, 1, 1}},
    {"Cylinder", [] { return Primitives::Cylinder(0.5f, 2, 24); }, {1, 2, 1}},
    {"Capsule", [] { return Primitives::Capsule(0.5f, 2, 24, 8); }, {1, 2, 1}},
    {"Cone", [] { return Primitives::Cone(0.5f, 1, 24); }, {1, 1, 1}},
    {"Torus", [] { return Primitives::Torus(0.5f, 0.2f, 32, 16); }, {1.4f, 0.4f, 1.4f}},
    {"Plane",
     [] {
         return Primitives::Plane({4, 6}, 3);
     },
     {4, 0, 6}},
    {"Quad",
     [] {
         return Primitives::Quad({2, 1});
     },
     {2, 1, 0}},
};

class Primitive : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitive, FacesOutwardWithUnitNormalsAndBounds) {
    auto mesh = GetParam().make();
    ASSERT_GT(mesh->triangleCount(), 0);
    // These assertions end the test on a mismatch, because the loop below looks up normals with
    // vertex indices.
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
    for (const Vector3& n : mesh->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    int outward = 0, degenerate = 0;
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
        Vector3 a = mesh->vertices[mesh->indices[i]], b = mesh->vertices[mesh->indices[i + 1]],
                c = mesh->vertices[mesh->indices[i + 2]];
        Vector3 face = glm::cross(b - a, c - a);
        // A triangle with two corners in one place has no direction, and normalizing its zero
        // cross product would give no usable number. It is counted so that the total below still
        // adds up.
        if (glm::length(face) < 1e-9f) {
            ++degenerate;
            continue;
        }
        // The sum is not averaged, because only its direction matters.
        Vector3 n = mesh->normals[mesh->indices[i]] + mesh->normals[mesh->indices[i + 1]] +
                    mesh->normals[mesh->indices[i + 2]];
        // Clockwise seen from the front: (b - a) x (c - a) points along the normals.
        if (glm::dot(face, n) > 0) ++outward;
        // Smooth shapes keep each face close to its vertex normals.
        EXPECT_GT(glm::dot(glm::normalize(face), glm::normalize(n)), 0.3f);
    }
    // Every triangle must be either outward or degenerate; a single one facing inward makes the
    // sum fall short.
    EXPECT_EQ(outward + degenerate, mesh->triangleCount());
    EXPECT_LT(glm::distance(mesh->bounds().size(), GetParam().size), 1e-3f);
    EXPECT_LT(glm::length(mesh->bounds().center), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(All, Primitive, ::testing::ValuesIn(kPrimitives),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshCombine, PlacesColoursAndSplitsParts) {
    auto box = Primitives::Box();
    Matrix4x4 right = glm::translate(Matrix4x4(1), Vector3(3, 0, 0));
    // With false each part keeps a submesh of its own; the last check passes true and gets a
    // single one.
    auto merged = Mesh::Combine({{box, Matrix4x4(1), Colors::red}, {box, right, Colors::blue}}, false);
    ASSERT_EQ(merged->vertexCount(), box->vertexCount() * 2);
    EXPECT_EQ(merged->triangleCount(), box->triangleCount() * 2);
    EXPECT_EQ(merged->subMeshCount(), 2);
    // Parts are appended in order, so the second range starts right after the first box's indices.
    EXPECT_EQ(merged->GetSubMesh(1).indexStart, static_cast<uint32_t>(box->indices.size()));
    EXPECT_EQ(merged->colors.front(), Colors::red);
    EXPECT_EQ(merged->colors.back(), Colors::blue);
    EXPECT_LT(glm::distance(merged->bounds().min(), Vector3(-0.5f)), 1e-5f);
    // The moved unit box is centred at x = 3 and reaches 3 + 0.5 = 3.5; y and z stay at 0.5.
    EXPECT_LT(glm::distance(merged->bounds().max(), Vector3(3.5f, 0.5f, 0.5f)), 1e-5f);
    EXPECT_EQ(Mesh::Combine({{box}, {box, right}}, true)->subMeshCount(), 1);
}

TEST(MeshCombine, MirroredPartsStayWoundOutward) {
    auto box = Primitives::Box();
    // A negative scale on one axis turns the winding around, so Combine has to swap the corner
    // order of such a part or its faces would point inward.
    auto mirrored = Mesh::Combine({{box, glm::scale(Matrix4x4(1), Vector3(-1, 1, 1))}});
    for (size_t i = 0; i < mirrored->indices.size(); i += 3) {
        Vector3 a = mirrored->vertices[mirrored->indices[i]],
                b = mirrored->vertices[mirrored->indices[i + 1]],
                c = mirrored->vertices[mirrored->indices[i + 2]];
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), mirrored->normals[mirrored->indices[i]]), 0);
    }
}

TEST(MeshSubMeshes, SetTrianglesReplacesOneRangeAndKeepsTheOthers) {
    auto mesh = Primitives::Quad();
    // A copy, since SetTriangles changes the mesh's own index list.
    std::vector<uint32_t> first = mesh->indices;
    // Submesh 1 does not exist yet, so this call adds it behind the quad's own triangles.
    mesh->SetTriangles({0, 1, 2}, 1);
    ASSERT_EQ(mesh->subMeshCount(), 2);
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, first.size());
    EXPECT_EQ(mesh->GetSubMesh(1).indexCount, 3u);
    uint64_t version = mesh->version();
    mesh->SetTriangles({2, 1, 0}, 0);
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 3u);
    // Submesh 0 has shrunk to three indices, so the range behind it must move up to start at 3.
    EXPECT_EQ(mesh->GetSubMesh(1).indexStart, 3u);
    // The version has to grow with an edit, so that whoever remembers an older number can tell
    // that the mesh changed.
    EXPECT_GT(mesh->version(), version);
}

}  // namespace

namespace {

TEST(MeshLod, SimplerLevelsKeepTheShapeAndItsParts) {
    auto sphere = Primitives::Sphere(1.0f, 50, 50);
    // The first 300 indices, 100 triangles, are repeated as a second part to show that simplifying
    // keeps submeshes apart.
    sphere->SetTriangles(std::vector<uint32_t>(sphere->indices.begin(), sphere->indices.begin() + 300), 1);
    const auto& levels = sphere->simplerLevels();
    ASSERT_GE(levels.size(), 2u);
    for (size_t i = 0; i < levels.size(); ++i) {
        const Mesh& level = *levels[i];
        // Level 0 is compared with the sphere itself and each later level with the one before it.
        EXPECT_LT(level.triangleCount(), (i == 0 ? *sphere : *levels[i - 1]).triangleCount());
        EXPECT_EQ(level.subMeshCount(), 2);
        // Every corner stays on (near) the sphere and the bounds barely move.
        for (const Vector3& v : level.vertices) EXPECT_NEAR(glm::length(v), 1.0f, 0.25f);
        EXPECT_LT(glm::distance(level.bounds().size(), Vector3(2)), 0.5f);
        // Faces still point outward.
        int outward = 0;
        for (size_t k = 0; k < level.indices.size(); k += 3) {
            Vector3 a = level.vertices[level.indices[k]], b = level.vertices[level.indices[k + 1]],
                    c = level.vertices[level.indices[k + 2]];
            // The sphere is centred on the origin, so the sum of the corners points outward and no
            // stored normals are needed.
            if (glm::dot(glm::cross(b - a, c - a), a + b + c) > 0) ++outward;
        }
        // Simplifying may turn a few thin faces, so up to about five in a hundred are allowed to
        // fail.
        EXPECT_GT(outward, level.triangleCount() * 95 / 100);
    }
    // Compares addresses: the second call must return the same list, not an equal one made again.
    EXPECT_EQ(&sphere->simplerLevels(), &levels) << "levels are kept until the mesh changes";
    EXPECT_EQ(levels.front()->simplerLevels().size(), 0u) << "a level has no levels of its own";
}

// A mesh drawn small on screen once (so its levels were made) still goes when its last holder
// lets go: a stage's meshes must not stay in memory after the stage is left.
TEST(MeshLod, AMeshWithLevelsIsFreedWithItsLevels) {
    // Weak pointers watch both meshes without keeping them alive.
    std::weak_ptr<const Mesh> mesh, level;
    {
        auto sphere = Primitives::Sphere(1.0f, 50, 50);
        // The levels have to exist before the sphere goes: a level that held a shared pointer back
        // to its source would keep both in memory.
        ASSERT_FALSE(sphere->simplerLevels().empty());
        mesh = sphere;
        level = sphere->simplerLevels().front();
    }
    EXPECT_TRUE(mesh.expired());
    EXPECT_TRUE(level.expired());
}

TEST(MeshLod, SmallAndOftenEditedMeshesGetNoLevels) {
    auto box = Primitives::Box();
    EXPECT_TRUE(box->simplerLevels().empty());
    auto dynamic = Primitives::Sphere(1.0f, 50, 50);
    // Each round edits the mesh and asks for levels again, as a mesh animated every frame would.
    for (int frame = 0; frame < 5; ++frame) {
        dynamic->MarkModified();
        dynamic->simplerLevels();
    }
    // No edit comes between this call and the last one in the loop, so the empty list comes from
    // the earlier edits.
    EXPECT_TRUE(dynamic->simplerLevels().empty());
}

}  // namespace
