// Mixing cost: 32 sources playing at once (looping clips and overlapping one-shots through mixer
// groups), rendered one second of sound per iteration. Reported as the share of one core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace {

std::shared_ptr<engine::AudioClip> Noise(const char* name, float seconds, int channels) {
    std::vector<float> samples(static_cast<size_t>(seconds * engine::kAudioSampleRate) *
                               static_cast<size_t>(channels));
    uint32_t state = 1;
    for (float& s : samples) {
        state = state * 1664525u + 1013904223u;
        s = static_cast<float>(state >> 8) / 16777216.0f * 0.05f - 0.025f;
    }
    return engine::AudioClip::Create(name, std::move(samples), channels);
}

void MixSources(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    engine::EngineConfig config;
    config.fixedFrameTime = 1.0f / 60;
    engine::Engine engine(config);
    engine::SceneManager::CreateScene("Bench");
    engine::AudioSystem audio(std::make_unique<engine::NullAudioDevice>());
    engine.AddSystem(&audio);

    auto mixer = engine::AudioMixer::Create("BenchMixer");
    mixer->AddGroup("Master");
    mixer->AddGroup("SFX", "Master");
    mixer->ExposeParameter("Master Volume", "Master");
    auto mono = Noise("Mono", 2.0f, 1);
    auto stereo = Noise("Stereo", 2.0f, 2);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* source = engine::GameObject::Create("Source")->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->outputAudioMixerGroup = mixer->FindGroup("SFX");
        source->clip = i % 2 ? stereo : mono;
        source->loop = true;
        source->volume = 0.5f;
        source->Play();
    }
    // One second of sound in 60 blocks, as a 60 fps game mixes it.
    const int block = engine::kAudioSampleRate / 60;
    std::vector<float> out(2 * static_cast<size_t>(block));
    std::clock_t cpu = 0;
    for (auto _ : state) {
        std::clock_t start = std::clock();
        for (int i = 0; i < 60; ++i) {
            audio.Render(out.data(), block);
            benchmark::DoNotOptimize(out.data());
        }
        cpu += std::clock() - start;
    }
    // CPU seconds per second of sound, as a percentage of one core.
    state.counters["core_percent"] =
        100.0 * static_cast<double>(cpu) / CLOCKS_PER_SEC / static_cast<double>(state.iterations());
    state.counters["sources"] = static_cast<double>(audio.playingSourceCount());
}

}  // namespace

BENCHMARK(MixSources)->Arg(32)->Unit(benchmark::kMillisecond);
