// The null device's clock and event list.
#include "engine/audio/null/NullAudioDevice.h"

#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

// Returns the whole frames due now and keeps the fraction for the next call, so no time is lost
// over many frames. The tiny tolerance lets a sum such as 799.9999999 count as 800; the slightly
// negative rest is then set back to 0.
int NullAudioDevice::FramesWanted(float frameSeconds) {
    carry_ += static_cast<double>(frameSeconds) * kAudioSampleRate;
    double whole = std::floor(carry_ + 1e-6);
    carry_ -= whole;
    if (carry_ < 0) carry_ = 0;
    return static_cast<int>(whole);
}

void NullAudioDevice::OnEvent(const AudioEvent& event) {
    // Dropping half at once, 32768 events, keeps the costly shift of the vector rare.
    if (events_.size() >= kMaxEvents) events_.erase(events_.begin(), events_.begin() + kMaxEvents / 2);
    events_.push_back(event);
}

std::vector<AudioEvent> NullAudioDevice::Find(AudioEvent::Kind kind, std::string_view clip) const {
    std::vector<AudioEvent> found;
    for (const AudioEvent& e : events_)
        if (e.kind == kind && (clip.empty() || e.clip == clip)) found.push_back(e);
    return found;
}

int NullAudioDevice::Count(AudioEvent::Kind kind, std::string_view clip) const {
    return static_cast<int>(Find(kind, clip).size());
}

}  // namespace engine
