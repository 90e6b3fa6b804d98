// SoundManager: the run's music and effect players. It plays each scene's music, the named effect
// sounds and one-off clips, and applies the player's mute option through the mixer's master volume.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "SfxType.h"
#include "SoundSetting.h"
#include "engine/audio/AudioSource.h"
#include "game/foundation/Singleton.h"

// Where the manager reads and stores the player's mute option. The user state fills these in; while
// they are empty the option lives only in the manager for the run.
struct SoundUserOptions {
    std::function<bool()> IsMute;
    std::function<void(bool)> SaveMute;
};

class SoundManager : public Pellix::Util::PersistentSingleton<SoundManager> {
public:
    // The mixer whose exposed "Master Volume" (decibels) is the master volume.
    std::shared_ptr<engine::AudioMixer> audioMixer;
    engine::Ref<engine::AudioSource> bgmPlayer;
    // Routed to the mixer's effect group.
    engine::Ref<engine::AudioSource> sfxPlayer;
    SoundSetting soundSetting;
    // Players started through sound objects.
    std::vector<engine::Ref<engine::AudioSource>> sfxSources;
    // Music clips by scene build index.
    std::vector<std::shared_ptr<engine::AudioClip>> bgList;
    std::vector<std::shared_ptr<engine::AudioClip>> sfxList;
    std::vector<std::shared_ptr<engine::AudioClip>> skillSfxList;

    static constexpr const char* kMasterVolume = "Master Volume";
    static constexpr float kMutedDb = -80.0f;
    static constexpr float kUnmutedDb = 0.0f;

    static inline SoundUserOptions userOptions;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);

    // At the start of every scene: that scene's music, looping, at the saved mute level.
    void Init();
    // The settings switch: stores the option, then sets the master volume.
    void Master(bool isMute);
    // Mutes or unmutes the music player only.
    void SetBGMMute(bool isMute);
    // The effect group; other players route to it so that they follow the master volume.
    std::shared_ptr<engine::AudioMixerGroup> GetSFXAudioMixerGroup() const;
    // Plays the clip once over whatever the effect player is playing (several overlap).
    void SFXPlay(const std::shared_ptr<engine::AudioClip>& clip);
    // Plays a named effect: its clip restarts on the effect player, or its sound object's players start.
    void SFXPlay(SfxType type);
    void BgSoundPlay();

protected:
    // Claims the instance, then makes whatever the content left out: the game's mixer and the two
    // players ("BGM" on the music group, "SFX" on the effect group).
    void Awake() override;

private:
    bool IsMute() const;
    void ApplyMute(bool isMute);

    bool runMute_ = false;  // the option while no user state is wired in
};
