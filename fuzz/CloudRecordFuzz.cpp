// A cloud record {"s":…,"sl":…} offered to the player's progress: a refused one leaves the progress
// and the store byte for byte as they were; an accepted one, read back and offered again, gives the
// same text.
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/UserManager.h"
#include "support/FuzzGame.h"

using engine::PlayerPrefs;

namespace {
// Some progress to lose: two robots, a part, a skip and an item.
constexpr const char* kProgress =
    R"({"s":{"appFirstStart":1},"sl":{"characters":[{"id":1},{"id":2}],"assemblyPieceCollections":[{"id":11}],)"
    R"("assemblySkips":[{"id":1}],"items":[{"itemId":1,"count":"12"}]}})";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzGame& game = fuzz::FuzzGame::Get();
    UserManager* user = game.MakeUser();
    user->LoadData();
    fuzz::Expect(static_cast<bool>(user->SetCloudData(kProgress)), "the base progress is a cloud record");
    const std::string before = user->GetCloudData();
    const std::string storedS = PlayerPrefs::GetString(UserManager::kSKey);
    const std::string storedSL = PlayerPrefs::GetString(UserManager::kSLKey);

    CloudDataResult result = user->SetCloudData(fuzz::Text(data, size));
    if (!result) {
        fuzz::Expect(!result.error.empty(), "a refusal says why");
        fuzz::Expect(user->GetCloudData() == before, "a refused record leaves the progress as it was");
        fuzz::Expect(PlayerPrefs::GetString(UserManager::kSKey) == storedS &&
                         PlayerPrefs::GetString(UserManager::kSLKey) == storedSL,
                     "a refused record leaves the store as it was");
    } else {
        const std::string after = user->GetCloudData();
        fuzz::Expect(static_cast<bool>(user->SetCloudData(after)), "the record written back is accepted");
        fuzz::Expect(user->GetCloudData() == after, "an accepted record read back and written again is the same");
    }
    game.DropUser(user);
    return 0;
}
