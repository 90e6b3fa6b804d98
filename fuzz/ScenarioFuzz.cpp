// A scenario file (--script): refused with its line, or read so that every time a step will convert
// when it runs is one the file check let through.
#include "engine/input/Scenario.h"
#include "game/automation/ScenarioSteps.h"
#include "game/services/adscreen/AdScreenOverlay.h"
#include "support/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        RegisterGameScenarioCommands();
        Pellix::Ad::RegisterAdScenarioCommands();
        return true;
    }();
    (void)registered;
    std::string error;
    std::optional<engine::Scenario> scenario = engine::Scenario::Parse(fuzz::Text(data, size), "fuzz.txt", &error);
    if (!scenario) {
        fuzz::Expect(error.rfind("fuzz.txt:", 0) == 0, "a refusal names the file and line: " + error);
        return 0;
    }
    // Where each step kind keeps its time (wait-object's is its third argument).
    for (const engine::ScenarioStep& step : scenario->steps) {
        size_t at = step.command == "wait" ? 0 : step.command == "drag" ? 4 : step.command == "drag-object" ? 2
                  : step.command == "wait-scene" || step.command == "ad-show" ? 1 : step.command == "wait-object" ? 2
                  : step.command == "ad-close" ? 0 : std::string::npos;
        if (at < step.args.size())
            fuzz::Expect(engine::ParseScenarioSeconds(step.args[at]).has_value(),
                         "the time of \"" + step.command + "\" converts as it was checked");
    }
    return 0;
}
