// An input recording (--replay): refused with its line, or read with frames in order and none beyond
// a day of play.
#include <sstream>

#include "engine/input/InputRecording.h"
#include "engine/input/ScriptedInput.h"
#include "support/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in{std::string(fuzz::Text(data, size))};
    std::string error;
    std::optional<engine::InputRecording> recording = engine::InputRecording::Parse(in, "fuzz.input", &error);
    if (!recording) {
        fuzz::Expect(error.rfind("fuzz.input:", 0) == 0, "a refusal names the file and line: " + error);
        return 0;
    }
    const double limit = engine::kMaxScriptedSeconds / recording->frameTime;
    int64_t previous = 0;
    for (const auto& entry : recording->entries) {
        fuzz::Expect(entry.frame >= previous && static_cast<double>(entry.frame) <= limit, "frames in order and bounded");
        previous = entry.frame;
    }
    fuzz::Expect(static_cast<double>(recording->endFrame) <= limit, "the end is bounded");
    return 0;
}
