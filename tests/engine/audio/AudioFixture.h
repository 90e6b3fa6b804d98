// Test fixture for audio: a headless engine with the audio system on the null device, and a tap that
// keeps the last mixed block so tests can read what was heard.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "support/TestEngine.h"

namespace test {

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::AudioAssets::Clear();
        auto device = std::make_unique<engine::NullAudioDevice>();
        null = device.get();
        audio = std::make_unique<engine::AudioSystem>(std::move(device));
        engine().AddSystem(audio.get());
        audio->outputTap = [this](const float* stereo, int frames) {
            lastBlock.assign(stereo, stereo + 2 * static_cast<size_t>(frames));
        };
    }
    void TearDown() override {
        audio.reset();
        EngineTest::TearDown();
        engine::AudioAssets::Clear();
    }

    // A clip that holds one level throughout, so the mix reads back as volume x level.
    static std::shared_ptr<engine::AudioClip> Level(std::string name, float seconds, float value = 0.5f,
                                                    int channels = 1) {
        size_t frames = static_cast<size_t>(std::lround(seconds * engine::kAudioSampleRate));
        return engine::AudioClip::Create(std::move(name), std::vector<float>(frames * channels, value),
                                         channels);
    }

    // Runs one frame with `action` done at its very start (inside the frame, at its game time).
    void StepWith(std::function<void()> action) {
        engine().pollInput = [this, action] {
            action();
            engine().pollInput = nullptr;
        };
        Step();
    }

    engine::AudioSource* MakeSource(const std::string& name,
                                    std::shared_ptr<engine::AudioClip> clip = nullptr) {
        auto* source = engine::GameObject::Create(name)->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->clip = std::move(clip);
        return source;
    }

    // The left channel of the last mixed block at its start and its end.
    float HeardAtStart() const { return lastBlock.empty() ? 0.0f : lastBlock.front(); }
    float HeardAtEnd() const { return lastBlock.empty() ? 0.0f : lastBlock[lastBlock.size() - 2]; }
    float HeardPeak() const {
        float p = 0;
        for (float x : lastBlock) p = std::max(p, std::fabs(x));
        return p;
    }

    engine::NullAudioDevice* null = nullptr;
    std::unique_ptr<engine::AudioSystem> audio;
    std::vector<float> lastBlock;
};

}  // namespace test
