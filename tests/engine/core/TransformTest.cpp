// Transform conventions: Euler order, headings, world/local conversions and re-parenting.
#include "support/TestEngine.h"

using namespace engine;

namespace {

// Checks rotation conventions on bare quaternions, then pose composition, re-parenting and child
// lookup on real objects. The math test needs no engine, while the others run on the engine
// fixture. Vectors are compared by distance within a tolerance, because rotations leave small
// rounding errors.
bool Near(Vector3 a, Vector3 b, float eps = 1e-4f) { return glm::distance(a, b) < eps; }

TEST(Math, EulerAnglesFollowTheGameConventions) {
    // A camera at Euler (20, 0, 0) looks 20 degrees down along +z; a heading of 90 faces +x.
    Vector3 look = Quat::Euler(20, 0, 0) * Vectors::forward;
    // The sine of 20 degrees is about 0.342, so y must be about -0.342; a positive value would
    // mean looking up.
    EXPECT_NEAR(look.y, -std::sin(20 * Mathf::Deg2Rad), 1e-5f);
    EXPECT_TRUE(Near(Quat::Euler(0, 90, 0) * Vectors::forward, Vectors::right));
    struct Case {
        // Angles are compared as plain numbers, so ToEuler must return them in the 0 to 360 range:
        // 350 has to come back as 350, not as -10.
        Vector3 euler;
    } cases[] = {{{10, 20, 30}}, {{350, 185, 5}}, {{0, 270, 0}}, {{45, 0, 300}}};
    for (const auto& c : cases) {
        Vector3 back = Quat::ToEuler(Quat::Euler(c.euler));
        EXPECT_TRUE(Near(back, c.euler, 1e-2f)) << back.x << "," << back.y << "," << back.z;
    }
    EXPECT_LT(Quat::Angle(Quat::LookRotation(Vectors::right), Quat::Euler(0, 90, 0)), 0.01f);
}

class TransformTest : public test::EngineTest {};

TEST_F(TransformTest, WorldPoseComposesAndReparentingKeepsWorldOrLocalPose) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    parent->transform()->SetRotation(Quat::Euler(0, 90, 0));
    parent->transform()->SetLocalScale(Vector3(2));
    GameObject* child = GameObject::Create("Child", parent->transform());
    child->transform()->SetLocalPosition(Vector3(0, 0, 1));
    // The local (0, 0, 1) is scaled by 2 to (0, 0, 2), turned by 90 degrees to (2, 0, 0) and moved
    // by (10, 0, 0).
    EXPECT_TRUE(Near(child->transform()->position(), Vector3(12, 0, 0)));
    EXPECT_TRUE(Near(child->transform()->forward(), Vectors::right));
    EXPECT_TRUE(Near(parent->transform()->InverseTransformPoint(Vector3(12, 0, 0)), Vector3(0, 0, 1)));

    child->transform()->SetParent(nullptr, true);
    EXPECT_TRUE(Near(child->transform()->position(), Vector3(12, 0, 0)));
    // Keeping the world pose folds the former parent's scale of 2 into the child's local scale.
    EXPECT_TRUE(Near(child->transform()->localScale(), Vector3(2)));

    child->transform()->SetParent(parent->transform(), false);
    // With false the local numbers stay as they are and are now read relative to the parent, so
    // the world position changes.
    EXPECT_TRUE(Near(child->transform()->localPosition(), Vector3(12, 0, 0)));

    parent->transform()->SetPosition(Vector3(0));
    // The parent now sits at the origin, and its scale of 2 turns the local 12 into 24 before the
    // rotation.
    EXPECT_TRUE(Near(child->transform()->position(), Quat::Euler(0, 90, 0) * Vector3(24, 0, 0)))
        << "children follow a moved parent";
}

TEST_F(TransformTest, SiblingOrderFindAndChildren) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* b = GameObject::Create("B", root->transform());
    GameObject::Create("Leaf", b->transform());
    EXPECT_EQ(root->transform()->GetChild(0), a->transform());
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(root->transform()->GetChild(1), a->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(root->transform()->Find("B/Leaf")->gameObject()->name, "Leaf");
    EXPECT_EQ(root->transform()->Find("Leaf"), nullptr) << "Find looks at direct children by name";
    // This path starts at the root object's name, unlike Transform's Find, whose path is relative
    // to the transform.
    EXPECT_EQ(GameObject::Find("Root/B/Leaf")->name, "Leaf");
    b->transform()->SetParent(a->transform());
    EXPECT_EQ(a->transform()->childCount(), 1);
    // B now sits under A and A under Root, so this call would close a loop; Root must be left
    // without a parent.
    root->transform()->SetParent(b->transform());  // a cycle is refused
    EXPECT_EQ(root->transform()->parent(), nullptr);
}

}  // namespace
