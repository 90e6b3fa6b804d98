// The clip list and the per-kind levelling.
#include "SoundCatalog.h"

namespace sound {

// Ties each clip name to its kind and its recipe, and turns an entry into finished samples. The
// table is built on the first call and lives until the program ends, so references and pointers
// into it stay valid. Render runs the recipe anew on each call, and the kind alone decides the
// levelling and the file extension.
const std::vector<ClipSpec>& Catalog() {
    static const std::vector<ClipSpec> clips = {
        {"ClickButton", ClipKind::Effect, ClickButton},
        {"ButtonHover", ClipKind::Effect, ButtonHover},
        {"GetItem", ClipKind::Effect, GetItem},
        {"CoinBurst", ClipKind::Effect, CoinBurst},
        {"PartsBurst", ClipKind::Effect, PartsBurst},
        {"ClearAssembly", ClipKind::Effect, ClearAssembly},
        {"ScrolledList", ClipKind::Effect, ScrolledList},
        {"UnlockCharacter", ClipKind::Effect, UnlockCharacter},
        {"DinofootStep", ClipKind::Effect, DinofootStep},
        {"RobotTransform", ClipKind::Effect, RobotTransform},
        {"PartSnap", ClipKind::Effect, PartSnap},
        {"BuildBurst", ClipKind::Effect, BuildBurst},
        {"Crack", ClipKind::Effect, Crack},
        {"Explosion", ClipKind::Effect, Explosion},
        {"Heal", ClipKind::Effect, Heal},
        {"Splash", ClipKind::Effect, Splash},
        {"Jump", ClipKind::Effect, Jump},
        {"RushFootage", ClipKind::Effect, RushFootage},
        {"FireworkLaunch", ClipKind::Effect, FireworkLaunch},
        {"FireworkBurst", ClipKind::Effect, FireworkBurst},
        {"DinoStepsLoop", ClipKind::Loop, DinoStepsLoop},
        {"EngineHumLoop", ClipKind::Loop, EngineHumLoop},
        {"PropellerLoop", ClipKind::Loop, PropellerLoop},
        {"Music_Intro", ClipKind::Music, MusicIntro},
        {"Music_Select", ClipKind::Music, MusicSelect},
        {"Music_Assembly", ClipKind::Music, MusicAssembly},
        {"Music_Play", ClipKind::Music, MusicPlay},
    };
    return clips;
}

// Matches the exact name, case included, and returns the first hit, so names should be unique. An
// unknown name gives null.
const ClipSpec* FindClip(std::string_view name) {
    for (const ClipSpec& spec : Catalog())
        if (name == spec.name) return &spec;
    return nullptr;
}

Buffer Render(const ClipSpec& spec) {
    Buffer buffer = spec.make();
    switch (spec.kind) {
        case ClipKind::Effect:
            // The fade comes before Normalize so that the peak is measured on the faded clip.
            FadeEdges(buffer, 0.001, 0.01);
            Normalize(buffer, kEffectPeak, kEffectMaxRms);
            break;
        case ClipKind::Loop:
            // Loops and music get no fade, as it would be heard as a dip at each repeat.
            Normalize(buffer, kLoopPeak, kLoopMaxRms);
            break;
        case ClipKind::Music:
            Normalize(buffer, kMusicPeak, kMusicMaxRms);
            break;
    }
    return buffer;
}

const char* Extension(ClipKind kind) {
    return kind == ClipKind::Music ? ".ogg" : ".wav";
}

}  // namespace sound
