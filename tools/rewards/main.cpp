// rewardgen: writes the reward content into content/rewards/ from the robot and stage tables: the
// item and parts-collection tables, the coin and one parts item per robot part, the scene's reward
// set, the coin counter, the popups, the icon atlas, the names and the catalog.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "RewardContent.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace fs = std::filesystem;
using rewards::Json;

namespace {

// Counts the calls to Fail. main looks at it twice: after reading the content, to stop before the
// output folder is touched, and at the end, to choose the exit code.
int failures = 0;

void Fail(const std::string& message) {
    std::cerr << "rewardgen: " << message << "\n";
    ++failures;
}

// The folder error in ec is not looked at: when the folder could not be made, the stream does not
// open and the check after the write reports it. Binary mode keeps line ends as a single \n on
// Windows too.
void WriteText(const fs::path& file, const std::string& text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) Fail(file.string() + ": cannot be written");
}

// Tables one row a line; other documents indented.
void WriteTable(const fs::path& file, const Json& rows) {
    std::string text = "[\n";
    // The comma follows a row only while another one comes after it, so the list stays valid JSON.
    // With no rows the file holds just the two brackets.
    for (size_t i = 0; i < rows.size(); ++i) text += "  " + rows[i].dump() + (i + 1 < rows.size() ? ",\n" : "\n");
    WriteText(file, text + "]\n");
}

void WriteDocument(const fs::path& file, const Json& document) {
    WriteText(file, document.dump(1) + "\n");
}

void WriteAtlas(const fs::path& folder, const std::string& name, std::vector<rewards::Icon> icons) {
    std::vector<engine::SpriteAtlas::Source> sources;
    // The name is copied but the pixels are moved out, so the images in `icons` must not be read
    // after this loop.
    for (auto& icon : icons) sources.push_back({icon.name, std::move(icon.image), {0.5f, 0.5f}});
    auto atlas = engine::SpriteAtlas::Pack(name, std::move(sources), 2);
    Json sprites = Json::array();
    for (const auto& s : atlas->GetSprites()) {
        // The places are read back from the packed atlas, because a sprite's rect is not known
        // until packing has laid it out.
        engine::Rect r = s->rect();
        sprites.push_back({{"name", s->name},
                           {"rect", {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                                     static_cast<int>(r.height)}},
                           {"pivot", {s->pivot().x, s->pivot().y}}});
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string error;
    // A picture that fails to write is counted, yet the JSON below is still written. The exit code
    // is what tells the caller.
    if (!atlas->texture()->image().WritePNG((folder / (name + ".png")).string(), &error)) Fail(error);
    WriteDocument(folder / (name + ".json"),
                  {{"name", name}, {"texture", name + ".png"}, {"pixelsPerUnit", 100}, {"sprites", sprites}});
}

}  // namespace

int main(int argc, char** argv) {
    fs::path content = "content";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // The option needs a value after it. As the last argument it falls through to the usage
        // text and exits with 2, while failed content or writes exit with 1.
        if (a == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else {
            std::cerr << "usage: rewardgen [--content <dir>]\n";
            return 2;
        }
    }
    std::vector<std::string> errors;
    rewards::Content c = rewards::ReadContent(content.string(), errors);
    Json terms = rewards::Terms(c, errors);
    for (const std::string& e : errors) Fail(e);
    // Leaving here, before the prefabs folder is emptied, keeps the earlier output whole when the
    // input is bad.
    if (failures) return 1;

    const fs::path out = content / "rewards";
    // Everything made before goes: a robot part that is gone leaves no item behind.
    std::error_code ec;
    // Has to come before the first prefab is written. A folder that does not exist yet is no error
    // for remove_all, so a first run passes.
    fs::remove_all(out / "prefabs", ec);
    WriteTable(out / "tables" / "Data_Item.json", rewards::ItemTable(c));
    WriteTable(out / "tables" / "Data_CharacterPartsCollection.json", rewards::PartsCollectionTable(c));
    WriteDocument(out / "loc" / "Terms.json", terms);
    WriteDocument(out / "catalog.json", rewards::Catalog(c));
    WriteDocument(out / "prefabs" / (std::string(rewards::kCoinKey) + ".json"), rewards::CoinPrefab());
    // The file is named after the prefab, so two pieces sharing a prefabName would leave one file,
    // the later one.
    for (const rewards::Piece& p : c.pieces) WriteDocument(out / "prefabs" / (p.prefabName + ".json"), rewards::PiecePrefab(p));
    WriteDocument(out / "prefabs" / "P_Rewards.json", rewards::RewardsPrefab());
    WriteDocument(out / "prefabs" / "P_CoinCounter.json", rewards::CoinCounterPrefab());
    WriteDocument(out / "prefabs" / "P_PopupPickUpParts.json", rewards::PickUpPopup());
    WriteDocument(out / "prefabs" / "P_PopupWarning.json", rewards::WarningPopup());
    WriteDocument(out / "prefabs" / "P_PopupBuyCharacter.json", rewards::BuyCharacterPopup());
    WriteAtlas(out / "sprites", rewards::kIconAtlas, rewards::Icons());
    std::printf("rewardgen: %zu robots, %zu parts pieces, into %s\n", c.robots.size(), c.pieces.size(), out.string().c_str());
    return failures ? 1 : 0;
}
