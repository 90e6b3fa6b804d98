// Instantiate: deep clones whose internal references point at the clones, clones of clones,
// and component settings copied through their field lists.
#include "support/TestEngine.h"

#include "engine/core/Json.h"
#include "engine/core/Document.h"

using namespace engine;

namespace {

// Checks that cloning an object tree redirects references held inside the tree to the matching
// clones, while references to anything outside it keep their target. A behaviour holding a
// counter, a list and several kinds of reference sits on a small tree, and its Fields method
// decides which members a clone or a written document carries. The tests clone that tree whole,
// clone a clone, clone from a single component and pass the tree through a JSON document, then
// follow the references in the result.
class Linker : public Behaviour {
public:
    int count = 0;
    std::vector<float> weights;
    Ref<GameObject> target;
    Ref<Linker> peer;
    std::vector<Ref<Transform>> slots;
    // Left out of Fields, so a clone starts at 0 and its own Awake brings it to 1.
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
    void Fields(FieldVisitor& v) override {
        MARVASK_FIELD(v, count);
        MARVASK_FIELD(v, weights);
        MARVASK_FIELD(v, target);
        MARVASK_FIELD(v, peer);
        MARVASK_FIELD(v, slots);
    }
};

class InstantiateTest : public test::EngineTest {
protected:
    // Root(Linker) with children A(Linker) and B; root links to A, B and an outside object.
    GameObject* MakeTree() {
        // Created without a parent, so it lies outside Root's tree and a clone of Root must still
        // point at this very object.
        outside = GameObject::Create("Outside");
        GameObject* root = GameObject::Create("Root");
        GameObject* a = GameObject::Create("A", root->transform());
        GameObject* b = GameObject::Create("B", root->transform());
        b->SetActive(false);
        auto* rl = root->AddComponent<Linker>();
        auto* al = a->AddComponent<Linker>();
        rl->count = 3;
        rl->weights = {0.5f, 2.0f};
        rl->target = outside;
        rl->peer = al;
        rl->slots = {a->transform(), b->transform()};
        // Together with rl->peer this makes the two Linkers point at each other, so remapping has
        // to work both down and up the tree.
        al->peer = rl;
        al->SetEnabled(false);
        root->transform()->SetPosition(Vector3(5, 0, 0));
        a->transform()->SetLocalPosition(Vector3(0, 1, 0));
        return root;
    }
    GameObject* outside = nullptr;
};

TEST_F(InstantiateTest, CloneRemapsInsideReferencesAndKeepsOutsideOnes) {
    GameObject* original = MakeTree();
    GameObject* clone = Instantiate(original);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name, "Root(Clone)");
    auto* rl = clone->GetComponent<Linker>();
    GameObject* ca = clone->transform()->Find("A")->gameObject();
    GameObject* cb = clone->transform()->Find("B")->gameObject();
    EXPECT_EQ(rl->count, 3);
    EXPECT_EQ(rl->weights, (std::vector<float>{0.5f, 2.0f}));
    EXPECT_EQ(rl->target, outside);
    EXPECT_EQ(rl->peer, ca->GetComponent<Linker>());
    EXPECT_EQ(ca->GetComponent<Linker>()->peer, rl);
    ASSERT_EQ(rl->slots.size(), 2u);
    EXPECT_EQ(rl->slots[0], ca->transform());
    EXPECT_EQ(rl->slots[1], cb->transform());
    EXPECT_FALSE(cb->activeSelf());
    EXPECT_FALSE(ca->GetComponent<Linker>()->enabled());
    // With no pose passed, the clone keeps Root's (5, 0, 0), and A's local (0, 1, 0) adds up to
    // (5, 1, 0).
    EXPECT_EQ(ca->transform()->position(), Vector3(5, 1, 0));
    EXPECT_EQ(rl->awakeCount, 1) << "the clone wakes once; runtime state is not copied";
}

TEST_F(InstantiateTest, CloneOfACloneStillPointsInsideItself) {
    GameObject* first = Instantiate(MakeTree());
    // The position passed here replaces the (5, 0, 0) that the first clone took over from Root.
    GameObject* second = Instantiate(first, Vector3(0, 0, 9), Quat::identity());
    EXPECT_EQ(second->name, "Root(Clone)(Clone)");
    EXPECT_EQ(second->transform()->position(), Vector3(0, 0, 9));
    auto* rl = second->GetComponent<Linker>();
    EXPECT_EQ(rl->peer->gameObject()->transform()->parent(), second->transform());
    EXPECT_EQ(rl->target, outside);
}

TEST_F(InstantiateTest, CloneUnderAParentAndOfAComponent) {
    GameObject* original = MakeTree();
    GameObject* holder = GameObject::Create("Holder");
    Linker* a = original->transform()->Find("A")->gameObject()->GetComponent<Linker>();
    // Passing a component clones the object it sits on and returns the clone's matching component.
    // Root is A's parent and not part of the copied tree.
    Linker* cloneOfA = Instantiate(a, holder->transform());
    ASSERT_NE(cloneOfA, nullptr);
    EXPECT_EQ(cloneOfA->gameObject()->transform()->parent(), holder->transform());
    EXPECT_EQ(cloneOfA->peer, original->GetComponent<Linker>()) << "outside the cloned tree: kept";
}

TEST_F(InstantiateTest, DocumentsRoundTripThroughWriteAndBuild) {
    // BuildObject has to find the class by its name in the document, so it must be registered
    // first.
    ComponentRegistry::Register<Linker>();
    GameObject* original = MakeTree();
    Json doc = Documents::WriteObject(original);
    DocumentResult built = Documents::BuildObject(doc, nullptr, "round-trip");
    ASSERT_TRUE(built.ok()) << built.errors.front();
    GameObject* copy = built.roots.front();
    auto* rl = copy->GetComponent<Linker>();
    EXPECT_EQ(rl->count, 3);
    EXPECT_EQ(rl->peer->gameObject()->name, "A");
    // The original's child is also called A, so the name alone would not show that the reference
    // was rebuilt.
    EXPECT_NE(rl->peer->gameObject(), original->transform()->Find("A")->gameObject());
    EXPECT_EQ(rl->target, nullptr) << "a reference outside the written tree is not written";
}

}  // namespace
