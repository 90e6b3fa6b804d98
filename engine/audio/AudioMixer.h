// AudioMixer: a tree of output groups ("Master" above "Music" and "SFX") whose volumes, in decibels,
// are set through named exposed parameters such as "Master Volume".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

class AudioMixer;

// One output group. Sources routed to it are scaled by its volume and by every group above it.
class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    AudioMixer* audioMixer() const { return mixer_; }
    AudioMixerGroup* parent() const { return parent_; }
    // The group's own volume in decibels (-80 ... +20); -80 is silence.
    float volumeDb() const { return volumeDb_; }
    void SetVolumeDb(float decibels);

private:
    friend class AudioMixer;
    std::string name_;
    AudioMixer* mixer_ = nullptr;
    AudioMixerGroup* parent_ = nullptr;
    float volumeDb_ = 0;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static constexpr float kSilenceDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;

    static std::shared_ptr<AudioMixer> Create(std::string name);
    // Reads a mixer document:
    //   {"groups": [{"name": "Master"}, {"name": "SFX", "parent": "Master", "volume": 0}],
    //    "exposed": {"Master Volume": "Master"}}
    // nullptr and a message naming the document when its shape is wrong.
    static std::shared_ptr<AudioMixer> FromJson(const Json& document, std::string name, std::string* error);

    const std::string& name() const { return name_; }

    // Adds a group under `parent` (a group name; empty for a top group). nullptr when the name is taken
    // or the parent is unknown.
    AudioMixerGroup* AddGroup(std::string name, std::string_view parent = {});
    // Makes `parameter` set and read the volume of `group`; false when the group is unknown.
    bool ExposeParameter(std::string parameter, std::string_view group);

    // The group with this name, kept alive together with its mixer; nullptr when none.
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name);
    // Groups whose path ("Master/SFX") contains `subPath`, in the order they were added.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath);
    std::string PathOf(const AudioMixerGroup* group) const;

    // Exposed parameters in decibels, clamped to -80 ... +20. False for an unknown parameter.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;
    std::vector<std::string> ExposedParameters() const;

    // Linear gain of a group with everything above it (0 when any of them is at -80 dB).
    float GainOf(const AudioMixerGroup* group) const;

    // -80 dB and below is silence (0); 0 dB is 1.
    static float DecibelsToGain(float decibels);
    static float GainToDecibels(float gain);

private:
    explicit AudioMixer(std::string name) : name_(std::move(name)) {}
    AudioMixerGroup* Find(std::string_view name) const;

    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<std::pair<std::string, AudioMixerGroup*>> exposed_;
};

}  // namespace engine
