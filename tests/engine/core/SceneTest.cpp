// Scenes from documents: build order, loading by name or index, held background activation,
// broken documents, and the keep-across-scenes mark.
#include "support/TestEngine.h"

#include "engine/core/Json.h"
#include "engine/core/Document.h"

#include <map>

using namespace engine;

namespace {

// Builds scenes from JSON text kept in a map and checks the objects, references and error messages
// that result. The fixture registers the component class, lists the scenes that may be loaded and
// installs a callback that looks a document up by scene name, so a test can swap the text before
// it loads the scene. A requested load needs a Step before its objects can be inspected, whereas a
// refused one is reported at once.
class Marker : public Behaviour {
public:
    std::string label;
    Ref<GameObject> other;
    Ref<Marker> sibling;
    void Fields(FieldVisitor& v) override {
        MARVASK_FIELD(v, label);
        MARVASK_FIELD(v, other);
        MARVASK_FIELD(v, sibling);
    }
};

class SceneTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Documents name components by class, so Marker must be registered before a document that
        // uses it is built.
        ComponentRegistry::Register<Marker>();
        // The position in this list is the build index: Intro is 0 and Select is 1.
        SceneManager::SetBuildScenes({"Intro", "Select"});
        // Both references give the same path, and the type of the field decides what they become:
        // other gets the Child object, sibling gets the Marker on it. Child is inactive and comes
        // after the components that refer to it, so references must resolve forwards and to
        // inactive objects too.
        docs["Intro"] = R"({"objects": [
            {"name": "Root", "layer": "UI", "tag": "Respawn", "position": [1, 2, 3], "rotation": [0, 90, 0],
             "components": [{"type": "Marker", "label": "intro", "other": {"ref": "Root/Child"},
                             "sibling": {"ref": "Root/Child"}}],
             "children": [{"name": "Child", "active": false, "components": [{"type": "Marker", "label": "c"}]}]}]})";
        docs["Select"] = R"({"objects": [{"name": "SelectRoot"}]})";
        // Captures the fixture and reads docs when called, so later edits to the map are seen. An
        // empty optional means that no such document exists.
        SceneManager::SetDocumentSource([this](const std::string& n) -> std::optional<std::string> {
            auto it = docs.find(n);
            return it == docs.end() ? std::nullopt : std::optional<std::string>(it->second);
        });
    }
    std::map<std::string, std::string> docs;
};

TEST_F(SceneTest, LoadByNameOrIndexBuildsTheDocumentWithItsReferences) {
    SceneManager::LoadScene(0);
    Step();
    Scene* scene = SceneManager::GetActiveScene();
    ASSERT_EQ(scene->name(), "Intro");
    EXPECT_EQ(scene->buildIndex(), 0);
    GameObject* root = GameObject::Find("Root");
    ASSERT_NE(root, nullptr);
    // The layer name "UI" in the document has become the number 5.
    EXPECT_EQ(root->layer, 5);
    EXPECT_EQ(root->tag, "Respawn");
    EXPECT_NEAR(glm::distance(root->transform()->position(), Vector3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(root->transform()->eulerAngles().y, 90.0f, 1e-3f);
    auto* marker = root->GetComponent<Marker>();
    EXPECT_EQ(marker->label, "intro");
    GameObject* child = root->transform()->Find("Child")->gameObject();
    EXPECT_EQ(marker->other, child);
    EXPECT_EQ(marker->sibling, child->GetComponent<Marker>());
    EXPECT_FALSE(child->activeSelf());
    EXPECT_EQ(GameObject::Find("Child"), nullptr) << "Find sees active objects only";

    SceneManager::LoadScene("Select");
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Select");
    EXPECT_EQ(GameObject::Find("Root"), nullptr);
}

TEST_F(SceneTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    auto op = SceneManager::LoadSceneAsync("Select");
    // Set before the first Step, so that the load cannot activate before the hold is in place.
    op->allowSceneActivation = false;
    bool completed = false;
    op->completed = [&](AsyncOperation&) { completed = true; };
    // Several frames pass to show that progress stays at 0.9 and does not creep on to 1 while
    // activation is held.
    Step(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(SceneManager::GetActiveScene()->name(), "Select");
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Select");
}

TEST_F(SceneTest, KeptObjectsSurviveLoadsAndReloadingTheActiveSceneRebuildsIt) {
    GameObject* kept = GameObject::Create("Kept");
    Object::DontDestroyOnLoad(kept);
    SceneManager::LoadScene("Intro");
    Step();
    // Held as a Ref because the reload destroys this object, and only a Ref turns null to show it.
    Ref<GameObject> firstRoot = GameObject::Find("Root");
    // Naming the scene that is already active must rebuild it, not be skipped as a load with
    // nothing to do.
    SceneManager::LoadScene(SceneManager::GetActiveScene()->name());
    Step();
    EXPECT_EQ(firstRoot, nullptr);
    EXPECT_NE(GameObject::Find("Root"), nullptr);
    // The same pointer as before both loads, so the object was carried over and not created anew.
    EXPECT_EQ(GameObject::Find("Kept"), kept);
}

TEST_F(SceneTest, BrokenDocumentsAreReportedByNameAndStopTheRun) {
    docs["Intro"] = R"({"objects": [{"name": "X", "components": [{"type": "NoSuchComponent"}]}]})";
    SceneManager::LoadScene("Intro");
    Step();
    // The message leads from the document's path to the object's name and then to the problem.
    EXPECT_TRUE(Logged("scenes/Intro.json: X: unknown component type \"NoSuchComponent\""));
    EXPECT_TRUE(engine().hasContentError());

    docs["Select"] = "{ not json";
    SceneManager::LoadScene("Select");
    Step();
    EXPECT_TRUE(Logged("scenes/Select.json: not valid JSON"));

    SceneManager::LoadScene("Missing");
    EXPECT_TRUE(Logged("Missing")) << "a scene outside the build list is refused with a message";
}

}  // namespace

namespace {

class Kinded : public engine::Behaviour {
public:
    // Shares its name with the document key that otherwise gives a component's class, which is the
    // clash tested below.
    int type = 0;
    void Fields(engine::FieldVisitor& v) override { MARVASK_FIELD(v, type); }
};

TEST_F(SceneTest, AComponentWithATypeFieldIsNamedByComponent) {
    engine::ComponentRegistry::Register<Kinded>();
    // A names its class with "component", which leaves "type" free to carry the field value 2. B
    // names its class with "type", so its field must keep the default 0.
    docs["Intro"] = R"({"objects": [{"name": "A", "components": [{"component": "Kinded", "type": 2}]},
                                     {"name": "B", "components": [{"type": "Kinded"}]}]})";
    engine::SceneManager::LoadScene("Intro");
    Step();
    EXPECT_FALSE(engine().hasContentError());
    EXPECT_EQ(engine::GameObject::Find("A")->GetComponent<Kinded>()->type, 2);
    EXPECT_EQ(engine::GameObject::Find("B")->GetComponent<Kinded>()->type, 0) << "the class name is not a field";
    engine::Json written = engine::Documents::WriteObject(engine::GameObject::Find("A"));
    // The writer has to use "component" for the class here, since "type" is taken by the field.
    EXPECT_EQ(written["components"][0]["component"], "Kinded");
    EXPECT_EQ(written["components"][0]["type"], 2);
}

}  // namespace
