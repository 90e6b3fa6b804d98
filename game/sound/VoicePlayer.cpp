// VoicePlayer: the spoken lines' clips, their queue, the voice switch and the music's step back.
#include "game/sound/VoicePlayer.h"

#include "engine/audio/AudioAssets.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/loc/Localization.h"

// Speaks a line as a queue of terms: Speak fills the queue, PlayNext takes terms off until one has
// a clip and starts it, and Update calls PlayNext again once the source falls silent. The ducked_
// flag spans the whole line, so the music drops at the first clip and comes back when the queue
// runs dry or Stop is called. ApplyVolumes writes both mixer levels from the switch and that flag.
void VoicePlayer::Fields(engine::FieldVisitor& v) {
    PersistentSingleton<VoicePlayer>::Fields(v);
    MARVASK_FIELD(v, voiceSource);
    MARVASK_FIELD(v, voiceFolder);
    MARVASK_FIELD(v, musicDuckDb);
}

void VoicePlayer::Awake() {
    PersistentSingleton<VoicePlayer>::Awake();
    // A duplicate that did not become the instance ends here, before it makes a second source or
    // touches the mixer.
    if (Instance.get() != this) return;
    if (voiceSource == nullptr) {
        engine::GameObject* object = engine::GameObject::Create("Voice", transform());
        auto* source = object->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->outputAudioMixerGroup = engine::AudioAssets::Group("Voice");
        voiceSource = source;
    }
    ApplyVolumes();
}

bool VoicePlayer::IsVoiceOn() const {
    return userOptions.IsVoiceOn ? userOptions.IsVoiceOn() : runVoiceOn_;
}

void VoicePlayer::SetVoiceOn(bool on) {
    // Stored before ApplyVolumes, which reads the switch back through IsVoiceOn.
    runVoiceOn_ = on;
    if (userOptions.SaveVoiceOn) userOptions.SaveVoiceOn(on);
    if (!on) Stop();
    ApplyVolumes();
}

void VoicePlayer::ApplyVolumes() {
    auto mixer = engine::AudioAssets::Mixer(engine::AudioAssets::kDefaultMixer);
    if (!mixer) return;
    mixer->SetFloat(kVoiceVolume, IsVoiceOn() ? 0.0f : engine::AudioMixer::kSilenceDb);
    // The levels are absolute, so repeated calls do not add up: with the default duck the music
    // sits at -10 dB during a line and at 0 dB otherwise.
    mixer->SetFloat(kMusicVolume, ducked_ ? musicDuckDb : 0.0f);
}

std::filesystem::path VoicePlayer::FileOf(const std::string& language, const std::string& term) const {
    engine::Engine* engine = engine::Engine::Current();
    std::filesystem::path content = engine ? engine->config().contentDir : std::filesystem::path("content");
    return content / voiceFolder / language / (term + ".ogg");
}

std::shared_ptr<engine::AudioClip> VoicePlayer::ClipOf(const std::string& term) {
    const std::string language = engine::Localization::CurrentLanguage();
    const std::string key = language + "/" + term;
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    std::string problem;
    auto clip = engine::AudioClip::LoadFromFile(FileOf(language, term), &problem);
    // A missing or broken line is said once in the log, then left out: the game goes on without it.
    if (!clip) engine::Debug::LogError("VoicePlayer: no spoken line for \"" + term + "\": " + problem);
    // A failed load is kept as nullptr too, so the file is not tried and logged again.
    clips_.emplace(key, clip);
    return clip;
}

void VoicePlayer::Speak(std::vector<std::string> terms) {
    Stop();
    // Stop sets the levels only when the music was ducked, so they are set here in any case.
    ApplyVolumes();
    if (!IsVoiceOn()) return;
    // Keeps the full list for LastLine while queue_ is used up; with the voice off the previous
    // line stays.
    line_ = terms;
    queue_.assign(terms.begin(), terms.end());
    PlayNext();
}

void VoicePlayer::Stop() {
    queue_.clear();
    if (voiceSource != nullptr && voiceSource->isPlaying()) voiceSource->Stop();
    if (ducked_) {
        ducked_ = false;
        ApplyVolumes();
    }
}

bool VoicePlayer::IsSpeaking() const {
    return !queue_.empty() || (voiceSource != nullptr && voiceSource->isPlaying());
}

void VoicePlayer::PlayNext() {
    // Terms without a clip are passed over in the same call: for a, b, c with no file for a, b
    // starts and c waits.
    while (!queue_.empty() && voiceSource != nullptr) {
        std::string term = queue_.front();
        queue_.pop_front();
        if (auto clip = ClipOf(term)) {
            voiceSource->clip = clip;
            voiceSource->Play();
            if (!ducked_) {
                ducked_ = true;
                ApplyVolumes();
            }
            return;
        }
    }
    if (ducked_) {
        ducked_ = false;
        ApplyVolumes();
    }
}

void VoicePlayer::Update() {
    if (voiceSource == nullptr || voiceSource->isPlaying()) return;
    // An empty queue with ducked_ set means the last clip has ended; PlayNext then only brings the
    // music back.
    if (!queue_.empty() || ducked_) PlayNext();
}
