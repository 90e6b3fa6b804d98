// Synthesiser primitives.
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace sound {

namespace {
// Tones and noise bursts are computed sample by sample as source times envelope and added to a
// buffer through Put, which alone decides whether a frame past the edge wraps or is dropped.
// Because sounds add up, layers can come in any order, and nothing limits the sum until Normalize
// scales it. Filter, echo and fades then rework a whole buffer in place. Times are in seconds and
// become frames through Frames.
constexpr double kPi = 3.14159265358979323846;

// `phase` counts cycles, not radians, and only its fraction matters. The triangle starts at its
// top: 0 gives 1, 0.25 gives 0, 0.5 gives -1.
double Oscillator(Wave wave, double phase) {
    double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(2 * kPi * p);
        case Wave::Triangle:
            return 4 * std::fabs(p - 0.5) - 1;
        // Rounded edges keep the square and saw friendly rather than buzzy.
        case Wave::Square:
            return std::tanh(4 * std::sin(2 * kPi * p)) * 0.8;
        case Wave::Saw:
            return (std::sin(2 * kPi * p) + 0.5 * std::sin(4 * kPi * p) + 0.33 * std::sin(6 * kPi * p) +
                    0.25 * std::sin(8 * kPi * p)) *
                   0.55;
        case Wave::Bell:
            return std::sin(2 * kPi * p) + 0.35 * std::sin(2 * kPi * p * 2.76) +
                   0.15 * std::sin(2 * kPi * p * 5.4);
    }
    return 0;
}

// Level at time t into a note of `length`: attack ramp, exponential decay or hold, release ramp.
double Envelope(double t, double length, double attack, double decay, double release) {
    if (t < 0) return 0;
    double level = attack > 0 && t < attack ? t / attack : 1.0;
    // exp(-6.9) is about 0.001, so the level falls to a thousandth `decay` seconds after the
    // attack. Zero decay holds the level.
    if (decay > 0) level *= std::exp(-6.9 * std::max(0.0, t - attack) / decay);
    if (t > length) {
        // The ramp scales whatever level is left: with length 0.5 and release 0.08, t = 0.54
        // halves it. The floor avoids dividing by zero.
        double r = (t - length) / std::max(release, 1e-4);
        level *= r >= 1 ? 0 : 1 - r;
    }
    return level;
}

void Put(Buffer& out, int64_t index, double value, bool wrap) {
    const int64_t n = static_cast<int64_t>(out.size());
    // An empty buffer would make the modulo below divide by zero.
    if (n == 0) return;
    // `%` keeps the sign, hence the second step: with n = 100, -3 becomes 97 and 105 becomes 5.
    if (wrap)
        index = ((index % n) + n) % n;
    else if (index < 0 || index >= n)
        return;
    out[static_cast<size_t>(index)] += static_cast<float>(value);
}
}  // namespace

// A xorshift step; a state of zero would stay zero for good.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The low 24 bits map 0 to -1 and 16777215 to 1, both ends included.
    return static_cast<float>(state_ & 0xffffff) / 8388607.5f - 1.0f;
}

float Noise::Uniform(float a, float b) {
    return a + (b - a) * (Next() * 0.5f + 0.5f);
}

int Frames(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}
Buffer Silence(double seconds) {
    return Buffer(static_cast<size_t>(Frames(seconds)), 0.0f);
}
// Note 69 is 440 Hz and twelve more double it, so 81 is 880 Hz.
double NoteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

void AddTone(Buffer& out, const Tone& tone, bool wrap) {
    // A negative end means no glide. The start must be above zero, as the glide divides by it.
    double endHz = tone.endHz < 0 ? tone.startHz : tone.endHz;
    double total = tone.length + tone.release;
    int count = Frames(total);
    int64_t first = Frames(tone.start);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kRate;
        // `k` reaches 1 at the end of `length` and stays there through the release. Halfway from
        // 130 to 48 Hz the pitch is about 79 Hz, the geometric mean.
        double k = std::min(1.0, t / std::max(tone.length, 1e-4));
        // Exponential glide sounds even across octaves.
        double hz = tone.startHz * std::pow(endHz / tone.startHz, k);
        if (tone.vibratoDepth > 0)
            hz *= std::pow(2.0, tone.vibratoDepth / 12.0 * std::sin(2 * kPi * tone.vibratoHz * t));
        // Summing the phase keeps the wave continuous while the pitch moves.
        phase += hz / kRate;
        double level = Envelope(t, tone.length, tone.attack, tone.decay, tone.release);
        Put(out, first + i, tone.amplitude * level * Oscillator(tone.wave, phase), wrap);
    }
}

void AddNoise(Buffer& out, const NoiseBurst& burst, bool wrap) {
    Noise noise(burst.seed);
    double endHz = burst.cutoffEndHz < 0 ? burst.cutoffStartHz : burst.cutoffEndHz;
    // The extra 0.01 s matches the release passed to Envelope below; change both together.
    int count = Frames(burst.length + 0.01);
    int64_t first = Frames(burst.start);
    double low = 0;
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kRate;
        double k = std::min(1.0, t / std::max(burst.length, 1e-4));
        double hz = burst.cutoffStartHz * std::pow(endHz / burst.cutoffStartHz, k);
        // The share of the gap to the input that the filter closes per sample: near 0 for low
        // cutoffs, towards 1 for high ones.
        double a = 1 - std::exp(-2 * kPi * hz / kRate);
        double x = noise.Next();
        low += a * (x - low);
        // What the low-pass leaves out is the high-pass.
        double y = burst.highPass ? x - low : low;
        double level = Envelope(t, burst.length, burst.attack, burst.decay, 0.01);
        Put(out, first + i, burst.amplitude * level * y, wrap);
    }
}

void LowPass(Buffer& buffer, double cutoffHz) {
    double a = 1 - std::exp(-2 * kPi * cutoffHz / kRate);
    double y = 0;
    for (float& x : buffer) {
        y += a * (x - y);
        x = static_cast<float>(y);
    }
}

void Echo(Buffer& buffer, double delaySeconds, float feedback, float mix, bool wrap) {
    const size_t n = buffer.size();
    const size_t d = static_cast<size_t>(Frames(delaySeconds));
    // A delay of zero, or one as long as the buffer, leaves the sound unchanged.
    if (d == 0 || d >= n) return;
    Buffer wet(n, 0.0f);
    // wet[i] = dry[i - d] + feedback * wet[i - d]; a loop repeats the pass until it settles.
    int laps = wrap ? 6 : 1;
    // On the first lap of a loop, the opening frames read the end of `wet` while it is still zero;
    // later laps feed the real tail back in.
    for (int lap = 0; lap < laps; ++lap)
        for (size_t i = 0; i < n; ++i) {
            if (i < d && !wrap) continue;
            // Adding n first keeps the unsigned value from going below zero: n = 100, d = 30, i =
            // 10 gives 80.
            size_t j = (i + n - d) % n;
            wet[i] = buffer[j] + feedback * wet[j];
        }
    // The dry signal changes only now, since each lap reads it.
    for (size_t i = 0; i < n; ++i) buffer[i] += mix * wet[i];
}

// The first and last samples become zero. In a clip shorter than a fade, the ramp shrinks to the
// clip's size.
void FadeEdges(Buffer& buffer, double inSeconds, double outSeconds) {
    size_t in = std::min(buffer.size(), static_cast<size_t>(Frames(inSeconds)));
    size_t out = std::min(buffer.size(), static_cast<size_t>(Frames(outSeconds)));
    for (size_t i = 0; i < in; ++i) buffer[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i)
        buffer[buffer.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

float Peak(const Buffer& buffer) {
    float p = 0;
    for (float x : buffer) p = std::max(p, std::fabs(x));
    return p;
}

float Rms(const Buffer& buffer) {
    if (buffer.empty()) return 0;
    double sum = 0;
    for (float x : buffer) sum += static_cast<double>(x) * x;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(buffer.size())));
}

// Scales to the peak first, then lower if the RMS is still over its ceiling. With peak 0.8, RMS
// 0.2 and limits 0.32 and 0.075, the scale 0.4 gives RMS 0.08, so it drops to 0.375 and the peak
// ends at 0.30.
void Normalize(Buffer& buffer, float peak, float maxRms) {
    float p = Peak(buffer);
    // Silence stays as it is, which also avoids dividing by zero.
    if (p <= 0) return;
    float scale = peak / p;
    float rms = Rms(buffer) * scale;
    if (rms > maxRms) scale *= maxRms / rms;
    for (float& x : buffer) x *= scale;
}

}  // namespace sound
