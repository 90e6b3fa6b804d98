// Clip loading and making: WAV round trips, resampling, and clear refusals of broken files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavWriter.h"
#include "support/TempDir.h"

namespace {

TEST(AudioClip, WavFilesRoundTripWithTheirLength) {
    struct Case {
        int channels;
        int rate;
    };
    test::TempDir dir("audio");
    for (Case c : {Case{1, 44100}, Case{2, 44100}, Case{1, 22050}}) {
        SCOPED_TRACE(std::to_string(c.channels) + " ch, " + std::to_string(c.rate) + " Hz");
        // Half a second of a slow sine, so resampling keeps its shape.
        std::vector<float> samples;
        int frames = c.rate / 2;
        for (int i = 0; i < frames; ++i)
            for (int ch = 0; ch < c.channels; ++ch)
                samples.push_back(
                    0.5f *
                    std::sin(2 * 3.14159265f * 50 * static_cast<float>(i) / static_cast<float>(c.rate)) *
                    (ch ? -1.0f : 1.0f));
        auto path = dir / "marvask_audio_roundtrip.wav";
        ASSERT_TRUE(engine::WavWriter::WriteFile(path, samples, c.channels, c.rate));
        std::string error;
        auto clip = engine::AudioClip::LoadFromFile(path, &error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->name(), "marvask_audio_roundtrip");
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_NEAR(clip->length(), 0.5f, 0.002f) << clip->samples();
        // A quarter of the way in the sine is at its peak (left) and trough (right).
        size_t quarter =
            static_cast<size_t>(engine::kAudioSampleRate / 200) * static_cast<size_t>(c.channels);
        EXPECT_NEAR(clip->data()[quarter], 0.5f, 0.01f);
        if (c.channels == 2) {
            EXPECT_NEAR(clip->data()[quarter + 1], -0.5f, 0.01f);
        }
    }
}

TEST(AudioClip, BrokenFilesAreRefusedWithTheFileNamed) {
    test::TempDir dir("audio");
    const std::pair<const char*, std::string> cases[] = {
        {"empty.wav", ""},
        {"text.wav", "this is not a sound"},
        {"truncated.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16)},
        {"damaged.ogg", std::string("OggS\0\x02\0\0\0\0\0\0\0\0garbage", 22)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        auto path = dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        std::string error;
        EXPECT_EQ(engine::AudioClip::LoadFromFile(path, &error), nullptr);
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(engine::AudioClip::LoadFromFile(dir / "missing.wav", &error), nullptr);
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
}

// Headers that lie: a data chunk claiming 4 GB in a small file reads what the file holds (without asking
// for 4 GB first); a rate no sound has is refused with a reason.
TEST(AudioClip, WavHeadersAreNotTrusted) {
    test::TempDir dir("audio");
    const auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    auto path = dir / "long_claim.wav";
    ASSERT_TRUE(engine::WavWriter::WriteFile(path, std::vector<float>(4410, 0.25f), 1, 44100));
    std::string bytes = read(path);
    const size_t data = bytes.find("data");
    ASSERT_NE(data, std::string::npos);
    bytes.replace(data + 4, 4, "\xf0\xff\xff\xff");
    std::string error;
    auto clip = engine::AudioClip::LoadFromMemory(bytes.data(), bytes.size(), "long_claim", &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_NEAR(clip->length(), 0.1f, 0.002f);

    path = dir / "slow_rate.wav";
    ASSERT_TRUE(engine::WavWriter::WriteFile(path, std::vector<float>(100, 0.25f), 1, 500));
    EXPECT_EQ(engine::AudioClip::LoadFromFile(path, &error), nullptr);
    EXPECT_NE(error.find(path.string() + ": 1 channels at 500 Hz"), std::string::npos) << error;
}

TEST(AudioClip, ClipsMadeInCodeNeedSaneChannelsAndRate) {
    EXPECT_EQ(engine::AudioClip::Create("none", {0.1f}, 0), nullptr);
    EXPECT_EQ(engine::AudioClip::Create("slow", {0.1f}, 1, 10), nullptr);
    auto clip = engine::AudioClip::Create("odd", {0.1f, 0.2f, 0.3f}, 2);  // a trailing half frame is dropped
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 1);
}

}  // namespace
