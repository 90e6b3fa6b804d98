// Recipes of the four music loops: a bass, a soft pad, a plucked arpeggio, a pentatonic tune built
// from two seeded two-bar phrases, and light drums. Every note's tail wraps to the loop's start, so
// each loop joins itself without a seam.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "SoundCatalog.h"

namespace sound {

namespace {

// Four song tables share one renderer. Each public function fills a Song and hands it to
// RenderSong, which draws two phrases from the seeded generator, then walks the bars and adds
// bass, pad, arpeggio, tune and drums at their times. Pad and tune collect in buffers of their
// own, so that the filter and the echo touch nothing else, and join the mix at the end. The same
// Song gives the same samples. Amplitudes here only balance the parts against each other, since
// Render normalizes the finished loop.
struct Chord {
    int root;  // semitones above the key
    bool minor;
};

// The chords repeat every four bars, so a bar count in multiples of four ends on the last chord
// and leads back into the first.
struct Song {
    double bpm;
    int bars;
    int key;  // MIDI note of the key's root (around middle C)
    std::array<Chord, 4> progression;
    Wave lead;
    uint32_t seed;
    float drums;  // 0: none
    bool busyBass;
    float leadLevel = 0.22f;
};

constexpr int kPentatonic[5] = {0, 2, 4, 7, 9};

// `index` counts scale steps from an octave above the key and must not be negative, as it picks a
// table entry. With key 60, index 7 gives 60 + 12 + 12 + 4 = 88.
int PentatonicNote(int key, int index) {
    return key + 12 + 12 * (index / 5) + kPentatonic[index % 5];
}

// The chord tone closest to `note`.
int NearestChordTone(int note, int key, Chord chord) {
    int best = note;
    int bestDistance = 99;
    for (int octave = -1; octave <= 3; ++octave)
        for (int interval : {0, chord.minor ? 3 : 4, 7}) {
            int tone = key + chord.root + interval + 12 * octave;
            // Tones are tried from low to high and only a smaller distance wins, so a tie goes to
            // the lower one: with key 60 and a major chord on 0, note 86 is two away from both 84
            // and 88 and becomes 84.
            if (std::abs(tone - note) < bestDistance) {
                bestDistance = std::abs(tone - note);
                best = tone;
            }
        }
    return best;
}

struct Phrase {
    std::array<int, 16> hits;   // 1 where a note starts on this eighth
    std::array<int, 16> steps;  // pentatonic index per eighth
};

// Takes one random number for the rhythm and one per note start, so what the generator yields
// afterwards depends on the rhythm picked.
Phrase MakePhrase(Noise& rng, int startIndex, int endIndex) {
    static const std::array<std::array<int, 16>, 4> rhythms = {{
        {1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0},
        {1, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 0, 0},
        {1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 0, 0},
        {1, 0, 1, 1, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0, 0, 0},
    }};
    Phrase p;
    // Uniform can return its upper end, so 3.999 instead of 4 keeps the index within the four
    // rows.
    p.hits = rhythms[static_cast<size_t>(rng.Uniform(0, 3.999f))];
    int index = startIndex;
    for (int i = 0; i < 16; ++i) {
        // A rest draws nothing and holds the index. A note start moves it by at most two steps,
        // since 2.4 rounds to 2, and the clamp keeps it valid for PentatonicNote.
        if (p.hits[i])
            index = std::clamp(index + static_cast<int>(std::lround(rng.Uniform(-2.4f, 2.4f))), 2, 12);
        p.steps[i] = index;
    }
    // Slot 12 is the last start in all four rhythms; a new row needs its last 1 there too.
    p.steps[12] = endIndex;  // phrases come home on their last note
    return p;
}

// The noise seeds are fixed per kind, so each hat or clap repeats the same noise and the song's
// own generator is not advanced.
void Drum(Buffer& b, double t, int kind, float level) {
    switch (kind) {
        case 0:  // kick
            AddTone(b,
                    {.start = t,
                     .length = 0.12,
                     .startHz = 130,
                     .endHz = 48,
                     .amplitude = 0.9f * level,
                     .attack = 0.002,
                     .decay = 0.14},
                    true);
            break;
        case 1:  // hat
            AddNoise(b,
                     {.start = t,
                      .length = 0.03,
                      .cutoffStartHz = 7000,
                      .amplitude = 0.22f * level,
                      .attack = 0.001,
                      .decay = 0.03,
                      .highPass = true,
                      .seed = 101},
                     true);
            break;
        default:  // clap
            AddNoise(b,
                     {.start = t,
                      .length = 0.09,
                      .cutoffStartHz = 2500,
                      .cutoffEndHz = 1200,
                      .amplitude = 0.4f * level,
                      .attack = 0.002,
                      .decay = 0.09,
                      .seed = 77},
                     true);
            break;
    }
}

Buffer RenderSong(const Song& s) {
    const double beat = 60.0 / s.bpm;
    const double bar = 4 * beat;
    const double eighth = beat / 2;
    Buffer mix = Silence(s.bars * bar);
    Buffer pad = Silence(s.bars * bar);
    Buffer lead = Silence(s.bars * bar);
    Noise rng(s.seed);
    // The order matters: `b` continues the generator where `a` left it, so a swap or an extra draw
    // changes the tune.
    Phrase a = MakePhrase(rng, 7, 5);
    Phrase b = MakePhrase(rng, 9, 5);

    for (int barIndex = 0; barIndex < s.bars; ++barIndex) {
        const Chord chord = s.progression[static_cast<size_t>(barIndex % 4)];
        // Times come from the bar number, not from a running sum, so rounding to frames does not
        // pile up over the loop.
        const double t0 = barIndex * bar;
        const int root = s.key + chord.root;
        const int third = root + (chord.minor ? 3 : 4);
        const int fifth = root + 7;

        // Bass: root and fifth, a low octave.
        for (int beatIndex = 0; beatIndex < 4; ++beatIndex) {
            // The calm bass plays beats one and three for 1.6 beats each, the busy one all four
            // for 0.7.
            if (!s.busyBass && beatIndex % 2 == 1) continue;
            int note = (beatIndex == 2 ? fifth : root) - 24;
            AddTone(mix,
                    {.start = t0 + beatIndex * beat,
                     .length = beat * (s.busyBass ? 0.7 : 1.6),
                     .startHz = NoteHz(note),
                     .wave = Wave::Triangle,
                     .amplitude = 0.45f,
                     .attack = 0.01,
                     .release = 0.08},
                    true);
        }
        // Pad: the chord held through the bar.
        for (int note : {root, third, fifth})
            AddTone(pad,
                    {.start = t0,
                     .length = bar - 0.05,
                     .startHz = NoteHz(note),
                     .wave = Wave::Saw,
                     .amplitude = 0.09f,
                     .attack = 0.15,
                     .release = 0.2},
                    true);
        // Arpeggio: plucked chord tones in eighths, an octave up.
        const int arp[8] = {root, third, fifth, root + 12, fifth, third, root + 12, fifth};
        for (int i = 0; i < 8; ++i)
            AddTone(mix,
                    {.start = t0 + i * eighth,
                     .length = eighth,
                     .startHz = NoteHz(arp[i] + 12),
                     .wave = Wave::Bell,
                     .amplitude = 0.08f,
                     .attack = 0.002,
                     .decay = 0.3},
                    true);
        // Tune: phrases A A B A over two bars each.
        const int phraseNumber = barIndex / 2;
        // Twelve bars give A A B A A A, sixteen give A A B A A A B A.
        const Phrase& phrase = phraseNumber % 4 == 2 ? b : a;
        const int half = barIndex % 2;
        for (int i = 0; i < 8; ++i) {
            int slot = half * 8 + i;
            if (!phrase.hits[static_cast<size_t>(slot)]) continue;
            int length = 1;
            // A note lasts until the next start, the phrase's end or four eighths, whichever comes
            // first: a start in slot 12 counts the rests 13, 14 and 15 and gets 4.
            while (slot + length < 16 && !phrase.hits[static_cast<size_t>(slot + length)] && length < 4)
                ++length;
            int note = PentatonicNote(s.key, phrase.steps[static_cast<size_t>(slot)]);
            // Notes on beats one and three are pulled to the chord, the closing note included: in
            // the second bar of MusicIntro, 84 becomes 83, the third of the chord on 7.
            if (i % 4 == 0) note = NearestChordTone(note, s.key, chord);
            AddTone(lead,
                    {.start = t0 + i * eighth,
                     .length = eighth * length * 0.85,
                     .startHz = NoteHz(note),
                     .wave = s.lead,
                     .amplitude = s.leadLevel,
                     .attack = 0.01,
                     .release = 0.06,
                     .vibratoHz = 5,
                     .vibratoDepth = 0.06},
                    true);
        }
        // Drums.
        if (s.drums > 0) {
            // Hats between the beats are softer; kicks fall on beats one and three, claps on two
            // and four.
            for (int i = 0; i < 8; ++i) Drum(mix, t0 + i * eighth, 1, s.drums * (i % 2 ? 0.6f : 1.0f));
            Drum(mix, t0, 0, s.drums);
            Drum(mix, t0 + 2 * beat, 0, s.drums);
            Drum(mix, t0 + beat, 2, s.drums);
            Drum(mix, t0 + 3 * beat, 2, s.drums);
        }
    }
    // Both effects must run before the sum, or the filter would dull the drums and the echo would
    // repeat the bass.
    LowPass(pad, 1400);
    Echo(lead, 0.75 * beat, 0.3f, 0.3f, true);
    for (size_t i = 0; i < mix.size(); ++i) mix[i] += pad[i] + lead[i];
    return mix;
}

}  // namespace

// 12 bars of 2.4 s make a loop of 28.8 s.
Buffer MusicIntro() {
    return RenderSong({.bpm = 100,
                       .bars = 12,
                       .key = 60,
                       .progression = {{{0, false}, {7, false}, {9, true}, {5, false}}},
                       .lead = Wave::Bell,
                       .seed = 11,
                       .drums = 0.5f,
                       .busyBass = false,
                       .leadLevel = 0.26f});
}

// The lead level stays at the default 0.22, as in MusicPlay.
Buffer MusicSelect() {
    return RenderSong({.bpm = 116,
                       .bars = 16,
                       .key = 65 - 12,
                       .progression = {{{0, false}, {5, false}, {7, false}, {5, false}}},
                       .lead = Wave::Square,
                       .seed = 23,
                       .drums = 0.8f,
                       .busyBass = true});
}

Buffer MusicAssembly() {
    return RenderSong({.bpm = 92,
                       .bars = 12,
                       .key = 67 - 12,
                       .progression = {{{0, false}, {9, true}, {5, false}, {7, false}}},
                       .lead = Wave::Triangle,
                       .seed = 37,
                       .drums = 0.45f,
                       .busyBass = false,
                       .leadLevel = 0.3f});
}

// 16 bars of 1.875 s make a loop of 30 s.
Buffer MusicPlay() {
    return RenderSong({.bpm = 128,
                       .bars = 16,
                       .key = 62,
                       .progression = {{{0, false}, {7, false}, {5, false}, {7, false}}},
                       .lead = Wave::Square,
                       .seed = 53,
                       .drums = 1.0f,
                       .busyBass = true});
}

}  // namespace sound
