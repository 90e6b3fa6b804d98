// The player's state in the preference store: exact stored forms, loading repairs, unreadable saves,
// the cloud record and moving progress through a file.
#include <string>

#include "DataTestSupport.h"
#include "engine/core/Document.h"
#include "game/data/DataComponents.h"
#include "game/data/SaveTransfer.h"

namespace {

using UserSaveTest = datatest::DataTest;

// A player part-way through the game.
void FillFixtureState(UserManager& user) {
    // These values and the two texts below describe the same state, so a change to one needs the
    // same change in the other.
    user.s.appFirstStart = 1;
    user.s.settingOption = {false, "Korean"};
    user.sl.items = {{1, "250"}, {2, "-3"}};
    user.sl.characters = {{1}, {7}};
    user.sl.characterCollections = {{9001}};
    user.sl.characterTransforms = {{1}};
    // Left empty on purpose: the stored text must still contain the key with an empty list.
    user.sl.partsCollections = {};
    user.sl.skills = {{101}, {103}};
    user.sl.marks = {{501}};
    user.sl.assemblyPieceCollections = {{12}};
    user.sl.assemblySkips = {{1}};
}

// Compared character by character, so key order and the absence of spaces are part of the stored
// form.
const char* const kFixtureS = R"({"appFirstStart":1,"settingOption":{"isMute":false,"language":"Korean"}})";
const char* const kFixtureSL =
    R"({"items":[{"itemId":1,"count":"250"},{"itemId":2,"count":"-3"}],"characters":[{"id":1},{"id":7}],)"
    R"("characterCollections":[{"id":9001}],"characterTransforms":[{"id":1}],"partsCollections":[],)"
    R"("skills":[{"id":101},{"id":103}],"marks":[{"id":501}],"assemblyPieceCollections":[{"id":12}],)"
    R"("assemblySkips":[{"id":1}]})";

TEST_F(UserSaveTest, SaveDataWritesTheExactStoredFormsAndTheyLoadBackUnchanged) {
    FillFixtureState(*user);
    ASSERT_TRUE(user->SaveData());
    EXPECT_EQ(Stored("s"), kFixtureS);
    EXPECT_EQ(Stored("sl"), kFixtureSL);
    // The cloud text is the two stored texts put unchanged into one object, "s" first.
    EXPECT_EQ(user->GetCloudData(), std::string("{\"s\":") + kFixtureS + ",\"sl\":" + kFixtureSL + "}");

    UserManager* other = MakeUserManager();  // a refused second copy still reads the store
    other->LoadData();
    // The second manager has its own records, so equality here means that everything came back
    // through the store.
    EXPECT_EQ(other->s, user->s);
    EXPECT_EQ(other->sl, user->sl);
}

TEST_F(UserSaveTest, LoadingAcceptsAnyKeyOrderIgnoresUnknownKeysAndGivesMissingListsEmptyOnes) {
    engine::PlayerPrefs::SetString(
        "s", R"({"settingOption":{"language":"Korean","fontSize":3},"appFirstStart":1,"version":2})");
    // Three repairs in one text: "skills" is null, most lists are missing, and "color" and "extra"
    // are unknown.
    engine::PlayerPrefs::SetString("sl",
                                   R"({"characters":[{"id":3,"color":"red"}],"skills":null,"extra":[1]})");
    // Init loads and then saves, which makes the repaired records visible as text below. Unknown
    // keys are not carried over, so they are gone from the store afterwards.
    user->Init();
    EXPECT_EQ(user->s.appFirstStart, 1);
    EXPECT_EQ(user->GetCharacters().size(), 1u);
    EXPECT_EQ(
        Stored("sl"),
        R"({"items":[],"characters":[{"id":3}],"characterCollections":[],"characterTransforms":[],)"
        R"("partsCollections":[],"skills":[],"marks":[],"assemblyPieceCollections":[],"assemblySkips":[]})");
    // Repairs of this kind are part of normal loading and must not be treated as an unreadable
    // save.
    EXPECT_FALSE(Logged("cannot be read"));
}

TEST_F(UserSaveTest, TheStoredLanguageDrivesTheLocalizationAndAnEmptyOneIsFilledFromIt) {
    engine::PlayerPrefs::SetString(
        "s", R"({"appFirstStart":1,"settingOption":{"isMute":false,"language":"Korean"}})");
    engine::PlayerPrefs::SetString("sl", "{}");
    user->LoadData();
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "Korean");

    // The current language now differs from the one loaded before, so the value that ends up in
    // the record can only come from the localization.
    engine::Localization::SetCurrentLanguage("Japanese");
    engine::PlayerPrefs::SetString("s",
                                   R"({"appFirstStart":1,"settingOption":{"isMute":true,"language":""}})");
    user->LoadData();
    EXPECT_EQ(user->IsSetLanguage(), "Japanese");
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "Japanese");
}

TEST_F(UserSaveTest, ANewPlayerKeepsTheStartingRecordsAndTheFirstSaveCreatesBothKeys) {
    // Neither key exists, which counts as a new player and not as a damaged save. A store with
    // just one of the two keys is treated as damaged in the next test.
    user->LoadData();
    EXPECT_TRUE(user->IsAppFirstStart());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("s")) << "LoadData saves nothing";
    user->SaveData();
    // The starting record has an empty language, so "English" shows that it was filled in before
    // the text was written.
    EXPECT_EQ(Stored("s"), R"({"appFirstStart":0,"settingOption":{"isMute":false,"language":"English"}})");
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("sl"));
}

TEST_F(UserSaveTest, AnUnreadableSaveIsKeptAsideAndTheGameContinuesAsANewPlayer) {
    struct Case {
        const char* name;
        // No value means that the key is absent from the store, which is a different case from a
        // text that cannot be parsed.
        std::optional<std::string> s;
        std::optional<std::string> sl;
        const char* why;
    };
    const std::string goodSL = R"({"characters":[{"id":1}]})";
    // Besides broken JSON, the cases cover half a pair, values of the wrong type and nesting so
    // deep that the reader must stop at a limit instead of recursing on. The last column is the
    // part of the message that names the place, such as sl.items[0].count.
    const Case cases[] = {
        {"truncated s", std::string(R"({"appFirstStart":1,"settingOp)"), goodSL, "\"s\" is not JSON"},
        {"truncated sl", std::string(kFixtureS), std::string(R"({"characters":[{"id")"),
         "\"sl\" is not JSON"},
        {"s but no sl", std::string(kFixtureS), std::nullopt, "no \"sl\""},
        {"sl but no s", std::nullopt, goodSL, "no \"s\""},
        {"wrong shape", std::string(R"({"appFirstStart":"yes"})"), goodSL, "s.appFirstStart"},
        {"list not a list", std::string(kFixtureS), std::string(R"({"skills":{"id":1}})"), "sl.skills"},
        {"bad count", std::string(kFixtureS), std::string(R"({"items":[{"itemId":1,"count":"lots"}]})"),
         "sl.items[0].count"},
        {"deep nesting", std::string(kFixtureS), std::string(200000, '['), "nested deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes the backups of the previous case, which would otherwise satisfy or upset
        // the checks on the ".bad" keys.
        engine::PlayerPrefs::DeleteAll();
        log.clear();
        if (c.s) engine::PlayerPrefs::SetString("s", *c.s);
        if (c.sl) engine::PlayerPrefs::SetString("sl", *c.sl);
        // Values unlike those of a new player, so it shows whether the load replaced them.
        user->s.appFirstStart = 1;
        user->sl.characters = {{42}};  // what the run had before this load

        user->Init();  // load, then save at once as the start-up does
        EXPECT_TRUE(Logged("Saved progress cannot be read")) << (log.empty() ? "" : log.back());
        EXPECT_TRUE(Logged(c.why)) << (log.empty() ? "" : log.back());
        // Both texts of the pair are kept even if only one is damaged, and a key that was absent
        // gets no backup: "s but no sl" leaves "s.bad" alone.
        EXPECT_EQ(engine::PlayerPrefs::HasKey("s.bad"), c.s.has_value());
        EXPECT_EQ(engine::PlayerPrefs::HasKey("sl.bad"), c.sl.has_value());
        EXPECT_EQ(Stored("s.bad"), c.s.value_or(""));
        EXPECT_EQ(Stored("sl.bad"), c.sl.value_or(""));
        // With "s" in the store, a failed load puts the starting records back, so robot 42
        // disappears. With "sl" alone the load leaves the records of the run in place, and robot
        // 42 is still there.
        if (c.s) {
            EXPECT_TRUE(user->IsAppFirstStart()) << "new-player records";
            EXPECT_TRUE(user->GetCharacters().empty());
        } else {
            EXPECT_EQ(user->GetCharacters().size(), 1u) << "without \"s\" the records stay";
        }
        // The game saves normally again.
        user->AddCharacter(5);
        // A fresh manager reads from the store, so this checks that the add was saved and that the
        // new pair is readable again.
        UserManager* reader = MakeUserManager();
        reader->LoadData();
        EXPECT_TRUE(reader->IsHaveCharacter(5));
    }
}

TEST_F(UserSaveTest, TheStartingRecordsComeFromTheManagersSceneSettingsAndServeAfterABadSave) {
    // A second manager would be refused while the first one lives, so the fixture's own is
    // destroyed, and a frame is run before the new one is built.
    engine::Object::Destroy(user->gameObject());
    Step();
    // The document names its component by text, so the types have to be registered before the
    // object is built.
    RegisterDataComponents();
    std::string error;
    auto document = engine::Documents::Parse(R"({"name": "Managers", "components": [{"type": "UserManager",
        "sl": {"items": [{"itemId": 1, "count": "100"}], "characters": [{"id": 1}]}}]})",
                                             "Managers", &error);
    ASSERT_TRUE(document) << error;
    auto built = engine::Documents::BuildObject(*document, nullptr, "Managers");
    ASSERT_TRUE(built.ok()) << built.errors.front();
    ASSERT_TRUE(UserManager::Instance != nullptr);
    UserManager& manager = *UserManager::Instance;
    // Changes the live records after start-up. The fallback must return to the values of the scene
    // and not to the latest state, so robot 4 has to be gone at the end.
    manager.AddCharacter(4);

    // One broken half is enough: "sl" is readable here, yet its contents are not used.
    engine::PlayerPrefs::SetString("s", "{broken");
    engine::PlayerPrefs::SetString("sl", "{}");
    manager.LoadData();
    EXPECT_EQ(manager.GetItemById(1).count, "100");
    EXPECT_TRUE(manager.IsHaveCharacter(1));
    EXPECT_FALSE(manager.IsHaveCharacter(4));
}

TEST_F(UserSaveTest, ASecondUnreadableSaveDoesNotOverwriteTheFirstBackup) {
    engine::PlayerPrefs::SetString("s", "first broken");
    engine::PlayerPrefs::SetString("sl", "{}");
    user->LoadData();
    // Without the comparison with the existing backup, each start with the same damaged save would
    // add another copy.
    user->LoadData();  // the same texts again: already kept
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("s.bad.2"));
    engine::PlayerPrefs::SetString("s", "second broken");
    user->LoadData();
    EXPECT_EQ(Stored("s.bad"), "first broken");
    EXPECT_EQ(Stored("s.bad.2"), "second broken");
    // The second backup gets the same number for both keys, although "sl" has not changed, so the
    // texts that belonged together can still be found together.
    EXPECT_EQ(Stored("sl.bad.2"), "{}");
}

TEST_F(UserSaveTest, SetCloudDataReplacesTheProgressRepairsListsAndAppliesTheLanguage) {
    // Robot 9 is not in the cloud text. Its absence afterwards shows that the progress is replaced
    // and not merged.
    user->AddCharacter(9);
    CloudDataResult result =
        user->SetCloudData(R"({"sl":{"items":[{"itemId":1,"count":"40"}],"characters":[{"id":2}]},)"
                           R"("s":{"appFirstStart":1,"settingOption":{"isMute":true,"language":"Korean"}}})");
    ASSERT_TRUE(result) << result.error;
    EXPECT_TRUE(result.error.empty());
    EXPECT_FALSE(user->IsHaveCharacter(9));
    EXPECT_TRUE(user->IsHaveCharacter(2));
    EXPECT_TRUE(user->IsMute());
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "Korean");
    EXPECT_TRUE(user->GetSkills().empty());
    EXPECT_NE(Stored("sl").find("\"skills\":[]"), std::string::npos);
    // No SaveData call was made, so the new records must have reached the store within
    // SetCloudData.
    EXPECT_EQ(user->GetCloudData(), "{\"s\":" + Stored("s") + ",\"sl\":" + Stored("sl") + "}");
}

TEST_F(UserSaveTest, AMalformedCloudTextIsRefusedWithAReasonAndChangesNothing) {
    FillFixtureState(*user);
    ASSERT_TRUE(user->SaveData());
    const std::string goodS = kFixtureS;
    // The brackets are balanced and sit under an unknown key, so the text is valid JSON and only
    // its depth can get it refused.
    std::string deep = R"({"s":{},"sl":{},"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The outer object is one level and the 63 arrays make 64, exactly the limit.
    std::string atLimit = R"({"s":{},"sl":{},"x":)" + std::string(63, '[') + std::string(63, ']') + "}";
    // Trailing spaces are valid JSON, so only the size can be the reason. The record takes 16
    // bytes, which puts the text 16 bytes over the limit of 1048576.
    std::string huge = R"({"s":{},"sl":{}})" + std::string(UserManager::kMaxCloudTextBytes, ' ');
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // The number 4294967296 is 2 to the power of 32 and would turn into 0 if cut down to 32 bits,
    // so the range has to be checked before narrowing. A count must be text: the bare number 5 is
    // refused, even though "5" would do.
    const Case cases[] = {
        {"empty", "", "not readable JSON"},
        {"not JSON", "{\"s\":", "not readable JSON"},
        {"an array", "[]", "not a record"},
        {"no s", R"({"sl":{}})", "no \"s\""},
        {"no sl", "{\"s\":" + goodS + "}", "no \"sl\""},
        {"null sl", "{\"s\":" + goodS + ",\"sl\":null}", "no \"sl\""},
        {"s not a record", R"({"s":5,"sl":{}})", "s: expected an object"},
        {"count not text", R"({"s":{},"sl":{"items":[{"itemId":1,"count":5}]}})", "sl.items[0].count"},
        {"count not decimal", R"({"s":{},"sl":{"items":[{"itemId":1,"count":"5x"}]}})", "sl.items[0].count"},
        {"count too big", R"({"s":{},"sl":{"items":[{"itemId":1,"count":"4294967296"}]}})",
         "sl.items[0].count"},
        {"id too big", R"({"s":{},"sl":{"characters":[{"id":4294967296}]}})", "sl.characters[0].id"},
        {"element not a record", R"({"s":{},"sl":{"skills":[1]}})", "sl.skills[0]"},
        {"too deep", deep, "nested deeper than 64"},
        {"too large", huge, "more than the 1048576"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloudDataResult result = user->SetCloudData(c.text);
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
        // Both the store and the records in memory are compared after each refusal, so a text that
        // fails late, such as at its last list, must not leave the earlier parts applied.
        EXPECT_EQ(Stored("s"), kFixtureS);
        EXPECT_EQ(Stored("sl"), kFixtureSL);
        EXPECT_EQ(user->STextForStore(), kFixtureS);
        EXPECT_EQ(user->SLTextForStore(), kFixtureSL);
    }
    // CheckCloudData is static and judges a text without a manager to apply it to.
    EXPECT_TRUE(UserManager::CheckCloudData(atLimit)) << "64 levels are allowed";
}

TEST_F(UserSaveTest, ProgressMovesThroughAFileAndABadFileChangesNothing) {
    test::TempDir folder{"data"};
    FillFixtureState(*user);
    user->SaveData();
    std::string error;
    ASSERT_TRUE(ExportSave(folder.path() / "progress.json", error)) << error;
    EXPECT_EQ(datatest::ReadText(folder.path() / "progress.json"), user->GetCloudData());

    // Another computer: an empty store and no manager yet.
    engine::Object::Destroy(user->gameObject());
    Step();
    ASSERT_TRUE(UserManager::Instance == nullptr);
    // A separate store that starts empty, so whatever is found in it later was put there by the
    // import.
    engine::PrefsStore otherStore;
    engine::PlayerPrefs::Use(&otherStore);
    // With no manager alive, the import has to write the two records to the store itself. The next
    // start then loads them like any other save.
    ASSERT_TRUE(ImportSave(folder.path() / "progress.json", error)) << error;
    EXPECT_EQ(Stored("s"), kFixtureS);
    EXPECT_EQ(Stored("sl"), kFixtureSL);

    datatest::WriteText(folder.path() / "broken.json", R"({"s":{},"sl":{"items":[{"itemId":1,"count":"x"}]}})");
    EXPECT_FALSE(ImportSave(folder.path() / "broken.json", error));
    // The message names both the file and the place inside it, so the player can tell which file
    // was refused and why.
    EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find("sl.items[0].count"), std::string::npos) << error;
    EXPECT_FALSE(ImportSave(folder.path() / "missing.json", error));
    // Still the records of the good import: neither the broken file nor the missing one touched
    // the store.
    EXPECT_EQ(Stored("s"), kFixtureS);
    EXPECT_EQ(Stored("sl"), kFixtureSL);
    // The preferences refer to a local store that ends with this test, so they are pointed back at
    // the fixture's store first.
    engine::PlayerPrefs::Use(store.get());
}

}  // namespace
