// Small synthesiser for the game's sounds: oscillators, envelopes, noise, filters, echo and level
// helpers over mono float buffers at 44.1 kHz. Everything is deterministic (seeded noise).
#pragma once

#include <cstdint>
#include <vector>

namespace sound {

constexpr int kRate = 44100;
using Buffer = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw, Bell };

// Deterministic noise (xorshift), the same on every machine.
class Noise {
public:
    explicit Noise(uint32_t seed = 1) : state_(seed ? seed : 1) {}
    float Next();  // -1 ... 1
    float Uniform(float a, float b);

private:
    uint32_t state_;
};

int Frames(double seconds);
Buffer Silence(double seconds);

// A tone whose pitch glides from `startHz` to `endHz`, shaped by attack and exponential decay.
// `decay` is the time the level takes to fall by 60 dB (0: holds until the end, then a short release).
// With `wrap` set, samples past the end continue at the start (seamless loops).
struct Tone {
    double start = 0;
    double length = 0.2;
    double startHz = 440;
    double endHz = -1;  // <0: same as start
    Wave wave = Wave::Sine;
    float amplitude = 0.5f;
    double attack = 0.005;
    double decay = 0;
    double release = 0.02;
    double vibratoHz = 0;
    double vibratoDepth = 0;  // in semitones
};
void AddTone(Buffer& out, const Tone& tone, bool wrap = false);

// Noise filtered by a one-pole low-pass whose cutoff glides; same envelope rules as a tone.
struct NoiseBurst {
    double start = 0;
    double length = 0.2;
    double cutoffStartHz = 4000;
    double cutoffEndHz = -1;
    float amplitude = 0.5f;
    double attack = 0.002;
    double decay = 0.15;
    bool highPass = false;
    uint32_t seed = 7;
};
void AddNoise(Buffer& out, const NoiseBurst& burst, bool wrap = false);

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(double midi);

void LowPass(Buffer& buffer, double cutoffHz);
// Feedback echo; with `wrap`, the echo runs around the buffer as a loop (steady state).
void Echo(Buffer& buffer, double delaySeconds, float feedback, float mix, bool wrap);
// Short fades at both ends (one-shot effects).
void FadeEdges(Buffer& buffer, double inSeconds, double outSeconds);

float Peak(const Buffer& buffer);
float Rms(const Buffer& buffer);
// Scales to `peak`; then, if the RMS is above `maxRms`, scales down to it.
void Normalize(Buffer& buffer, float peak, float maxRms = 1.0f);

}  // namespace sound
