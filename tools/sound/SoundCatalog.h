// Every clip the game ships, with the recipe that makes it: effects and movement loops as WAV,
// music loops as Ogg Vorbis.
#pragma once

#include <string_view>
#include <vector>

#include "Synth.h"

namespace sound {

enum class ClipKind {
    Effect,  // one-shot effect, peak -3 dBFS
    Loop,    // seamless movement loop, under the effects
    Music,   // seamless music loop, well under the effects
};

struct ClipSpec {
    const char* name;
    ClipKind kind;
    Buffer (*make)();
};

const std::vector<ClipSpec>& Catalog();
const ClipSpec* FindClip(std::string_view name);
// The finished clip: made, then brought to its kind's level.
Buffer Render(const ClipSpec& spec);
// File name in content/sounds/ (".wav" for effects and loops, ".ogg" for music).
const char* Extension(ClipKind kind);

// Levels per kind (linear peak and RMS ceilings).
constexpr float kEffectPeak = 0.70f;
constexpr float kEffectMaxRms = 0.25f;
constexpr float kLoopPeak = 0.40f;
constexpr float kLoopMaxRms = 0.12f;
constexpr float kMusicPeak = 0.32f;
constexpr float kMusicMaxRms = 0.075f;

// The recipes (Effects.cpp, Music.cpp).
Buffer ClickButton();
Buffer ButtonHover();
Buffer GetItem();
Buffer CoinBurst();
Buffer PartsBurst();
Buffer ClearAssembly();
Buffer ScrolledList();
Buffer UnlockCharacter();
Buffer DinofootStep();
Buffer RobotTransform();
Buffer PartSnap();
Buffer BuildBurst();
Buffer Crack();
Buffer Explosion();
Buffer Heal();
Buffer Splash();
Buffer Jump();
Buffer RushFootage();
Buffer FireworkLaunch();
Buffer FireworkBurst();
Buffer DinoStepsLoop();
Buffer EngineHumLoop();
Buffer PropellerLoop();
Buffer MusicIntro();
Buffer MusicSelect();
Buffer MusicAssembly();
Buffer MusicPlay();

}  // namespace sound
