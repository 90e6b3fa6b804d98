// The mixer: decibel mapping, exposed parameters, group chains, mixer documents and what is heard.
#include "engine/core/Json.h"
#include "engine/audio/AudioFixture.h"

namespace {

using engine::AudioMixer;

TEST(AudioMixer, MapsDecibelsToGain) {
    // Gain is 10^(dB/20), so -20 dB gives 0.1 and 6.0206 dB gives 2. The ends are held: -120 dB is
    // silence just as -80 dB is, and 40 dB gives 10 instead of the 100 the formula would yield.
    const std::pair<float, float> cases[] = {
        {-80.0f, 0.0f}, {-120.0f, 0.0f}, {0.0f, 1.0f},   {-6.0206f, 0.5f},
        {-20.0f, 0.1f}, {6.0206f, 2.0f}, {40.0f, 10.0f},
    };
    for (auto [db, gain] : cases) {
        SCOPED_TRACE(db);
        EXPECT_NEAR(AudioMixer::DecibelsToGain(db), gain, 1e-4);
    }
    // Zero gain has no finite logarithm, so it maps to the floor of -80 dB.
    EXPECT_EQ(AudioMixer::GainToDecibels(0.0f), -80.0f);
    EXPECT_NEAR(AudioMixer::GainToDecibels(0.5f), -6.0206f, 1e-3);
}

TEST(AudioMixer, ExposedParametersSetTheirGroupsAndChainDownTheTree) {
    auto mixer = AudioMixer::Create("Test");
    ASSERT_NE(mixer->AddGroup("Master"), nullptr);
    ASSERT_NE(mixer->AddGroup("SFX", "Master"), nullptr);
    EXPECT_EQ(mixer->AddGroup("SFX", "Master"), nullptr);  // a name is used once
    // An unknown parent refuses the group, so "Voice" never exists and exposing a parameter on it
    // below must fail as well.
    EXPECT_EQ(mixer->AddGroup("Voice", "Nowhere"), nullptr);
    ASSERT_TRUE(mixer->ExposeParameter("Master Volume", "Master"));
    ASSERT_TRUE(mixer->ExposeParameter("SFX Volume", "SFX"));
    EXPECT_FALSE(mixer->ExposeParameter("Voice Volume", "Voice"));

    EXPECT_TRUE(mixer->SetFloat("Master Volume", -6.0206f));
    EXPECT_TRUE(mixer->SetFloat("SFX Volume", -6.0206f));
    // A group's gain is its own times that of its parents: -6.0206 dB on both SFX and Master gives
    // 0.5 x 0.5 = 0.25, while Master alone stays at 0.5.
    EXPECT_NEAR(mixer->GainOf(mixer->FindGroup("SFX").get()), 0.25f, 1e-4);
    EXPECT_NEAR(mixer->GainOf(mixer->FindGroup("Master").get()), 0.5f, 1e-4);

    EXPECT_TRUE(mixer->SetFloat("Master Volume", -200.0f));  // clamped to silence
    float value = 0;
    EXPECT_TRUE(mixer->GetFloat("Master Volume", value));
    EXPECT_EQ(value, -80.0f);
    // SFX still has its own -6.0206 dB, but a silent parent makes the product exactly zero.
    EXPECT_EQ(mixer->GainOf(mixer->FindGroup("SFX").get()), 0.0f);
    EXPECT_FALSE(mixer->SetFloat("Music Volume", 0.0f));
    EXPECT_FALSE(mixer->GetFloat("Music Volume", value));
    EXPECT_EQ(mixer->FindMatchingGroups("Master/SFX").size(), 1u);
    // Master matches itself and SFX, whose path runs through it.
    EXPECT_EQ(mixer->FindMatchingGroups("Master").size(), 2u);
}

TEST(AudioMixer, DocumentsWithTheWrongShapeAreRefusedWithAReason) {
    // Each document breaks one rule, paired with the word its error has to contain: no group list,
    // a group without a name, a parent that is not there, and a parameter exposed on an unknown
    // group.
    const std::pair<const char*, const char*> cases[] = {
        {R"([])", "groups"},
        {R"({"groups": [{"parent": "Master"}]})", "name"},
        {R"({"groups": [{"name": "SFX", "parent": "Master"}]})", "SFX"},
        {R"({"groups": [{"name": "Master"}], "exposed": {"Master Volume": "Nope"}})", "Master Volume"},
    };
    for (auto [text, reason] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_EQ(AudioMixer::FromJson(engine::Json::parse(text), "Broken", &error), nullptr);
        // The error carries the name given to the document as well as the offending part.
        EXPECT_NE(error.find("Broken"), std::string::npos) << error;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

class AudioMixerHearing : public test::AudioTest {};

TEST_F(AudioMixerHearing, MasterVolumeSilencesAndRestoresTheGroupsBelowIt) {
    auto mixer = engine::AudioAssets::Mixer("GameMixer");
    ASSERT_NE(mixer, nullptr);
    auto* effects = MakeSource("Effects", Level("Tone", 5.0f, 0.5f));
    effects->outputAudioMixerGroup = engine::AudioAssets::Group("SFX");
    auto* direct = MakeSource("Direct", Level("Other", 5.0f, 0.25f));  // outside the mixer
    effects->Play();
    Step();
    EXPECT_NEAR(HeardAtEnd(), 0.5f, 1e-4);

    ASSERT_TRUE(mixer->SetFloat("Master Volume", -80.0f));
    // A gain change may glide through the first block, so the second is the one measured; the peak
    // then has to be zero over all of it.
    Step(2);
    EXPECT_EQ(HeardPeak(), 0.0f);
    direct->Play();
    Step();
    EXPECT_NEAR(HeardAtEnd(), 0.25f, 1e-4);  // a source without a group ignores the master volume
    // Left playing, this source would add its 0.25 to the 0.5 expected next.
    direct->Stop();

    ASSERT_TRUE(mixer->SetFloat("Master Volume", 0.0f));
    Step(2);
    EXPECT_NEAR(HeardAtEnd(), 0.5f, 1e-4);
    EXPECT_EQ(null->Find(engine::AudioEvent::Kind::Start, "Tone").at(0).group, "SFX");
}

TEST_F(AudioMixerHearing, MissingMixerIsReportedByName) {
    EXPECT_EQ(engine::AudioAssets::Mixer("NoSuchMixer"), nullptr);
    EXPECT_TRUE(Logged("NoSuchMixer.mixer.json"));
    // The mixer itself loads here, so it is the group half of the path that fails.
    EXPECT_EQ(engine::AudioAssets::Group("GameMixer/NoGroup"), nullptr);
}

}  // namespace
