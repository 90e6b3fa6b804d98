// Streamed music: a long Ogg Vorbis clip kept as its bytes plays exactly the samples of the same file
// decoded whole, loops and restarts included; effects stay decoded; damage is found at the check and
// heard as silence when it shows up only while playing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "AudioFixture.h"
#include "support/TempDir.h"

namespace {

const std::filesystem::path kMusic = std::filesystem::path(MARVASK_SOURCE_DIR) / "content/sounds/Music_Intro.ogg";

class AudioStreamTest : public test::AudioTest {
protected:
    // Everything heard while `clip` plays on a looping source for `frames` frames; the source starts
    // again from the top at frame `restart` (none when negative).
    std::vector<float> Heard(const std::shared_ptr<engine::AudioClip>& clip, int frames, int restart) {
        std::vector<float> heard;
        audio->outputTap = [&heard](const float* stereo, int count) {
            heard.insert(heard.end(), stereo, stereo + 2 * static_cast<size_t>(count));
        };
        engine::AudioSource* source = MakeSource("Player", clip);
        source->loop = true;
        StepWith([source] { source->Play(); });
        for (int i = 1; i < frames; ++i) {
            if (i == restart) StepWith([source] { source->Play(); });
            else Step();
        }
        engine::Object::Destroy(source->gameObject());
        Step();
        audio->outputTap = nullptr;
        return heard;
    }
};

TEST_F(AudioStreamTest, StreamedMusicPlaysTheSamplesOfTheWholeDecodedFile) {
    std::string error;
    auto decoded = engine::AudioClip::LoadFromFile(kMusic, &error, engine::AudioLoad::Decoded);
    auto streamed = engine::AudioClip::LoadFromFile(kMusic, &error, engine::AudioLoad::StreamLong);
    ASSERT_TRUE(decoded && streamed) << error;
    EXPECT_FALSE(decoded->streamed());
    ASSERT_TRUE(streamed->streamed());
    EXPECT_TRUE(streamed->data().empty()) << "a streamed clip keeps no decoded samples";
    EXPECT_EQ(streamed->samples(), decoded->samples());
    EXPECT_EQ(streamed->channels(), decoded->channels());
    EXPECT_TRUE(streamed->VerifyStream(&error)) << error;

    // Past the clip's end, so the loop's return to the start is heard too.
    int frames = static_cast<int>(decoded->length() / frameTime) + 40;
    std::vector<float> fromDecoded = Heard(decoded, frames, frames / 3);
    std::vector<float> fromStream = Heard(streamed, frames, frames / 3);
    ASSERT_EQ(fromStream.size(), fromDecoded.size());
    size_t differing = 0;
    for (size_t i = 0; i < fromStream.size(); ++i) differing += fromStream[i] != fromDecoded[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "of " << fromStream.size();
    EXPECT_GT(std::abs(*std::max_element(fromStream.begin(), fromStream.end())), 0.01f) << "not silence";
}

TEST_F(AudioStreamTest, MusicStreamsAndEffectsStayDecoded) {
    auto music = engine::AudioAssets::Clip("Music_Intro");
    auto effect = engine::AudioAssets::Clip("ClickButton");
    ASSERT_TRUE(music && effect);
    EXPECT_TRUE(music->streamed());
    EXPECT_FALSE(effect->streamed());
    EXPECT_FALSE(effect->data().empty());
}

TEST_F(AudioStreamTest, DamagedMusicIsFoundWhenReadAndPlaysAsSilenceWhenItShowsLater) {
    test::TempDir dir("stream");
    std::ifstream in(kMusic, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stretch in the middle overwritten, as a bad copy would leave it.
    for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 4096; ++i) bytes[i] = static_cast<char>(i * 37);
    auto cut = dir / "Music_Damaged.ogg";
    std::ofstream(cut, std::ios::binary) << bytes;

    std::string error;
    EXPECT_EQ(engine::AudioAssets::Read(cut, &error), nullptr);
    EXPECT_NE(error.find(cut.string()), std::string::npos) << error;
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;

    // Opened without the check (the file changed during the run): it plays up to the damage, then
    // silence, said once.
    auto clip = engine::AudioClip::LoadFromFile(cut, &error, engine::AudioLoad::StreamLong);
    ASSERT_TRUE(clip && clip->streamed());
    std::vector<float> heard = Heard(clip, static_cast<int>(clip->length() / frameTime) - 5, -1);
    size_t half = heard.size() / 2;
    float early = 0, late = 0;
    for (size_t i = 0; i < half / 2; ++i) early = std::max(early, std::abs(heard[i]));
    for (size_t i = half + half / 2; i < half + half / 2 + 2 * 44100; ++i) late = std::max(late, std::abs(heard[i]));
    EXPECT_GT(early, 0.01f);
    EXPECT_EQ(late, 0.0f);
    EXPECT_TRUE(Logged("Music_Damaged: the Ogg Vorbis data is damaged"));
}

}  // namespace
