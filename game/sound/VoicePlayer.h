// VoicePlayer: says the game's spoken lines — recorded voice files of localization terms in the
// current language (content/voice/<Language>/<term>.ogg) — one term after another on a player of its
// own, routed to the mixer's "Voice" group under the master volume, so muting sound mutes them
// too. The voice switch is a separate, saved option; while a line is said the music steps back.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/foundation/Singleton.h"

// Where the player reads and stores the voice switch. The user state fills these in; while they are
// empty the switch lives only in the player for the run.
struct VoiceUserOptions {
    std::function<bool()> IsVoiceOn;
    std::function<void(bool)> SaveVoiceOn;
};

class VoicePlayer : public Pellix::Util::PersistentSingleton<VoicePlayer> {
public:
    // Made on the "Voice" group of the game's mixer when the content leaves it out.
    engine::Ref<engine::AudioSource> voiceSource;
    // The voice files' folder under the content folder.
    std::string voiceFolder = "voice";
    // How far the music steps back while a line is said (decibels).
    float musicDuckDb = -10.0f;

    static constexpr const char* kVoiceVolume = "Voice Volume";
    static constexpr const char* kMusicVolume = "Music Volume";
    static inline VoiceUserOptions userOptions;

    void Fields(engine::FieldVisitor& v) override;

    // Stops the line being said and says these terms in order. A term without a voice file is
    // skipped (one log line naming the file); nothing is said while the voice is off.
    void Speak(std::vector<std::string> terms);
    void Stop();
    bool IsSpeaking() const;
    // The terms of the line being said, or of the last one said; empty before the first.
    const std::vector<std::string>& LastLine() const { return line_; }

    bool IsVoiceOn() const;
    // The settings switch: stores the option and applies it at once (off also stops the line).
    void SetVoiceOn(bool on);

    // The voice file of a term in a language.
    std::filesystem::path FileOf(const std::string& language, const std::string& term) const;
    // The clip of a term in the current language, read once; nullptr when its file is missing or broken.
    std::shared_ptr<engine::AudioClip> ClipOf(const std::string& term);

protected:
    void Awake() override;
    void Update() override;

private:
    void PlayNext();
    void ApplyVolumes();

    std::deque<std::string> queue_;
    std::vector<std::string> line_;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> clips_;  // "Language/term"; nullptr: failed
    bool runVoiceOn_ = true;
    bool ducked_ = false;
};
