// The content check at start: the shipped content is whole, and each kind of broken file (popups,
// prefabs, scenes, animators, sounds, spoken lines, atlases) is found before any scene opens, named by its own file.
#include <functional>

#include <nlohmann/json.hpp>

#include "game/flow/ContentCheck.h"
#include "game/flow/FlowTestSupport.h"

namespace {

using nlohmann::json;

// Damages one file in a private copy of the content per test case, then runs the content check and
// compares its first problem with an expected text. A case is one row of the breakage table, and
// its edit runs from the fixture's ChangeContent, before the engine is built on the copy. The
// small JSON helpers find a node in a document and hand out a reference to it, so a row can change
// that node in place. Since a row sees a fresh copy, breakages never add up.
const std::vector<std::string> kScenes = {"IntroScene", "SelectScene", "CharacterAssemblyScene", "PlayModeScene"};

// Edits a JSON file of the content copy in place.
void EditJson(const std::filesystem::path& file, const std::function<void(json&)>& edit) {
    json document = json::parse(flowtest::ReadText(file));
    edit(document);
    flowtest::WriteText(file, document.dump(1));
}

// The object at a path of child names below a document's root ("Root/Window/Yes").
json& Child(json& object, const std::string& path) {
    json* at = &object;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        json* next = nullptr;
        // With siblings of the same name the last one wins, as the loop does not stop at a match.
        // A node without children yields an empty loop and so the exception below, which makes a
        // row with an outdated path fail loudly instead of testing unbroken content.
        for (json& child : (*at)["children"])
            if (child["name"] == name) next = &child;
        if (!next) throw std::runtime_error("no child " + name);
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return *at;
}

// Returns the first component whose name stands under either key, "type" or "component". It looks
// only at the given object, so a component deeper in the prefab needs Child first. Throwing on a
// miss keeps a row from passing over content it never changed.
json& ComponentOf(json& object, const std::string& type) {
    for (json& c : object["components"])
        if (c.value("type", "") == type || c.value("component", "") == type) return c;
    throw std::runtime_error("no component " + type);
}

// The name becomes the suffix of the test's name, so it must be unique and hold only letters,
// digits or underscores.
struct Breakage {
    const char* name;
    const char* what;
    std::function<void(const std::filesystem::path& content)> apply;
    const char* problem;  // part of the first problem found
};

class ContentCheckTest : public flowtest::GameTest, public ::testing::WithParamInterface<Breakage> {
protected:
    // GameTest::SetUp calls this after copying the content and before it opens the catalog, so the
    // check meets the damage as if it had been shipped.
    void ChangeContent() override { GetParam().apply(content); }
};

TEST_P(ContentCheckTest, NamesTheBrokenFileFirst) {
    std::vector<std::string> problems = ContentCheck::Run(content, assets->catalog(), kScenes);
    // Must stop the test here: front() below is undefined on an empty list.
    ASSERT_FALSE(problems.empty()) << GetParam().what;
    // A substring search on the first problem alone. Follow-on problems from the same damage may
    // come after it, but one reported ahead of it fails the case.
    EXPECT_NE(problems.front().find(GetParam().problem), std::string::npos) << problems.front();
}

// The expected texts carry the path relative to the content folder, and mostly the object and
// component too, so a message that blames the wrong place fails. The last row shows how a limit is
// tested: 200 opening brackets go well past the 128 levels named in its message.
const Breakage kBreakages[] = {
    {"UnknownPopupComponent", "a popup component of an unknown type",
     [](const auto& c) {
         EditJson(c / "prefabs/P_PopupAlert.json", [](json& d) { ComponentOf(d, "UIPopupAlert")["type"] = "UIPopupAlarm"; });
     },
     "prefabs/P_PopupAlert.json: P_PopupAlert: unknown component type \"UIPopupAlarm\""},
    {"DeletedPopupRoot", "a deleted key: the ad popup's root",
     [](const auto& c) { EditJson(c / "prefabs/P_PopupAd.json", [](json& d) { ComponentOf(d, "UIPopupBehaviour").erase("root"); }); },
     "prefabs/P_PopupAd.json: P_PopupAd: UIPopupBehaviour: \"root\" is not set"},
    {"RenamedPopupChild", "a renamed child of the alert popup",
     [](const auto& c) { EditJson(c / "prefabs/P_PopupAlert.json", [](json& d) { Child(d, "Root/Window/Message")["name"] = "Text"; }); },
     "prefabs/P_PopupAlert.json: P_PopupAlert: UIPopupAlert: reference \"P_PopupAlert/Root/Window/Message\""},
    {"RenamedClickTarget", "a renamed click target of the alert popup",
     [](const auto& c) {
         // The document keeps its valid shape and only the operation's name stops resolving. The
         // index 0 edited here is the "call 0" in the expected message.
         EditJson(c / "prefabs/P_PopupAlert.json",
                  [](json& d) { ComponentOf(Child(d, "Root/Window/Yes"), "Button")["onClick"][0]["method"] = "ClickYess"; });
     },
     "prefabs/P_PopupAlert.json: P_PopupAlert/Root/Window/Yes: Button: call 0: UIPopupAlert has no operation \"ClickYess\""},
    {"ClearPopupWithoutItsButton", "a deleted key: the assembly clear popup's play button",
     [](const auto& c) {
         EditJson(c / "assembly/P_PopupClearAssembly.json", [](json& d) { ComponentOf(d, "UIClearAssemblyPopup").erase("playModeButton"); });
     },
     "assembly/P_PopupClearAssembly.json: P_PopupClearAssembly: UIClearAssemblyPopup: \"playModeButton\" is not set"},
    {"WrongValueType", "a value of the wrong type in the part-unlock popup",
     [](const auto& c) {
         EditJson(c / "assembly/P_PopupUnlockAssemblyPart.json",
                  [](json& d) { ComponentOf(d, "UIPopupUnlockAssemblyPart")["partsImage"] = 5; });
     },
     "assembly/P_PopupUnlockAssemblyPart.json: P_PopupUnlockAssemblyPart: UIPopupUnlockAssemblyPart: field \"partsImage\""},
    {"AssemblyPrefabArray", "a robot's assembly prefab that is an array",
     [](const auto& c) { flowtest::WriteText(c / "robots/prefabs/MaxDino_Assembly.json", "[1, 2]"); },
     "robots/prefabs/MaxDino_Assembly.json: an object entry must be a JSON object"},
    {"SoundPrefabWithoutChild", "the sound prefab without a child, inside the intro scene",
     [](const auto& c) {
         EditJson(c / "sounds/SoundManager.prefab.json", [](json& d) { d["children"].erase(0); });
         // Only the scene reads it: the catalog's own entry would name the file first anyway.
         EditJson(c / "catalog.json", [](json& d) {
             // Bound by reference, so the new path lands in the document that EditJson writes
             // back; a copy would be lost.
             auto& assets = d["assets"];
             for (size_t i = 0; i < assets.size(); ++i)
                 if (assets[i]["key"] == "SoundManager") assets[i]["file"] = "sounds/SoundManager.prefab.json";
         });
     },
     "sounds/SoundManager.prefab.json: SoundManager: SoundManager: reference \"SoundManager/BGM\""},
    {"MalformedAnimatorTrack", "a malformed animator track",
     [](const auto& c) {
         EditJson(c / "animators/MaxDino.json", [](json& d) { d["clips"][0]["tracks"][0]["property"] = "colour"; });
     },
     "animators/MaxDino.json:\n  animator controller \"MaxDino\": clips[0].tracks[0].property"},
    {"UnreadableSound", "an unreadable sound",
     [](const auto& c) { flowtest::WriteText(c / "sounds/ClickButton.wav", "RIFF but not a sound"); },
     "sounds/ClickButton.wav"},
    {"MissingVoiceFile", "a spoken line without its Korean file",
     [](const auto& c) { std::filesystem::remove(c / "voice/Korean/HintDrag.ogg"); },
     "voice/Korean/HintDrag.ogg: the spoken line of \"HintDrag\" in Korean is missing"},
    {"UnreadableVoiceFile", "an English spoken line that is no sound",
     [](const auto& c) { flowtest::WriteText(c / "voice/English/GoHome.ogg", "OggS but not a sound"); },
     "voice/English/GoHome.ogg"},
    {"AtlasPictureNotPng", "a sprite atlas whose picture is not a PNG",
     [](const auto& c) {
         // The picture's name is read from the atlas itself, so the row keeps working if the
         // texture is renamed. The atlas JSON stays intact, yet the problem is expected under its
         // name and not under the picture's.
         json atlas = json::parse(flowtest::ReadText(c / "robots/sprites/MaxDino_Parts.json"));
         flowtest::WriteText(c / "robots/sprites" / atlas["texture"].get<std::string>(), "not a picture");
     },
     "robots/sprites/MaxDino_Parts.json: atlas texture"},
    {"SceneUnknownComponent", "a scene with an unknown component",
     [](const auto& c) {
         EditJson(c / "scenes/SelectScene.json", [](json& d) { d["objects"][0]["components"].push_back({{"type", "Nope"}}); });
     },
     "scenes/SelectScene.json: "},
    {"NestedTooDeeply", "a document nested too deeply",
     [](const auto& c) { flowtest::WriteText(c / "prefabs/P_PopupHomeCheck.json", std::string(200, '[') + std::string(200, ']')); },
     "prefabs/P_PopupHomeCheck.json: nested deeper than 128 levels"},
};

INSTANTIATE_TEST_SUITE_P(Breakages, ContentCheckTest, ::testing::ValuesIn(kBreakages),
                         [](const ::testing::TestParamInfo<Breakage>& info) { return std::string(info.param.name); });

}  // namespace
