// Recorded input: every event with the input frame it took effect in, plus what a replay needs to
// run the same way (seed, frame time, game version, a fingerprint of the content). A recording
// replayed with the same frame time and seed reproduces the run.
//
//   marvask-input 1
//   version 0.1.0
//   seed 7
//   frame-time 0.0166667
//   content 9f3a...
//   120 TouchDown 640.5 360 0
//   121 KeyDown Escape
//   end 300
#pragma once

#include "engine/input/InputSystem.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct InputRecording {
    std::string version;
    uint64_t seed = 1;
    float frameTime = 1.0f / 60.0f;
    std::string content;
    int64_t endFrame = -1;  // the input frame the recorded run ended in (-1: not recorded)
    struct Entry {
        int64_t frame = 0;
        InputEvent event;
    };
    std::vector<Entry> entries;

    // The largest recording file read, in bytes.
    static constexpr uintmax_t kMaxFileBytes = 64u << 20;

    // nullopt and "FILE:LINE: problem" in `error` for a file that is not a recording (numbers out of
    // range included: no frame beyond kMaxScriptedSeconds of play at the recording's frame time).
    static std::optional<InputRecording> Load(const std::filesystem::path& file, std::string* error);
    static std::optional<InputRecording> Parse(std::istream& in, const std::string& name, std::string* error);
};

// A fingerprint of every file under a content folder (names and bytes), as hex text.
std::string ContentFingerprint(const std::filesystem::path& contentDir);

// Writes each event as it takes effect; the header is written at once.
class InputRecorder {
public:
    InputRecorder(InputSystem& input, const std::filesystem::path& file, const InputRecording& header,
                  std::string* error);
    // Writes the "end" line with the last input frame.
    ~InputRecorder();
    bool ok() const { return static_cast<bool>(out_); }

private:
    void WriteFailed();

    InputSystem& input_;
    std::filesystem::path file_;
    std::ofstream out_;
    bool reportedFailure_ = false;
};

// Pushes the recorded events of each input frame just before the frame takes them.
class InputReplay {
public:
    InputReplay(InputSystem& input, InputRecording recording);
    // Call right before InputSystem::BeginFrame.
    void Advance();
    // Every event was played and the recorded run's last frame has passed.
    bool finished() const;
    const InputRecording& recording() const { return recording_; }

private:
    InputSystem& input_;
    InputRecording recording_;
    size_t next_ = 0;
};

}  // namespace engine
