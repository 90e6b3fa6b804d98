// AudioSource through the null device: play time, one-shots, restarts, the enabled switch, mute,
// looping, listener pause and document fields.
#include "engine/core/Json.h"
#include "engine/audio/AudioFixture.h"
#include "engine/core/Document.h"

using engine::AudioEvent;
using Kind = engine::AudioEvent::Kind;

namespace {

class AudioSourceTest : public test::AudioTest {};

// Play starts at 0.2 and the clip lasts 0.25 s, so it ends at 0.45: the frames at 0.3 and 0.4 see
// it playing, those at 0.5 and 0.6 do not.
TEST_F(AudioSourceTest, PlaysForTheClipLengthInGameTime) {
    auto* source = MakeSource("Player", Level("Beep", 0.25f));
    Step();                                  // t = 0.1
    // Play has to run inside the frame to be stamped with that frame's time, 0.2.
    StepWith([source] { source->Play(); });  // t = 0.2
    std::vector<bool> playing;
    // Seen from inside each frame, as game code sees it.
    for (int i = 0; i < 4; ++i) StepWith([&] { playing.push_back(source->isPlaying()); });  // t = 0.3 ... 0.6
    EXPECT_EQ(playing, (std::vector<bool>{true, true, false, false}));
    auto starts = null->Find(Kind::Start, "Beep");
    auto ends = null->Find(Kind::End, "Beep");
    ASSERT_EQ(starts.size(), 1u);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(starts[0].time, 0.2, 1e-6);
    // The end is reported at its exact time within the frame, not rounded to the frame at 0.5.
    EXPECT_NEAR(ends[0].time, 0.45, 1e-4);
    EXPECT_EQ(starts[0].source, "Player");
}

TEST_F(AudioSourceTest, OneShotsOverlapWhilePlayRestarts) {
    auto* source = MakeSource("Player", Level("Main", 1.0f, 0.2f));
    auto pop = Level("Pop", 1.0f, 0.2f);
    source->PlayOneShot(pop);
    source->PlayOneShot(pop);
    Step();
    EXPECT_EQ(source->playingOneShotCount(), 2);
    // Two one-shots at 0.2 each add up to 0.4.
    EXPECT_NEAR(HeardAtEnd(), 0.4f, 1e-4);  // both heard at once

    source->Play();
    source->Play();  // the second start cuts the first
    Step();
    // Both calls fall between the same two frames, yet each start is reported, along with one stop
    // for the clip that was cut off.
    EXPECT_EQ(null->Count(Kind::Start, "Main"), 2);
    EXPECT_EQ(null->Count(Kind::Stop, "Main"), 1);
    EXPECT_EQ(null->Count(Kind::Stop, "Pop"), 0);  // the restart leaves one-shots alone
    // One main clip and the two one-shots still running: 3 x 0.2 = 0.6. A first start left playing
    // would make it 0.8.
    EXPECT_NEAR(HeardAtEnd(), 0.6f, 1e-4);

    // Unlike Play, Stop ends the one-shots too, hence the two stops for "Pop".
    source->Stop();
    Step();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(null->Count(Kind::Stop, "Pop"), 2);
    EXPECT_EQ(HeardPeak(), 0.0f);
}

TEST_F(AudioSourceTest, ADisabledSourceIsSilent) {
    struct Case {
        const char* how;
        void (*silence)(engine::AudioSource*);
        void (*wake)(engine::AudioSource*);
    };
    const Case cases[] = {
        {"disabled", [](engine::AudioSource* s) { s->SetEnabled(false); },
         [](engine::AudioSource* s) { s->SetEnabled(true); }},
        {"object inactive", [](engine::AudioSource* s) { s->gameObject()->SetActive(false); },
         [](engine::AudioSource* s) { s->gameObject()->SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Events pile up in the device, so they are cleared for the counts below to begin at zero
        // in each case.
        null->ClearEvents();
        auto* source = MakeSource(c.how, Level("Loop", 0.5f));
        // Looping keeps the 0.5 s clip from ending by itself, so the silence below can only come
        // from the switch.
        source->loop = true;
        source->Play();
        Step();
        ASSERT_GT(HeardPeak(), 0.0f);

        c.silence(source);
        Step();
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(HeardPeak(), 0.0f);
        EXPECT_EQ(null->Count(Kind::Stop, "Loop"), 1);

        // Neither call may reach the device while the source is off: the start count stays at the
        // one from before, and no one-shot is reported.
        source->Play();
        source->PlayOneShot(Level("Pop", 0.1f));
        Step();
        EXPECT_EQ(HeardPeak(), 0.0f);
        EXPECT_EQ(null->Count(Kind::Start), 1);
        EXPECT_EQ(null->Count(Kind::OneShot), 0);
        EXPECT_TRUE(Logged("Can not play a disabled audio source"));

        // Waking it plays the clip again when it plays on awake.
        source->playOnAwake = true;
        c.wake(source);
        Step();
        EXPECT_TRUE(source->isPlaying());
        // The first Play and this waking make two; the refused Play in between adds nothing.
        EXPECT_EQ(null->Count(Kind::Start), 2);
        // The clip loops, so without destroying its object it would sound on into the next case
        // and spoil the peaks measured there.
        engine::Object::Destroy(source->gameObject());
        Step();
    }
}

TEST_F(AudioSourceTest, MutedSourceKeepsTimeWithoutBeingHeard) {
    auto* source = MakeSource("Player", Level("Beep", 0.25f));
    source->mute = true;
    source->Play();
    Step();
    EXPECT_EQ(HeardPeak(), 0.0f);
    // Muting does not hold back the start event; it is reported with a gain of zero.
    EXPECT_EQ(null->Find(Kind::Start, "Beep").at(0).gain, 0.0f);
    // Together with the first step this makes 0.3 s, past the clip's 0.25 s.
    Step(2);
    EXPECT_FALSE(source->isPlaying());  // the clip ran its length while muted
}

TEST_F(AudioSourceTest, LoopingClipPlaysOnAndJoinsWithoutGaps) {
    // A 0.1 s frame passes the end of this 0.03 s clip at least three times, so a gap at a join
    // would pull the block's minimum below 0.3.
    auto* source = MakeSource("Player", Level("Hum", 0.03f, 0.3f));  // shorter than one frame
    source->loop = true;
    source->Play();
    Step(5);
    EXPECT_TRUE(source->isPlaying());
    ASSERT_FALSE(lastBlock.empty());
    EXPECT_NEAR(*std::min_element(lastBlock.begin(), lastBlock.end()), 0.3f, 1e-5);
    // Going round the loop does not count as an end.
    EXPECT_EQ(null->Count(Kind::End), 0);
}

TEST_F(AudioSourceTest, VolumeChangesGlideInsteadOfJumping) {
    auto* source = MakeSource("Player", Level("Tone", 2.0f, 0.5f));
    source->Play();
    Step();
    // Set between frames, the new volume is reached across the next block, which starts near the
    // old level and ends near zero.
    source->volume = 0.0f;
    Step();
    EXPECT_NEAR(HeardAtStart(), 0.5f, 0.01f);
    EXPECT_NEAR(HeardAtEnd(), 0.0f, 0.01f);
    float largestStep = 0;
    // Samples alternate left and right, so stepping by two compares neighbours of the left
    // channel. A jump would show as a difference of 0.5, while a glide spreads that over the whole
    // block.
    for (size_t i = 2; i < lastBlock.size(); i += 2)
        largestStep = std::max(largestStep, std::fabs(lastBlock[i] - lastBlock[i - 2]));
    EXPECT_LT(largestStep, 0.001f);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverySource) {
    auto* source = MakeSource("Player", Level("Beep", 0.25f));
    source->Play();
    Step();  // 0.1 s heard
    engine::AudioListener::SetPause(true);
    EXPECT_TRUE(engine::AudioListener::pause());
    // These five frames would outlast the 0.25 s clip if paused time counted.
    Step(5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(HeardPeak(), 0.0f);
    engine::AudioListener::SetPause(false);
    Step();  // 0.2 s heard
    EXPECT_TRUE(source->isPlaying());
    // The third heard frame brings the total to 0.3 s, past the clip's end.
    Step();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ReadsItsSettingsFromADocument) {
    // The component type and the clip have to be known before the document is built, since it
    // refers to both by name.
    engine::RegisterAudioComponents();
    engine::AudioAssets::Add(Level("Chime", 1.0f));
    auto good =
        engine::Json::parse(R"({"name": "Speaker", "components": [{"type": "AudioSource", "clip": "Chime",
        "outputAudioMixerGroup": "GameMixer/SFX", "loop": true, "volume": 0.5}]})");
    auto result = engine::Documents::BuildObject(good, nullptr, "speaker.json");
    ASSERT_TRUE(result.ok()) << result.errors.at(0);
    auto* source = result.roots.at(0)->GetComponent<engine::AudioSource>();
    EXPECT_TRUE(source->isPlaying());  // plays on awake
    ASSERT_NE(source->outputAudioMixerGroup, nullptr);
    EXPECT_EQ(source->outputAudioMixerGroup->name(), "SFX");
    // Writing turns the clip and the group back into the names they were read from, with the mixer
    // in front of the group.
    auto written = engine::Documents::WriteObject(result.roots[0]);
    EXPECT_EQ(written["components"][0]["clip"], "Chime");
    EXPECT_EQ(written["components"][0]["outputAudioMixerGroup"], "GameMixer/SFX");

    // An unknown clip name fails the whole build, and the error says which name it was.
    auto bad = engine::Json::parse(
        R"({"name": "Speaker", "components": [{"type": "AudioSource", "clip": "Nope"}]})");
    auto failed = engine::Documents::BuildObject(bad, nullptr, "broken.json");
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.errors[0].find("Nope"), std::string::npos) << failed.errors[0];
}

}  // namespace
