// The shipped clips in content/sounds/: each loads, is what its recipe makes, is short (effects) or
// 20-40 s (music), sits at its level without clipping, and loops join without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "SoundCatalog.h"
#include "engine/audio/AudioClip.h"

namespace {

float PeakOf(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

float RmsOf(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s) sum += static_cast<double>(x) * x;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

TEST(SoundContent, EveryShippedClipIsWhatItsRecipeMakesAtItsLevel) {
    for (const sound::ClipSpec& spec : sound::Catalog()) {
        SCOPED_TRACE(spec.name);
        std::filesystem::path path = std::filesystem::path(MARVASK_SOURCE_DIR) / "content/sounds" /
                                     (std::string(spec.name) + sound::Extension(spec.kind));
        std::string error;
        auto clip = engine::AudioClip::LoadFromFile(path, &error);
        ASSERT_NE(clip, nullptr) << error;
        ASSERT_EQ(clip->channels(), 1);
        const std::vector<float>& shipped = clip->data();
        sound::Buffer made = sound::Render(spec);
        ASSERT_EQ(shipped.size(), made.size()) << "remake the clips: cmake --build <build> --target sounds";

        float peak = PeakOf(shipped);
        float rms = RmsOf(shipped);
        EXPECT_GT(rms, 0.01f);  // not silent (-40 dBFS)
        switch (spec.kind) {
            case sound::ClipKind::Effect: {
                EXPECT_LE(clip->length(), 2.5f);
                EXPECT_LE(peak, sound::kEffectPeak + 0.01f);
                // 16-bit WAV: the recipe's samples within two steps.
                float worst = 0;
                for (size_t i = 0; i < made.size(); ++i)
                    worst = std::max(worst, std::fabs(made[i] - shipped[i]));
                EXPECT_LE(worst, 2.0f / 32767) << "remake the clips: cmake --build <build> --target sounds";
                break;
            }
            case sound::ClipKind::Loop:
            case sound::ClipKind::Music: {
                bool music = spec.kind == sound::ClipKind::Music;
                if (music) {
                    EXPECT_GE(clip->length(), 20.0f);
                    EXPECT_LE(clip->length(), 40.0f);
                }
                // Under the effects, in peak and in loudness.
                EXPECT_LE(peak, (music ? sound::kMusicPeak : sound::kLoopPeak) + 0.02f);
                EXPECT_LE(rms, (music ? sound::kMusicMaxRms : sound::kLoopMaxRms) + 0.005f);
                // Seamless: the step from the last sample to the first is an ordinary step of the clip.
                std::vector<float> steps;
                for (size_t i = 1; i < shipped.size(); ++i)
                    steps.push_back(std::fabs(shipped[i] - shipped[i - 1]));
                std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 999 / 1000),
                                 steps.end());
                float usualLargest = steps[steps.size() * 999 / 1000];
                EXPECT_LE(std::fabs(shipped.front() - shipped.back()), usualLargest);
                break;
            }
        }
    }
}

}  // namespace
