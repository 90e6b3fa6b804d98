// The silent device of headless runs: keeps time by each frame's length and lists every start, stop,
// one-shot and end with its game time, so tests can check what was heard.
#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class NullAudioDevice : public AudioDevice {
public:
    std::string_view name() const override { return "null"; }
    int FramesWanted(float frameSeconds) override;
    bool wantsSamples() const override { return false; }
    void Submit(const float*, int) override {}
    void OnEvent(const AudioEvent& event) override;

    const std::vector<AudioEvent>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    // Events of one kind (and one clip when `clip` is not empty), oldest first.
    std::vector<AudioEvent> Find(AudioEvent::Kind kind, std::string_view clip = {}) const;
    int Count(AudioEvent::Kind kind, std::string_view clip = {}) const;

    // The list keeps at most this many events; the older half goes when it is full.
    static constexpr size_t kMaxEvents = 1 << 16;

private:
    std::vector<AudioEvent> events_;
    double carry_ = 0;
};

}  // namespace engine
