// One language on screen, checked on the shipped content: every text of every scene and prefab
// document is empty (filled from a term in code) or shows a term, every term has a text in every
// language, and every robot's name is a term.
#include <gtest/gtest.h>

#include "engine/assets/AssetSystem.h"
#include "engine/loc/Localization.h"
#include "game/flow/ContentSetup.h"
#include "game/ui/TermsSupport.h"

namespace {

using termtest::kContent;
using termtest::ReadJson;

// The string at `key`, or "" when there is none.
std::string Str(const engine::Json& j, const char* key) {
    return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

// The list at `key` (a reference into `j`), or an empty one.
const engine::Json& List(const engine::Json& j, const char* key) {
    static const engine::Json empty = engine::Json::array();
    return j.is_object() && j.contains(key) && j[key].is_array() ? j[key] : empty;
}

std::string ComponentType(const engine::Json& component) {
    std::string type = Str(component, "type");
    return type.empty() ? Str(component, "component") : type;
}

// Every document the game builds: the scenes and each prefab the catalogs list.
std::vector<std::filesystem::path> Documents() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kContent / "scenes")) files.push_back(entry.path());
    engine::AssetCatalog catalog;
    std::vector<std::string> errors;
    catalog.LoadFolder(kContent, errors);
    for (const auto& entry : catalog.entries())
        if (entry.type == "prefab") files.push_back(kContent / entry.file);
    return files;
}

// "file: Object/Path: problem" for each text that is neither empty nor a term's.
void CheckTexts(const engine::Json& object, const std::string& path, std::vector<std::string>& problems) {
    std::string here = path + "/" + Str(object, "name");
    const engine::Json* textComponent = nullptr;
    std::string term;
    bool localized = false;
    for (const engine::Json& component : List(object, "components")) {
        std::string type = ComponentType(component);
        if (type == "Text") textComponent = &component;
        if (type == "LocalizedText") {
            localized = true;
            term = Str(component, "term");
        }
    }
    if (textComponent && !localized && !Str(*textComponent, "text").empty())
        problems.push_back(here + ": the text \"" + Str(*textComponent, "text") + "\" is no term");
    if (!term.empty() && !engine::Localization::TryGetTranslation(term, "English"))
        problems.push_back(here + ": the term \"" + term + "\" does not exist");
    for (const engine::Json& child : List(object, "children")) CheckTexts(child, here, problems);
}

class TermsContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Localization::Clear();
        LoadContentTerms(kContent);
    }
    void TearDown() override { engine::Localization::Clear(); }
};

TEST_F(TermsContentTest, EveryTextOfEverySceneAndPrefabIsATermOrEmpty) {
    std::vector<std::string> problems;
    int documents = 0;
    for (const auto& file : Documents()) {
        engine::Json document = ReadJson(file);
        ASSERT_FALSE(document.is_discarded()) << file;
        ++documents;
        std::string name = std::filesystem::relative(file, kContent).string();
        if (document.contains("objects"))
            for (const engine::Json& object : document["objects"]) CheckTexts(object, name + ":", problems);
        else
            CheckTexts(document, name + ":", problems);
    }
    EXPECT_GE(documents, 10);
    for (const auto& problem : problems) ADD_FAILURE() << problem;
}

TEST_F(TermsContentTest, EveryTermHasATextInEveryLanguage) {
    std::vector<std::string> languages = engine::Localization::GetAllLanguages();
    EXPECT_EQ(languages, (std::vector<std::string>{"Korean", "English"}));
    int terms = 0;
    for (const auto& file : termtest::TermTables()) {
        engine::Json table = ReadJson(file);
        ASSERT_TRUE(table.is_object() && table.contains("terms")) << file;
        for (const auto& [term, texts] : table["terms"].items()) {
            ++terms;
            for (const std::string& language : languages)
                EXPECT_TRUE(engine::Localization::TryGetTranslation(term, language))
                    << file.filename() << ": \"" << term << "\" has no " << language << " text";
        }
    }
    EXPECT_GT(terms, 50);
}

TEST_F(TermsContentTest, EveryRobotsNameIsATerm) {
    engine::AssetCatalog catalog;
    std::vector<std::string> errors;
    catalog.LoadFolder(kContent, errors);
    for (const auto& entry : catalog.entries()) {
        if (entry.key != "Data_Character") continue;
        for (const engine::Json& row : ReadJson(kContent / entry.file)) {
            std::string name = Str(row, "devName");
            EXPECT_TRUE(engine::Localization::TryGetTranslation(name, "Korean")) << name;
        }
        return;
    }
    FAIL() << "no character table in the catalogs";
}

}  // namespace
