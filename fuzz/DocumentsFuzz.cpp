// Scene and prefab documents (the first byte chooses which), read the way the content check reads
// them: every component type of the game registered, nothing woken.
#include "engine/core/Document.h"
#include "engine/core/Json.h"
#include "support/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::FuzzGame::Get();
    std::string error;
    std::optional<engine::Json> document = engine::Documents::Parse(fuzz::Text(data + 1, size - 1), "fuzz.json", &error);
    if (!document) {
        fuzz::Expect(!error.empty(), "a refused document says why");
        return 0;
    }
    std::vector<std::string> problems = (data[0] & 1) ? engine::Documents::CheckScene(*document, "fuzz.json")
                                                      : engine::Documents::CheckObject(*document, "fuzz.json");
    for (const std::string& p : problems) fuzz::Expect(p.rfind("fuzz.json", 0) == 0 || p.find(".json: ") != std::string::npos,
                                                       "every problem names its document: " + p);
    return 0;
}
