// An animator controller document: read with every problem named, or refused.
#include "engine/anim/AnimatorController.h"
#include "engine/core/Document.h"
#include "engine/core/Json.h"
#include "support/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<engine::Json> document = engine::Documents::Parse(fuzz::Text(data, size), "fuzz.json", nullptr);
    if (!document) return 0;
    std::vector<std::string> problems;
    auto controller = engine::AnimatorController::FromJson(*document, "Fuzz", &problems);
    // The check works both ways: a controller returned along with problems fails just as a refusal
    // without any does.
    fuzz::Expect((controller != nullptr) == problems.empty(), "a controller is made exactly when it has no problem");
    if (!controller) return 0;
    // Looks up the clip of each state in an accepted controller; a state may have none, so a null
    // result is skipped.
    for (const auto& state : controller->states())
        if (const engine::AnimationClip* clip = controller->ClipOf(state)) (void)clip->length;
    return 0;
}
