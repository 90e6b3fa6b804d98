// Input recordings: what a recorded run saw, a replay sees again frame by frame.
#include <filesystem>
#include <fstream>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/input/ScriptedInput.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;

// Records a scripted run of pointer and key input to a file, replays it in a new engine and
// requires the game to see the same input on the same frames. A behaviour turns the input state
// into one line of text per Update, and the lines of both runs are compared. Input enters through
// the engine's pollInput hook, which begins a frame on the input system; in the replay it first
// advances the recording. A second test gives the loader bad files and checks the error text.
class PointerDiary : public Behaviour {
public:
    std::vector<std::string> lines;
    void Update() override {
        Vector2 p = Input::pointerPosition();
        char text[96];
        // The frame number is part of the line, so input that arrives one frame early or late
        // makes the comparison fail.
        std::snprintf(text, sizeof(text), "%lld %d%d%d %.4f,%.4f %d", static_cast<long long>(Time::frameCount()),
                      Input::pointerDown(), Input::pointerHeld(), Input::pointerUp(), p.x, p.y,
                      Input::GetKeyDown(KeyCode::Escape));
        lines.push_back(text);
    }
};

class InputRecordingTest : public test::EngineTest {
protected:
    // Declared before file, whose initial value is built from it; members are initialised in order
    // of declaration.
    test::TempDir dir{"recording"};
    std::filesystem::path file = dir / "run.input";
    void TearDown() override {
        // The hook captures locals of the test by reference, and they are gone by now, so it is
        // cleared before the base teardown runs.
        engine().pollInput = nullptr;
        EngineTest::TearDown();
    }
};

TEST_F(InputRecordingTest, AReplayShowsTheGameTheSameInputOnTheSameFrames) {
    std::vector<std::string> recorded;
    {
        InputSystem input;
        ScriptedInput finger(input);
        InputRecording header;
        header.version = "test";
        header.seed = 42;
        std::string error;
        auto recorder = std::make_unique<InputRecorder>(input, file, header, &error);
        ASSERT_TRUE(recorder->ok()) << error;
        auto* diary = GameObject::Create("Diary")->AddComponent<PointerDiary>();
        engine().pollInput = [&] { input.BeginFrame(Time::unscaledDeltaTime()); };
        Step(2);
        finger.Press(Vector2(10.125f, 20.3333f));
        finger.Release();  // same frame: the release waits a frame
        Step(3);
        // One third has no exact decimal form, so the file must keep enough digits for the four
        // decimals that the diary prints.
        finger.Press(Vector2(1.0f / 3.0f, 700));
        Step();
        finger.Move(Vector2(99.99f, 0.5f));
        finger.KeyDown(KeyCode::Escape);
        Step();
        finger.Release();
        finger.KeyUp(KeyCode::Escape);
        Step(3);
        recorder.reset();  // writes the end frame
        // Copied now because the diary is destroyed in the Step below.
        recorded = diary->lines;
        // Cleared before that Step, so the extra frame polls no input, and before input itself
        // goes out of scope.
        engine().pollInput = nullptr;
        Object::Destroy(diary->gameObject());
        Step();
    }
    std::string error;
    auto recording = InputRecording::Load(file, &error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recording->seed, 42u);
    EXPECT_EQ(recording->version, "test");

    // A fresh engine, as a replay run is.
    engine_.reset();
    EngineConfig config;
    // The replay must use the frame length of the recorded run, and the new engine counts its
    // frames from the start again, so the frame numbers in the lines can match.
    config.fixedFrameTime = frameTime;
    engine_ = std::make_unique<Engine>(config);
    SceneManager::CreateScene("Replay");
    InputSystem input;
    InputReplay replay(input, *recording);
    auto* diary = GameObject::Create("Diary")->AddComponent<PointerDiary>();
    engine().pollInput = [&] {
        // Goes before BeginFrame, so that the events recorded for this frame are in place when the
        // input frame begins.
        replay.Advance();
        input.BeginFrame(Time::unscaledDeltaTime());
    };
    while (!replay.finished()) Step();
    // Comparing whole lists also checks the length: the replay must finish after as many frames as
    // were recorded.
    EXPECT_EQ(diary->lines, recorded);
}

TEST_F(InputRecordingTest, FilesThatAreNotRecordingsAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"hello\n", ":1: not an input recording"},
        {"marvask-input 1\nseed x\n", ":2: seed must be a whole number"},
        {"marvask-input 1\n5 Jump 1 2 0\n", ":2: unknown event 'Jump'"},
        {"marvask-input 1\n5 KeyDown Banana\n", ":2: unknown key 'Banana'"},
        {"marvask-input 1\n5 TouchDown 1\n", ":2: expected X Y ID"},
        {"marvask-input 1\n5 TouchDown 1 2 0\n4 TouchUp 1 2 0\n", ":3: frames go backwards"},
        // Numbers beyond their type or beyond a day of play: a replay of them would never end.
        {"marvask-input 1\nend 9223372036854775807\n", ":2: frame 9223372036854775807 is more than a day of play"},
        {"marvask-input 1\nframe-time 0.5\n9223372036854775807 KeyDown Escape\n", ":3: frame 9223372036854775807 is more"},
        {"marvask-input 1\n99999999999999999999 KeyDown Escape\n", ":2: expected a frame number"},
        {"marvask-input 1\n-4 KeyDown Escape\n", ":2: expected a frame number"},
        {"marvask-input 1\nend -1\n", ":2: end needs a frame number"},
        {"marvask-input 1\nseed -1\n", ":2: seed must be a whole number"},
        {"marvask-input 1\nframe-time nan\n", ":2: bad frame time"},
        {"marvask-input 1\nframe-time 1e-30\n", ":2: bad frame time"},
        {"marvask-input 1\n5 TouchDown nan 2 0\n", ":2: expected X Y ID"},
        {"marvask-input 1\n5 TouchDown 1 2 99999999999\n", ":2: expected X Y ID"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Load reads it. Opening it also discards the previous case.
        std::ofstream(file) << c.text;
        std::string error;
        EXPECT_FALSE(InputRecording::Load(file, &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // The header's 16 bytes push the file just past the limit. The rest is blank lines, and the
    // error must still name the size.
    std::ofstream(file) << "marvask-input 1\n" << std::string(InputRecording::kMaxFileBytes, '\n');
    std::string error;
    EXPECT_FALSE(InputRecording::Load(file, &error));
    EXPECT_NE(error.find("more than the 67108864 a recording may have"), std::string::npos) << error;
}

}  // namespace
