// The audio system: recording the mix to WAV, the SDL device's queue, and devices chosen per run.
#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioFixture.h"
#include "engine/audio/sdl/SdlAudioDevice.h"
#include "support/TempDir.h"

namespace {

class AudioSystemTest : public test::AudioTest {};

TEST_F(AudioSystemTest, RecordsTheMixToAWavFile) {
    test::TempDir dir("audio");
    auto path = dir / "recording.wav";
    std::string error;
    ASSERT_TRUE(audio->StartRecording(path, &error)) << error;
    Step();  // 0.1 s of silence
    auto* source = MakeSource("Player", Level("Tone", 0.2f, 0.5f));
    source->Play();
    // With the silent step before it this makes 0.5 s of recording: silence up to 0.1, the 0.2 s
    // tone up to 0.3, then silence again. The four readings below fall inside these stretches.
    Step(4);
    audio->StopRecording();

    auto recorded = engine::AudioClip::LoadFromFile(path, &error);
    ASSERT_NE(recorded, nullptr) << error;
    EXPECT_EQ(recorded->channels(), 2);
    EXPECT_NEAR(recorded->length(), 0.5f, 1e-3);
    auto at = [&](float seconds) {
        // The recording is interleaved stereo, so twice the frame number is the index of its left
        // sample.
        return recorded->data()[2 * static_cast<size_t>(seconds * engine::kAudioSampleRate)];
    };
    EXPECT_EQ(at(0.05f), 0.0f);
    EXPECT_NEAR(at(0.15f), 0.5f, 1e-3);
    EXPECT_NEAR(at(0.25f), 0.5f, 1e-3);
    EXPECT_EQ(at(0.35f), 0.0f);

    EXPECT_FALSE(audio->StartRecording("/no/such/folder/take.wav", &error));
    EXPECT_NE(error.find("/no/such/folder/take.wav"), std::string::npos) << error;
}

TEST_F(AudioSystemTest, LoudMomentsAreLimitedBelowFullScale) {
    // Unlimited, the four would add up to 4 x 0.9 = 3.6.
    for (int i = 0; i < 4; ++i) MakeSource("Loud" + std::to_string(i), Level("Loud", 1.0f, 0.9f))->Play();
    Step();
    EXPECT_LT(HeardPeak(), 1.0f);
    EXPECT_GT(HeardPeak(), 0.95f);
}

TEST(AudioDevices, SdlDeviceKeepsAShortLeadQueued) {
    // The final 0 leaves a driver already set in the environment as it is.
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card needed
    std::string error;
    auto device = engine::SdlAudioDevice::Open(&error);
    ASSERT_NE(device, nullptr) << error;
    // With nothing queued yet, the device asks for its full lead.
    EXPECT_EQ(device->FramesWanted(0.016f), engine::SdlAudioDevice::kLeadFrames);
    std::vector<float> block(2 * 1000, 0.0f);
    device->Submit(block.data(), 1000);
    // Some of the 1000 frames may have been played by now, so the answer lies between the lead
    // less 1000 and the full lead.
    int wanted = device->FramesWanted(0.016f);
    EXPECT_GE(wanted, engine::SdlAudioDevice::kLeadFrames - 1000);
    EXPECT_LE(wanted, engine::SdlAudioDevice::kLeadFrames);
}

TEST(AudioDevices, SilentOutputIsTheNullDevice) {
    EXPECT_EQ(engine::OpenAudioDevice(engine::AudioOutput::Silent)->name(), "null");
}

}  // namespace
