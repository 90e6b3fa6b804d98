// The fire's crackle: a soft low rumble under random pops and snaps, faded at both ends of the loop
// so it repeats without a click.
#include "Sounds.h"

#include <cmath>
#include <random>
#include <vector>

#include "engine/audio/WavWriter.h"

namespace stages {

bool WriteCrackleLoop(const std::filesystem::path& file, std::string& error) {
    const int rate = 22050;
    const int count = rate * 16 / 10;
    std::vector<float> samples(static_cast<size_t>(count), 0.0f);
    std::mt19937 random(1234567u);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Rumble: noise through a one-pole low pass.
    float low = 0;
    for (int i = 0; i < count; ++i) {
        low += 0.02f * (unit(random) - low);
        samples[static_cast<size_t>(i)] = 0.5f * low;
    }
    // Pops: short decaying bursts of bright noise at random moments.
    std::uniform_int_distribution<int> when(0, count - 1);
    std::uniform_real_distribution<float> loud(0.15f, 0.55f);
    for (int pop = 0; pop < 60; ++pop) {
        int start = when(random);
        float gain = loud(random);
        int length = 120 + (pop % 5) * 60;
        for (int j = 0; j < length && start + j < count; ++j) {
            float envelope = std::exp(-6.0f * static_cast<float>(j) / static_cast<float>(length));
            samples[static_cast<size_t>(start + j)] += gain * envelope * unit(random);
        }
    }
    const int fade = rate / 50;
    for (int i = 0; i < fade; ++i) {
        float k = static_cast<float>(i) / static_cast<float>(fade);
        samples[static_cast<size_t>(i)] *= k;
        samples[static_cast<size_t>(count - 1 - i)] *= k;
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    return engine::WavWriter::WriteFile(file, samples, 1, rate, &error);
}

}  // namespace stages
