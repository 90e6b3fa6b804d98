// An asset catalog: read, its labels looked up and its files checked.
#include "engine/assets/AssetSystem.h"
#include "support/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::AssetCatalog catalog;
    std::vector<std::string> errors;
    bool read = catalog.LoadText(std::string(fuzz::Text(data, size)), "catalog.json", errors);
    fuzz::Expect(read == errors.empty(), "a catalog is read exactly when it has no problem");
    // Each message has to begin with the name passed to LoadText.
    for (const std::string& e : errors) fuzz::Expect(e.rfind("catalog.json", 0) == 0, "problems name the catalog");
    // Both calls run even after a refused read, so a catalog that failed to load must still cope
    // with lookups. Their results are ignored.
    catalog.Locations({"Data", "UI", "Character"});
    catalog.Check("/nonexistent-fuzz-content");
    return 0;
}
