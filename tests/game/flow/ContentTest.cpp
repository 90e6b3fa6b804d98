// The shipped content passes the content check, tables are read through the common asset group,
// and a broken table stops the load with one message naming its file, leaving the save untouched.
#include "game/data/DataManager.h"
#include "game/data/UserManager.h"
#include "game/flow/AddressableIntroBehaviour.h"
#include "game/flow/AddressableManager.h"
#include "game/flow/ContentCheck.h"
#include "game/flow/FlowTestSupport.h"

namespace {

// Runs the unbroken content through the catalog check, the content check, a build of each
// catalogued prefab and a load of the four scenes, then follows data tables from the asset group
// into the managers. A second, parameterized fixture spoils the theme table before the engine
// starts and watches the load stop. Both rely on GameTest for a fresh copy and preference store,
// so files may be rewritten freely during a test.
class ShippedContent : public flowtest::GameTest {};

TEST_F(ShippedContent, PassesTheContentCheckAndEveryDocumentBuilds) {
    std::vector<std::string> problems = assets->catalog().Check(content);
    // The streamed front() is evaluated only when the expectation fails, so an empty list is never
    // read.
    EXPECT_TRUE(problems.empty()) << problems.front();
    problems = ContentCheck::Run(content, assets->catalog(), {"IntroScene", "SelectScene", "CharacterAssemblyScene", "PlayModeScene"});
    EXPECT_TRUE(problems.empty()) << problems.front();
    int prefabs = 0;
    for (const auto& entry : assets->catalog().entries()) {
        if (entry.type != "prefab") continue;
        ++prefabs;
        engine::Json request = {{"prefab", entry.key}};
        auto built = engine::Documents::BuildObject(request, nullptr, entry.key);
        EXPECT_TRUE(built.ok()) << built.errors.front();
        // Destroys the built roots at once, so the objects of one prefab are not still around for
        // the scene loads below.
        for (auto* r : built.roots) engine::Object::Destroy(r);
    }
    // Guards the loop above, which would pass without building anything if no entry had the type
    // "prefab".
    EXPECT_GE(prefabs, 4);
    for (const char* scene : {"IntroScene", "SelectScene", "CharacterAssemblyScene", "PlayModeScene"}) {
        LoadScene(scene);
        EXPECT_EQ(ActiveScene(), scene);
        EXPECT_FALSE(engine().hasContentError()) << scene;
    }
    EXPECT_FALSE(Logged("broken content"));
    EXPECT_FALSE(Logged("unknown component type"));
}

TEST_F(ShippedContent, TablesComeFromTheLoadedGroupNotFromTheFiles) {
    LoadScene("IntroScene");
    const std::filesystem::path characters = content / AssetFileOf("Data_Character");
    // A one-record table takes the place of the shipped one before LoadAssets runs, so the name
    // "Max" checked at the end can be traced to this text.
    flowtest::WriteText(characters, R"([{"id": 3, "devName": "Max", "hasOpen": 0}])");
    AddressableManager::Instance->LoadAssets();
    Step(10);
    ASSERT_NE(AddressableManager::Instance->GetAssetByKey<std::string>("Data_Character"), nullptr);
    // The file changes after the load: Init must read what was loaded.
    flowtest::WriteText(characters, "not json");
    // Succeeds only if the tables come from memory, since the file on disk no longer parses by
    // now.
    ASSERT_TRUE(InitDataTables());
    EXPECT_EQ(DataManager::Instance->GetCharacterDataById(3).devName, "Max");
    EXPECT_TRUE(UserManager::Instance->IsHaveCharacter(3)) << "free content granted";
}

// A corrupt table in the copy, as text that is not JSON or as JSON of the wrong shape.
struct BrokenTable {
    const char* text;
    const char* expected;  // part of the message
};

class BrokenContent : public flowtest::GameTest, public ::testing::WithParamInterface<BrokenTable> {
protected:
    void ChangeContent() override {
        // The path must stay the one named in the expected messages, "tables/Data_Theme.json".
        flowtest::WriteText(content / "tables" / "Data_Theme.json", GetParam().text);
    }
};

TEST_P(BrokenContent, StopsWithOneMessageNamingTheFileAndLeavesTheSaveAlone) {
    LoadScene("IntroScene");
    // Known values are planted under both save keys, and the store's file is read only after both
    // are written. Any later write by the failing load then shows up as a difference.
    engine::PlayerPrefs::SetString("s", R"({"characters":[5]})");
    engine::PlayerPrefs::SetString("sl", R"({"language":"Korean"})");
    std::string savedFile = flowtest::ReadText(root / "data" / "prefs.sqlite");
    auto* watcher = engine::GameObject::Create("Watcher")->AddComponent<AddressableIntroBehaviour>();
    (void)watcher;
    AddressableManager::Instance->LoadAssets();
    // Waits at most 30 frames, 3.75 seconds of game time. The result can be dropped because the
    // next line tests the same condition.
    StepUntil([&] { return engine().hasContentError(); }, 30);

    EXPECT_TRUE(engine().hasContentError()) << "the program exits with a non-zero code";
    EXPECT_EQ(LogCount("broken content"), 1);
    EXPECT_TRUE(Logged(GetParam().expected));
    // An assertion, because the next line goes through Fader(), and LoadingShown is false when
    // there is no fader.
    ASSERT_TRUE(LoadingShown()) << "the message stays on the loading screen";
    auto* message = Fader()->loadingMessageText.get();
    ASSERT_TRUE(message->gameObject()->activeSelf());
    EXPECT_NE(message->text.find("tables/Data_Theme.json"), std::string::npos) << message->text;
    EXPECT_TRUE(DataManager::Instance->ThemeDatas().empty());
    EXPECT_EQ(engine::PlayerPrefs::GetString("s"), R"({"characters":[5]})");
    EXPECT_EQ(engine::PlayerPrefs::GetString("sl"), R"({"language":"Korean"})");
    // Comparing the file's bytes also catches a write to some other key, which the two reads above
    // would miss.
    EXPECT_EQ(flowtest::ReadText(root / "data" / "prefs.sqlite"), savedFile);
}

// The first text is cut off in mid-record and cannot be parsed. The second is valid JSON but an
// object where an array is needed, so it gets past the parser and must be caught by the shape
// check.
INSTANTIATE_TEST_SUITE_P(Tables, BrokenContent,
                         ::testing::Values(BrokenTable{"[{\"id\": 1,",
                                                       "tables/Data_Theme.json: not valid JSON"},
                                           BrokenTable{"{\"id\": 1}", "not a JSON array of records"}));

}  // namespace
