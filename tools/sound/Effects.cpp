// Recipes of the one-shot effects and the movement loops: short, soft-edged and cheerful.
#include <cmath>

#include "SoundCatalog.h"

namespace sound {

namespace {
// A bright bell note with a short ring.
void Bell(Buffer& b, double start, double midi, float amplitude, double ring = 0.35) {
    // The ring time serves as both length and decay, so one argument stretches the whole note.
    AddTone(b, {.start = start,
                .length = ring,
                .startHz = NoteHz(midi),
                .wave = Wave::Bell,
                .amplitude = amplitude,
                .attack = 0.002,
                .decay = ring});
}
// A soft low thump (feet, landings).
void Thump(Buffer& b, double start, float amplitude, double hz = 95, bool wrap = false) {
    // The pitch drops to 45 percent of its start, from 95 to 42.75 Hz by default, which gives the
    // thump its weight.
    AddTone(b,
            {.start = start,
             .length = 0.16,
             .startHz = hz,
             .endHz = hz * 0.45,
             .amplitude = amplitude,
             .attack = 0.003,
             .decay = 0.16},
            wrap);
    // A burst of noise at half the tone's amplitude marks the contact. It gets the same wrap flag
    // as the tone, so in a loop both layers treat the seam alike.
    AddNoise(b,
             {.start = start,
              .length = 0.06,
              .cutoffStartHz = 900,
              .cutoffEndHz = 200,
              .amplitude = amplitude * 0.5f,
              .decay = 0.06,
              .seed = 11},
             wrap);
}
}  // namespace

Buffer ClickButton() {
    Buffer b = Silence(0.11);
    // Two rising glides at once: the second runs exactly an octave above the first (1400 to 2500
    // over 700 to 1250 Hz) at a quarter of its amplitude.
    AddTone(
        b,
        {.length = 0.07, .startHz = 700, .endHz = 1250, .amplitude = 0.6f, .attack = 0.002, .decay = 0.07});
    AddTone(
        b,
        {.length = 0.05, .startHz = 1400, .endHz = 2500, .amplitude = 0.15f, .attack = 0.001, .decay = 0.04});
    return b;
}

Buffer ButtonHover() {
    // The 0.04 s glide leaves 0.02 s of silence at the end.
    Buffer b = Silence(0.06);
    AddTone(
        b,
        {.length = 0.04, .startHz = 1800, .endHz = 2100, .amplitude = 0.3f, .attack = 0.002, .decay = 0.04});
    return b;
}

Buffer GetItem() {
    Buffer b = Silence(0.45);
    // The first note ends at 0.08 s, just where the second begins five semitones higher.
    AddTone(
        b,
        {.length = 0.08, .startHz = NoteHz(83), .wave = Wave::Square, .amplitude = 0.35f, .release = 0.01});
    AddTone(b, {.start = 0.08,
                .length = 0.3,
                .startHz = NoteHz(88),
                .wave = Wave::Square,
                .amplitude = 0.35f,
                .decay = 0.35});
    // Starts together with the second note and lies an octave above it (100 against 88), adding a
    // light ring on top.
    Bell(b, 0.08, 100, 0.1f, 0.3);
    return b;
}

// A reward bursting open: a shower of small coin bells over a soft sparkle.
Buffer CoinBurst() {
    Buffer b = Silence(0.9);
    AddNoise(b, {.length = 0.35, .cutoffStartHz = 9000, .cutoffEndHz = 5000, .amplitude = 0.12f, .decay = 0.35,
                 .highPass = true, .seed = 23});
    const double notes[] = {96, 100, 103, 98, 101, 105};
    // The notes start 0.045 s apart and overlap, each a little quieter than the last, from 0.22
    // down to 0.12. The final one starts at 0.225 s and rings until 0.525 s, well inside the
    // buffer.
    for (int i = 0; i < 6; ++i) Bell(b, 0.045 * i, notes[i], 0.22f - 0.02f * i, 0.3);
    return b;
}

// A parts piece found: a rising chime with a shimmer.
Buffer PartsBurst() {
    Buffer b = Silence(1.1);
    AddNoise(b, {.length = 0.6, .cutoffStartHz = 7000, .cutoffEndHz = 11000, .amplitude = 0.08f, .attack = 0.05,
                 .decay = 0.55, .highPass = true, .seed = 31});
    // A major chord spread upwards, with its root repeated on top: 4, 7 and 12 semitones above 79.
    // The notes are written out instead of using Bell because they carry vibrato.
    const double notes[] = {79, 83, 86, 91};
    for (int i = 0; i < 4; ++i)
        AddTone(b, {.start = 0.07 * i,
                    .length = 0.5,
                    .startHz = NoteHz(notes[i]),
                    .wave = Wave::Bell,
                    .amplitude = 0.3f,
                    .attack = 0.003,
                    .decay = 0.5,
                    .vibratoHz = 6,
                    .vibratoDepth = 0.08});
    return b;
}

Buffer ClearAssembly() {
    Buffer b = Silence(2.0);
    // Three short notes climb the chord at 0, 0.13 and 0.26 s. Each lasts 0.1 s, which leaves
    // small gaps, and the last ends at 0.36 s, just before the held chord at 0.42 s.
    const double notes[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i)
        AddTone(b, {.start = 0.13 * i,
                    .length = 0.1,
                    .startHz = NoteHz(notes[i]),
                    .wave = Wave::Saw,
                    .amplitude = 0.35f,
                    .attack = 0.01,
                    .release = 0.04});
    // The held final chord, with a little vibrato like a small brass band.
    for (double n : {72.0, 76.0, 79.0, 84.0})
        AddTone(b, {.start = 0.42,
                    .length = 1.05,
                    .startHz = NoteHz(n),
                    .wave = Wave::Saw,
                    .amplitude = 0.2f,
                    .attack = 0.03,
                    .release = 0.4,
                    .vibratoHz = 5.5,
                    .vibratoDepth = 0.12});
    // The bass is two octaves below the chord's lowest note (48 against 72) and outlasts the chord
    // by 0.05 s.
    AddTone(b, {.start = 0.42,
                .length = 1.1,
                .startHz = NoteHz(48),
                .wave = Wave::Triangle,
                .amplitude = 0.35f,
                .attack = 0.02,
                .release = 0.3});
    // The order of these last steps matters. The filter softens the saw and triangle notes already
    // in the buffer, the bells come after it and stay bright, and the echo comes last so that it
    // repeats everything.
    LowPass(b, 3500);
    // i % 3 runs through the notes 96, 100 and 104 twice.
    for (int i = 0; i < 6; ++i) Bell(b, 0.45 + 0.11 * i, 96 + (i % 3) * 4, 0.07f, 0.4);
    Echo(b, 0.18, 0.25f, 0.25f, false);
    return b;
}

Buffer ScrolledList() {
    Buffer b = Silence(0.05);
    AddTone(
        b,
        {.length = 0.02, .startHz = 2600, .endHz = 2200, .amplitude = 0.5f, .attack = 0.0005, .decay = 0.02});
    // A noise tick half as long as the tone sharpens its start.
    AddNoise(b, {.length = 0.01,
                 .cutoffStartHz = 6000,
                 .amplitude = 0.2f,
                 .attack = 0.0005,
                 .decay = 0.01,
                 .highPass = true});
    return b;
}

Buffer UnlockCharacter() {
    Buffer b = Silence(1.4);
    // A rising pentatonic sparkle, then a warm major chord.
    const double steps[] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93};
    // The tenth note starts at 0.495 s and rings until 0.795 s, so the sparkle runs into the chord
    // that enters at 0.55 s.
    for (int i = 0; i < 10; ++i) Bell(b, 0.055 * i, steps[i], 0.16f, 0.3);
    for (double n : {72.0, 76.0, 79.0})
        AddTone(b, {.start = 0.55,
                    .length = 0.5,
                    .startHz = NoteHz(n),
                    .wave = Wave::Triangle,
                    .amplitude = 0.2f,
                    .attack = 0.02,
                    .release = 0.3});
    // Applied after both layers so that they share the same echo; the chord ends at 1.05 s, which
    // leaves 0.35 s of the buffer for the repeats.
    Echo(b, 0.12, 0.3f, 0.3f, false);
    return b;
}

Buffer DinofootStep() {
    // The thump takes 0.16 s of this; the rest stays quiet.
    Buffer b = Silence(0.3);
    Thump(b, 0, 0.8f, 85);
    return b;
}

Buffer RobotTransform() {
    Buffer b = Silence(1.1);
    // The rising tone and the noise below both last 0.7 s, so they stop together and leave room
    // for the closing bells.
    AddTone(b, {.length = 0.7,
                .startHz = 180,
                .endHz = 900,
                .wave = Wave::Saw,
                .amplitude = 0.35f,
                .attack = 0.05,
                .release = 0.08});
    AddNoise(b, {.length = 0.7,
                 .cutoffStartHz = 500,
                 .cutoffEndHz = 5000,
                 .amplitude = 0.25f,
                 .attack = 0.2,
                 .decay = 0});
    // Ratchet clicks of moving parts.
    for (int i = 0; i < 12; ++i)
        AddTone(b, {.start = 0.05 * i,
                    .length = 0.012,
                    .startHz = 1500 + 60.0 * i,
                    .wave = Wave::Square,
                    .amplitude = 0.18f,
                    .attack = 0.0005,
                    .decay = 0.012});
    // Filters the sweep, noise and clicks only. The two bells are added afterwards and keep their
    // high tones; filtering later would dull them too.
    LowPass(b, 6000);
    Bell(b, 0.72, 91, 0.3f, 0.35);
    // Starts at 0.80 s and rings for 0.3 s, which uses the buffer exactly up to its end at 1.1 s.
    // A longer ring would need a longer buffer.
    Bell(b, 0.80, 96, 0.25f, 0.3);
    return b;
}

Buffer PartSnap() {
    Buffer b = Silence(0.2);
    // Three layers in quick succession make the snap: this click at 0, a falling tone at 0.004 s
    // and a small bell at 0.02 s that ends at 0.17 s.
    AddNoise(b, {.length = 0.012,
                 .cutoffStartHz = 7000,
                 .amplitude = 0.5f,
                 .attack = 0.0005,
                 .decay = 0.012,
                 .highPass = true});
    AddTone(b,
            {.start = 0.004, .length = 0.04, .startHz = 420, .endHz = 260, .amplitude = 0.5f, .decay = 0.05});
    Bell(b, 0.02, 91, 0.2f, 0.15);
    return b;
}

Buffer BuildBurst() {
    Buffer b = Silence(0.8);
    AddNoise(b, {.length = 0.35,
                 .cutoffStartHz = 3000,
                 .cutoffEndHz = 300,
                 .amplitude = 0.6f,
                 .attack = 0.005,
                 .decay = 0.3,
                 .seed = 3});
    // The bells climb in steps of three semitones, 88, 91, 94, 97 and 100, and the last has rung
    // out at 0.66 s.
    for (int i = 0; i < 5; ++i) Bell(b, 0.08 + 0.07 * i, 88 + 3 * i, 0.12f, 0.3);
    return b;
}

Buffer Crack() {
    Buffer b = Silence(0.5);
    // A fixed seed keeps the irregular timing repeatable between runs.
    Noise pick(21);
    for (int i = 0; i < 9; ++i) {
        // The cracks are 0.035 s apart, each delayed by up to 0.01 s. Neighbours therefore start
        // at least 0.025 s apart, and with a length of 0.02 s they stay separate.
        double t = 0.035 * i + 0.01 * pick.Uniform(0, 1);
        // The amplitude falls from 0.6 to 0.216 over the nine cracks, and each has its own seed so
        // that they do not repeat the same noise.
        AddNoise(b, {.start = t,
                     .length = 0.02,
                     .cutoffStartHz = 5000,
                     .amplitude = 0.6f * (1 - 0.08f * i),
                     .attack = 0.0005,
                     .decay = 0.02,
                     .highPass = true,
                     .seed = 30u + static_cast<uint32_t>(i)});
    }
    AddTone(b, {.length = 0.12, .startHz = 160, .endHz = 70, .amplitude = 0.4f, .decay = 0.12});
    return b;
}

Buffer Explosion() {
    Buffer b = Silence(1.2);
    // A round "poof" rather than a harsh blast.
    AddNoise(b, {.length = 1.0,
                 .cutoffStartHz = 1800,
                 .cutoffEndHz = 120,
                 .amplitude = 0.8f,
                 .attack = 0.004,
                 .decay = 0.9,
                 .seed = 5});
    // A low falling tone gives the noise body during its first 0.4 s.
    AddTone(b,
            {.length = 0.4, .startHz = 80, .endHz = 35, .amplitude = 0.6f, .attack = 0.003, .decay = 0.45});
    return b;
}

Buffer Heal() {
    Buffer b = Silence(1.1);
    const double steps[] = {76, 79, 83, 88, 91};
    for (int i = 0; i < 5; ++i)
        AddTone(b, {.start = 0.09 * i,
                    .length = 0.3,
                    .startHz = NoteHz(steps[i]),
                    .amplitude = 0.25f,
                    .attack = 0.02,
                    .release = 0.25,
                    .vibratoHz = 6,
                    .vibratoDepth = 0.08});
    // A soft note one octave below the first step (64 against 76) fills in under the end of the
    // rise, from 0.4 to 0.8 s.
    AddTone(b, {.start = 0.4,
                .length = 0.4,
                .startHz = NoteHz(64),
                .wave = Wave::Triangle,
                .amplitude = 0.2f,
                .attack = 0.05,
                .release = 0.2});
    Echo(b, 0.15, 0.3f, 0.3f, false);
    return b;
}

Buffer Splash() {
    Buffer b = Silence(0.8);
    AddNoise(b, {.length = 0.5,
                 .cutoffStartHz = 6000,
                 .cutoffEndHz = 900,
                 .amplitude = 0.5f,
                 .attack = 0.005,
                 .decay = 0.45,
                 .seed = 9});
    Noise pick(44);
    for (int i = 0; i < 6; ++i) {
        // Drawn once per drop and kept, because the end pitch depends on it: a drop starting at
        // 500 Hz rises to 1100 Hz.
        double hz = pick.Uniform(500, 1100);
        // Drops last 0.05 s and start 0.07 s apart, so they do not overlap. The last one ends at
        // 0.48 s, while the noise is still running.
        AddTone(b, {.start = 0.08 + 0.07 * i,
                    .length = 0.05,
                    .startHz = hz,
                    .endHz = hz * 2.2,
                    .amplitude = 0.2f,
                    .attack = 0.003,
                    .decay = 0.06});
    }
    return b;
}

Buffer Jump() {
    Buffer b = Silence(0.4);
    // The pitch triples from 260 to 780 Hz, and the quick vibrato gives the rise its wobble.
    AddTone(b, {.length = 0.3,
                .startHz = 260,
                .endHz = 780,
                .wave = Wave::Triangle,
                .amplitude = 0.6f,
                .attack = 0.005,
                .decay = 0.35,
                .vibratoHz = 18,
                .vibratoDepth = 0.4});
    return b;
}

Buffer RushFootage() {
    Buffer b = Silence(0.9);
    double t = 0;
    for (int i = 0; i < 7; ++i) {
        Thump(b, t, 0.55f, 110);
        // The gaps shrink from 0.13 to 0.08 s, so the steps speed up: they fall at 0, 0.13, 0.25,
        // 0.36, 0.46, 0.55 and 0.63 s. The last thump ends at 0.79 s, inside the buffer.
        t += 0.13 - 0.01 * i;
    }
    AddNoise(b, {.length = 0.75,
                 .cutoffStartHz = 400,
                 .cutoffEndHz = 1500,
                 .amplitude = 0.2f,
                 .attack = 0.2,
                 .decay = 0,
                 .seed = 17});
    return b;
}

Buffer FireworkLaunch() {
    Buffer b = Silence(0.7);
    AddTone(
        b,
        {.length = 0.55, .startHz = 700, .endHz = 1900, .amplitude = 0.3f, .attack = 0.05, .release = 0.08});
    // Same length and attack as the whistle above, so both layers come in and stop together.
    AddNoise(b, {.length = 0.55,
                 .cutoffStartHz = 3000,
                 .amplitude = 0.15f,
                 .attack = 0.05,
                 .decay = 0,
                 .highPass = true,
                 .seed = 23});
    return b;
}

Buffer FireworkBurst() {
    Buffer b = Silence(0.9);
    AddNoise(b, {.length = 0.2,
                 .cutoffStartHz = 2500,
                 .cutoffEndHz = 300,
                 .amplitude = 0.7f,
                 .attack = 0.002,
                 .decay = 0.2,
                 .seed = 29});
    Noise pick(31);
    // Fourteen crackles fall at random moments between 0.12 and 0.72 s, so the latest still ends
    // before the 0.9 s buffer does. Each has its own noise seed.
    for (int i = 0; i < 14; ++i)
        AddNoise(b, {.start = 0.12 + pick.Uniform(0, 0.6),
                     .length = 0.012,
                     .cutoffStartHz = 6000,
                     .amplitude = 0.3f,
                     .attack = 0.0005,
                     .decay = 0.012,
                     .highPass = true,
                     .seed = 60u + static_cast<uint32_t>(i)});
    return b;
}

// --- movement loops: every part repeats a whole number of times per loop, and tails wrap around ---

Buffer DinoStepsLoop() {
    Buffer b = Silence(1.0);
    Thump(b, 0.0, 0.8f, 80, true);
    // Half a second after the first step, and so also half a second before the loop starts over,
    // which keeps the walk even. The wrap flag matters once a thump is moved to within 0.16 s of
    // the end.
    Thump(b, 0.5, 0.7f, 90, true);
    return b;
}

Buffer EngineHumLoop() {
    Buffer b = Silence(1.0);
    // 1 s loop: whole-hertz partials and a 4 Hz throb join seamlessly.
    const double partials[][2] = {{55, 0.5}, {110, 0.35}, {165, 0.2}, {220, 0.12}, {330, 0.06}};
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The throb moves between 0.6 and 1.0.
        double throb = 0.8 + 0.2 * std::sin(2 * 3.14159265358979 * 4 * t);
        double v = 0;
        // Every partial completes a whole number of cycles in the one-second buffer, 55 for the
        // lowest. A value such as 55.5 would stop half a cycle off and click at the seam.
        for (const auto& p : partials) v += p[1] * std::sin(2 * 3.14159265358979 * p[0] * t);
        b[i] = static_cast<float>(v * throb);
    }
    return b;
}

// Folds the part past `loopSeconds` back over the start with a crossfade, so noise loops without a seam.
static Buffer Seamless(const Buffer& longer, double loopSeconds) {
    const size_t n = static_cast<size_t>(Frames(loopSeconds));
    // The input must be at least as long as the loop, and its surplus no longer than the loop
    // itself, since the fade is written into the first frames of the result. 1.1 s folded to 1.0 s
    // gives a fade of 0.1 s.
    const size_t fade = longer.size() - n;
    Buffer out(longer.begin(), longer.begin() + static_cast<long>(n));
    for (size_t i = 0; i < fade; ++i) {
        float w = static_cast<float>(i) / static_cast<float>(fade);
        // At i = 0 the weight is 0 and the result is longer[n], the sample that follows the loop's
        // last one, so the jump back to the start is continuous. By the end of the fade the
        // original start has taken over.
        out[i] = longer[i] * w + longer[n + i] * (1 - w);
    }
    return out;
}

Buffer PropellerLoop() {
    // The extra 0.1 s is the surplus that Seamless blends over the start.
    Buffer noise = Silence(1.1);
    AddNoise(noise,
             {.length = 1.1, .cutoffStartHz = 900, .amplitude = 0.6f, .attack = 0, .decay = 0, .seed = 13});
    // Folded before the pulses are applied, so that they are timed from the start of the finished
    // loop and stay even across the fade.
    Buffer b = Seamless(noise, 1.0);
    // Blade whoosh: 12 pulses a second, plus a soft 120 Hz blade tone.
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The pulse runs from 0.35 to 1.0. Cubing narrows its peaks: halfway up, 0.5 becomes 0.125
        // and the level is only about 0.43.
        double pulse = 0.35 + 0.65 * std::pow(0.5 + 0.5 * std::sin(2 * 3.14159265358979 * 12 * t), 3);
        b[i] = static_cast<float>(b[i] * pulse + 0.12 * std::sin(2 * 3.14159265358979 * 120 * t));
    }
    return b;
}

}  // namespace sound
