// Lifecycle order of behaviours across objects, activation, enabling and destruction.
#include "support/TestEngine.h"

#include "engine/core/Document.h"
#include "engine/core/internal/Lifecycle.h"

using namespace engine;

namespace {

// Each recorder appends its label and the name of the hook to this one list, and the tests compare
// the list with the exact sequence they expect. Because all recorders share it, the order between
// parent and child shows up as well as the order of hooks on one object. The usual course is to
// build on an inactive object, set labels, activate, and then step frames, clearing the list
// between phases so that each comparison covers one phase.
std::vector<std::string> calls;

class Recorder : public Behaviour {
public:
    std::string label;
    void Awake() override { calls.push_back(label + ".Awake"); }
    void OnEnable() override { calls.push_back(label + ".OnEnable"); }
    void Start() override { calls.push_back(label + ".Start"); }
    void Update() override { calls.push_back(label + ".Update"); }
    void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
    void FixedUpdate() override { calls.push_back(label + ".FixedUpdate"); }
    void OnDisable() override { calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
    void OnApplicationQuit() override { calls.push_back(label + ".OnApplicationQuit"); }
};

// The caller must deactivate g beforehand, otherwise the first entries would be logged with an
// empty label, as ".Awake" and ".OnEnable".
Recorder* AddRecorder(GameObject* g, std::string label) {
    // Awake runs inside AddComponent on an active object, before the label is set; so build inactive.
    auto* r = g->AddComponent<Recorder>();
    r->label = std::move(label);
    return r;
}

class LifecycleTest : public test::EngineTest {
protected:
    void SetUp() override {
        // Set before the base SetUp runs. Each Step then advances 0.02 s, which the delayed
        // destroy test counts on.
        frameTime = 0.02f;
        EngineTest::SetUp();
        // The list outlives a single test, so entries left by an earlier one would otherwise spoil
        // the next comparison.
        calls.clear();
    }
};

TEST_F(LifecycleTest, ActivationRunsAwakeAndOnEnableParentFirstThenStartBeforeFirstUpdate) {
    GameObject* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("Child", parent->transform());
    AddRecorder(parent, "P");
    AddRecorder(child, "C");
    EXPECT_TRUE(calls.empty()) << "nothing runs on an inactive object";

    parent->SetActive(true);
    // Each object finishes both of its hooks before its child begins; it is not all Awake calls
    // first and then all OnEnable calls.
    EXPECT_EQ(calls, (std::vector<std::string>{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));

    calls.clear();
    Step();
    // Within a frame the order is by hook first and by object second: both Start calls come before
    // either FixedUpdate, and so on.
    EXPECT_EQ(calls, (std::vector<std::string>{"P.Start", "C.Start", "P.FixedUpdate", "C.FixedUpdate", "P.Update",
                                               "C.Update", "P.LateUpdate", "C.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwokenButNotEnabledOrStarted) {
    GameObject* g = GameObject::Create("G");
    g->SetActive(false);
    Recorder* r = AddRecorder(g, "R");
    // Disabled while the object is still inactive, so that no OnEnable slips in when the object is
    // activated.
    r->SetEnabled(false);
    g->SetActive(true);
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"R.Awake"}));

    calls.clear();
    r->SetEnabled(true);
    Step();
    // Awake is not repeated, and Start was only postponed to the first frame in which the
    // behaviour is enabled.
    EXPECT_EQ(calls, (std::vector<std::string>{"R.OnEnable", "R.Start", "R.FixedUpdate", "R.Update", "R.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingCallsOnDisableOnceAndStopsUpdates) {
    GameObject* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("Child", parent->transform());
    AddRecorder(parent, "P");
    AddRecorder(child, "C");
    parent->SetActive(true);
    Step();
    calls.clear();

    parent->SetActive(false);
    // The child's own flag stays true while its parent is off, which is why reactivating the
    // parent alone brings the child back.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    // The object is already inactive, so this second call must not add another pair of OnDisable
    // entries.
    parent->SetActive(false);
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"P.OnDisable", "C.OnDisable"}));

    calls.clear();
    parent->SetActive(true);
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"P.OnEnable", "C.OnEnable", "P.FixedUpdate", "C.FixedUpdate",
                                               "P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"}))
        << "Start and Awake run only once";
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameForTheWholeTree) {
    GameObject* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("Child", parent->transform());
    AddRecorder(parent, "P");
    Recorder* c = AddRecorder(child, "C");
    parent->SetActive(true);
    Step();
    // A Ref compares equal to nullptr once its target is destroyed. The raw pointers cannot tell,
    // so they are not used after the Step that destroys the tree.
    Ref<GameObject> parentRef = parent;
    Ref<Recorder> childRef = c;

    Object::Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the frame ends";
    calls.clear();
    Step();
    EXPECT_EQ(parentRef, nullptr);
    EXPECT_EQ(childRef, nullptr);
    // The request came before this Step, yet the tree still gets a full frame of updates. Both
    // OnDisable calls then come before the first OnDestroy.
    EXPECT_EQ(calls, (std::vector<std::string>{"P.FixedUpdate", "C.FixedUpdate", "P.Update", "C.Update",
                                               "P.LateUpdate", "C.LateUpdate", "P.OnDisable", "C.OnDisable",
                                               "P.OnDestroy", "C.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("Parent"), nullptr);
}

TEST_F(LifecycleTest, DestroyOfAComponentKeepsItsObjectAndNeverAwokenGetsNoOnDestroy) {
    GameObject* g = GameObject::Create("G");
    g->SetActive(false);
    Recorder* r = AddRecorder(g, "R");
    Ref<Recorder> ref = r;
    // The object was never activated, so the recorder has had no Awake, and its removal must log
    // neither OnDisable nor OnDestroy.
    Object::Destroy(r);
    Step();
    EXPECT_EQ(ref, nullptr);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(g->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(g->transform(), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    GameObject* g = GameObject::Create("G");
    Ref<GameObject> ref = g;
    Object::Destroy(g, 0.1f);
    Step(4);  // 0.08 s
    EXPECT_TRUE(ref);
    // The fifth frame brings the elapsed time to 0.1 s, the delay that was asked for.
    Step(1);
    EXPECT_EQ(ref, nullptr);
}

TEST_F(LifecycleTest, ApplicationQuitReachesEveryBehaviourThenTearsDown) {
    GameObject* g = GameObject::Create("G");
    g->SetActive(false);
    AddRecorder(g, "R");
    g->SetActive(true);
    Step();
    calls.clear();
    // Everything happens inside this call, without a Step: the quit hook runs while the behaviour
    // is still enabled, then it is disabled and destroyed.
    engine().Shutdown();
    EXPECT_EQ(calls, (std::vector<std::string>{"R.OnApplicationQuit", "R.OnDisable", "R.OnDestroy"}));
}

TEST_F(LifecycleTest, OnlyBehavioursThatOverrideUpdateStayInTheUpdateList) {
    class Idle : public Behaviour {};
    for (int i = 0; i < 5; ++i) GameObject::Create("Idle")->AddComponent<Idle>();
    GameObject::Create("Busy")->AddComponent<Recorder>();
    Step(2);
    // Six behaviours were added, but Idle overrides nothing, so only the Recorder counts.
    EXPECT_EQ(engine().lifecycle().listSize(kHookUpdate), 1u);
}

}  // namespace
