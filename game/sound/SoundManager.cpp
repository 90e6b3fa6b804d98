// SoundManager: music per scene, named and one-off effects, and the mute option.
#include "SoundManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

// Plays music and effects through two players, with muting done on the mixer they share. Awake
// fills in the mixer and players that are not set; Init then picks the music by the active scene's
// build index, applies the mute state and starts it. Effects go through SFXPlay, given either a
// clip or an SfxType that soundSetting resolves.
void SoundManager::Fields(engine::FieldVisitor& v) {
    PersistentSingleton<SoundManager>::Fields(v);
    MARVASK_FIELD(v, audioMixer);
    MARVASK_FIELD(v, bgmPlayer);
    MARVASK_FIELD(v, sfxPlayer);
    MARVASK_FIELD(v, soundSetting);
    MARVASK_FIELD(v, sfxSources);
    MARVASK_FIELD(v, bgList);
    MARVASK_FIELD(v, sfxList);
    MARVASK_FIELD(v, skillSfxList);
}

void SoundManager::Methods(engine::MethodTable& t) {
    t.Add("Init", &SoundManager::Init);
    t.Add("BgSoundPlay", &SoundManager::BgSoundPlay);
}

namespace {
engine::AudioSource* MakePlayer(engine::GameObject* owner, const char* name,
                                const std::shared_ptr<engine::AudioMixer>& mixer, const char* group) {
    engine::GameObject* object = engine::GameObject::Create(name, owner->transform());
    auto* player = object->AddComponent<engine::AudioSource>();
    player->playOnAwake = false;
    if (mixer) player->outputAudioMixerGroup = mixer->FindGroup(group);
    return player;
}
}  // namespace

void SoundManager::Awake() {
    PersistentSingleton<SoundManager>::Awake();
    // The base class settles which object is the instance; any other stops here and creates no
    // players.
    if (Instance.get() != this) return;
    // The mixer comes first because MakePlayer looks up its group in it.
    if (!audioMixer) audioMixer = engine::AudioAssets::Mixer(engine::AudioAssets::kDefaultMixer);
    if (bgmPlayer == nullptr) bgmPlayer = MakePlayer(gameObject(), "BGM", audioMixer, "Music");
    if (sfxPlayer == nullptr) sfxPlayer = MakePlayer(gameObject(), "SFX", audioMixer, "SFX");
}

bool SoundManager::IsMute() const {
    // A supplied IsMute callback takes precedence; runMute_ is the answer only without one.
    return userOptions.IsMute ? userOptions.IsMute() : runMute_;
}

void SoundManager::ApplyMute(bool isMute) {
    // A missing mixer and a refused parameter both end in the same error.
    if (!audioMixer || !audioMixer->SetFloat(kMasterVolume, isMute ? kMutedDb : kUnmutedDb))
        engine::Debug::LogError("SoundManager: the mixer exposes no \"Master Volume\"");
}

void SoundManager::Init() {
    if (bgmPlayer == nullptr) {
        engine::Debug::LogError("SoundManager: no music player");
        return;
    }
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    int index = scene ? scene->buildIndex() : -1;
    // With three clips, indexes 0 to 2 are valid; 3, or the -1 used when there is no scene, takes
    // the other branch.
    if (index >= 0 && index < static_cast<int>(bgList.size())) {
        bgmPlayer->clip = bgList[static_cast<size_t>(index)];
    } else {
        // A scene outside the music list plays none rather than the previous scene's.
        engine::Debug::Log("SoundManager: no music for scene build index " + std::to_string(index));
        bgmPlayer->clip = nullptr;
    }
    bgmPlayer->loop = true;
    ApplyMute(IsMute());
    bgmPlayer->Play();
}

void SoundManager::Master(bool isMute) {
    // Remembered here as well, so that IsMute answers correctly without the option callbacks.
    runMute_ = isMute;
    if (userOptions.SaveMute) userOptions.SaveMute(isMute);
    ApplyMute(isMute);
}

void SoundManager::SetBGMMute(bool isMute) {
    // Silences the music player alone; the mixer volume and the stored mute option stay as they
    // are.
    if (bgmPlayer != nullptr) bgmPlayer->mute = isMute;
}

std::shared_ptr<engine::AudioMixerGroup> SoundManager::GetSFXAudioMixerGroup() const {
    return sfxPlayer != nullptr ? sfxPlayer->outputAudioMixerGroup : nullptr;
}

void SoundManager::SFXPlay(const std::shared_ptr<engine::AudioClip>& clip) {
    if (sfxPlayer != nullptr && clip) sfxPlayer->PlayOneShot(clip);
}

void SoundManager::SFXPlay(SfxType type) {
    SoundData data = soundSetting.GetSoundData(type);
    // Without a sound object the clip is assigned to the shared effect player, replacing its
    // current one, unlike the overload above, which plays a one-shot.
    if (data.soundObject == nullptr) {
        if (sfxPlayer == nullptr) return;
        sfxPlayer->clip = data.audioClip;
        sfxPlayer->Play();
        return;
    }
    for (engine::AudioSource* source : data.soundObject->GetComponents<engine::AudioSource>()) {
        source->Play();
        // Each player is listed once, however often it is started.
        if (std::none_of(sfxSources.begin(), sfxSources.end(), [source](const auto& s) { return s.get() == source; }))
            sfxSources.emplace_back(source);
    }
}

void SoundManager::BgSoundPlay() {
    if (bgmPlayer != nullptr) bgmPlayer->Play();
}
