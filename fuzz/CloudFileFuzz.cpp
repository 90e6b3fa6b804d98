// A saved-game file of the desktop game service (a header line with the length and a checksum, then
// the bytes): what decodes encodes again to a file that decodes to the same bytes.
#include "engine/services/desktop/SavedGameStore.h"
#include "support/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<std::vector<uint8_t>> decoded = engine::SavedGameStore::Decode(std::string(fuzz::Text(data, size)));
    if (!decoded) return 0;
    std::optional<std::vector<uint8_t>> again = engine::SavedGameStore::Decode(engine::SavedGameStore::Encode(*decoded));
    fuzz::Expect(again && *again == *decoded, "a decoded file encodes to the same bytes");
    return 0;
}
