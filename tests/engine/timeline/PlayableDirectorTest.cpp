// PlayableDirector: play, pause, resume and stop in game or unscaled time; each track kind acting at
// its time; what the timeline changed put back when it stops; looping; directors from documents.
#include <cstdio>
#include <utility>
#include <vector>

#include "TimelineFixture.h"
#include "engine/anim/Animator.h"
#include "engine/vcam/VirtualCamera.h"

namespace test {
namespace {

// Records the signals it receives, with the director's time at that moment.
class SignalRecorder final : public Behaviour {
public:
    // Set by the test after the component is added. Mark copes without it and records -1 as the
    // time, but StopDirector needs it.
    Ref<PlayableDirector> director;
    std::vector<std::pair<double, int>> marks;  // (time, argument)
    int pings = 0;
    // Reads the director's time while the signal is being delivered, so the mark holds the time of
    // the frame that fired the key, not the key's own time: a key at 0.25 is recorded at 0.3.
    void Mark(int value) { marks.emplace_back(director ? director->time() : -1.0, value); }
    void Ping() { ++pings; }
    // Called from a signal key, this stops the director from inside its own step, which the
    // looping test uses.
    void StopDirector() { director->Stop(); }
    // Gives each operation the name by which a signal key's "method" calls it; the key's
    // "argument" arrives as Mark's value.
    static void Methods(MethodTable& t) {
        t.Add("Mark", &SignalRecorder::Mark);
        t.Add("Ping", &SignalRecorder::Ping);
        t.Add("StopDirector", &SignalRecorder::StopDirector);
    }
};

// Has an operation of the same name, to show that a signal track's component filter holds.
class OtherReceiver final : public Behaviour {
public:
    int pings = 0;
    void Ping() { ++pings; }
    static void Methods(MethodTable& t) { t.Add("Ping", &OtherReceiver::Ping); }
};

// All states share one clip without tracks, so they differ by name alone. Action is reached from
// Idle by the trigger, Dance has no transition leading to it and needs a "play" key, and isWalk
// drives no transition, so it can be switched without changing the state.
const char* kController = R"({
  "parameters": [{"name": "isWalk", "type": "bool"}, {"name": "isAction", "type": "trigger"}],
  "defaultState": "Idle",
  "states": [{"name": "Idle", "clip": "Still", "loop": true}, {"name": "Action", "clip": "Still", "loop": true},
             {"name": "Dance", "clip": "Still", "loop": true}],
  "transitions": [{"from": "Idle", "to": "Action", "conditions": [{"parameter": "isAction"}]}],
  "clips": [{"name": "Still", "length": 1, "tracks": []}]
})";

TEST_F(TimelineTest, PlaysPausesResumesAndStopsInGameOrUnscaledTime) {
    struct Case {
        const char* what;
        DirectorUpdateMode mode;
        float timeScale;
        // A frame lasts 0.1 s before scaling, so five frames give 0.5, or 5 x 0.1 x 0.5 = 0.25
        // when game time runs at half speed.
        double afterFiveFrames;
    };
    const Case cases[] = {
        {"game time", DirectorUpdateMode::GameTime, 1.0f, 0.5},
        {"slowed game time", DirectorUpdateMode::GameTime, 0.5f, 0.25},
        {"unscaled time ignores the time scale", DirectorUpdateMode::UnscaledGameTime, 0.5f, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine().time().timeScale = c.timeScale;
        PlayableDirector* director = Director();
        director->timeUpdateMode = c.mode;
        int stops = 0;
        // Counts the stops and checks that the event passes the director that stopped, not some
        // other one.
        director->stopped.Add([&](PlayableDirector* d) {
            EXPECT_EQ(d, director);
            ++stops;
        });
        director->Play(Timeline(R"({"duration": 1, "tracks": []})"));
        EXPECT_TRUE(director->IsPlaying());
        EXPECT_EQ(director->state(), PlayState::Playing);
        EXPECT_DOUBLE_EQ(director->duration(), 1.0);
        Step(5);
        EXPECT_DOUBLE_EQ(director->time(), c.afterFiveFrames);

        director->Pause();
        Step(3);
        EXPECT_EQ(director->state(), PlayState::Paused);
        EXPECT_FALSE(director->IsPlaying());
        EXPECT_DOUBLE_EQ(director->time(), c.afterFiveFrames);
        // No asset is passed, so the current timeline goes on from the time at which it was
        // paused.
        director->Play();  // resumes a paused director
        EXPECT_TRUE(director->IsPlaying());
        // Long enough for the slowest row: at 0.05 s a frame, the remaining 0.75 s takes 15
        // frames.
        Step(40);
        EXPECT_EQ(director->state(), PlayState::Stopped) << "a \"none\" timeline stops at its end";
        EXPECT_DOUBLE_EQ(director->time(), 0.0);
        // Exactly one, so neither the pause nor the resume raised the event.
        EXPECT_EQ(stops, 1);

        // After a stop, Play without an asset starts the same timeline again from 0.
        director->Play();
        Step(2);
        director->Stop();
        EXPECT_FALSE(director->IsPlaying());
        EXPECT_DOUBLE_EQ(director->time(), 0.0);
        EXPECT_EQ(stops, 2);
        director->Stop();
        EXPECT_EQ(stops, 2) << "stopping a stopped director raises nothing";
        Object::Destroy(director->gameObject());
        Step();
    }
}

TEST_F(TimelineTest, EachTrackActsAtItsTimeOnTheObjectsItsPathsName) {
    ComponentRegistry::Register<SignalRecorder>();
    PlayableDirector* director = Director();
    Transform* root = director->transform();
    auto* banner = GameObject::Create("Banner", root);
    // Starts inactive, so the activation clips have a visible effect; the row at 0 expects it
    // still off.
    banner->SetActive(false);
    auto* robot = GameObject::Create("Robot", root);
    auto* animator = robot->AddComponent<Animator>();
    std::vector<std::string> errors;
    animator->runtimeAnimatorController =
        AnimatorController::FromJson(Json::parse(kController), "Test", &errors);
    ASSERT_TRUE(errors.empty());
    auto* rig = GameObject::Create("Rig");  // a root of its own: bound by a path from the scene root
    auto* closeUp = GameObject::Create("CloseUp", rig->transform())->AddComponent<VirtualCamera>();
    // The value the camera should return to when its clip ends at 0.9.
    closeUp->priority = 10;
    // Both receivers sit on the director's own object, which is what the signal track's empty
    // object path refers to.
    auto* recorder = director->gameObject()->AddComponent<SignalRecorder>();
    auto* other = director->gameObject()->AddComponent<OtherReceiver>();
    recorder->director = director;

    // Clips include their start and exclude their end: Banner is on from 0.3 and off again at 0.6.
    // Plain paths start at the director's object, while the leading slash in "/Rig/CloseUp" starts
    // at the scene root. The duration of 2 lies well beyond the last checked frame at 1.2, so
    // nothing here is changed by the timeline stopping.
    director->playableAsset = Timeline(R"({"duration": 2, "tracks": [
        {"type": "activation", "object": "Banner", "clips": [{"start": 0.3, "end": 0.6}, {"start": 1.0, "end": 1.2}]},
        {"type": "animation", "object": "Robot", "keys": [{"time": 0.2, "bool": "isWalk", "value": true},
                                                          {"time": 0.5, "trigger": "isAction"},
                                                          {"time": 0.8, "bool": "isWalk", "value": false},
                                                          {"time": 1.1, "play": "Dance"}]},
        {"type": "camera", "object": "/Rig/CloseUp", "clips": [{"start": 0.4, "end": 0.9, "priority": 30}]},
        {"type": "signal", "object": "", "component": "SignalRecorder",
         "keys": [{"time": 0, "method": "Mark", "argument": 1}, {"time": 0.25, "method": "Mark", "argument": 2},
                  {"time": 0.7, "method": "Ping"}]}]})");
    // Play applies time 0 at once: the first row below is checked before any step, and its mark
    // has already been made.
    director->Play();

    struct Frame {
        double time;
        bool bannerActive;
        int priority;
        bool walking;
        const char* state;  // the animator's state after this frame (null: not checked)
        // Marks and pings are running totals, not calls in this frame, so a key fired twice would
        // throw off every later row.
        size_t marks;
        int pings;
    };
    // A trigger is taken by the animator in that frame or the next (their Updates' order is free),
    // so the state is not checked in the frame the trigger is set.
    const Frame frames[] = {
        {0.0, false, 10, false, "Idle", 1, 0},   {0.1, false, 10, false, "Idle", 1, 0},
        {0.2, false, 10, true, "Idle", 1, 0},    {0.3, true, 10, true, "Idle", 2, 0},
        {0.4, true, 30, true, "Idle", 2, 0},     {0.5, true, 30, true, nullptr, 2, 0},
        {0.6, false, 30, true, "Action", 2, 0},  {0.7, false, 30, true, "Action", 2, 1},
        {0.8, false, 30, false, "Action", 2, 1}, {0.9, false, 10, false, "Action", 2, 1},
        {1.0, true, 10, false, "Action", 2, 1},  {1.1, true, 10, false, "Dance", 2, 1},
        {1.2, false, 10, false, "Dance", 2, 1},
    };
    for (const Frame& f : frames) {
        // The row at 0 checks the state Play left behind; each later row is one frame of 0.1 s, so
        // the rows must stay in order without gaps.
        if (f.time > 0) Step();
        SCOPED_TRACE("at " + std::to_string(f.time) + " s");
        // Confirms that the row and the director are in step before the other values are compared.
        EXPECT_DOUBLE_EQ(director->time(), f.time);
        EXPECT_EQ(banner->activeSelf(), f.bannerActive);
        EXPECT_EQ(closeUp->priority, f.priority);
        EXPECT_EQ(animator->GetBool("isWalk"), f.walking);
        if (f.state) {
            EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(f.state)) << "not in " << f.state;
        }
        EXPECT_EQ(recorder->marks.size(), f.marks);
        EXPECT_EQ(recorder->pings, f.pings);
    }
    ASSERT_EQ(recorder->marks.size(), 2u);
    EXPECT_EQ(recorder->marks[0], std::make_pair(0.0, 1)) << "a key at 0 fires at Play";
    EXPECT_EQ(recorder->marks[1], std::make_pair(0.3, 2)) << "in the first frame that reaches its time";
    EXPECT_EQ(other->pings, 0) << "the track names SignalRecorder only";
}

TEST_F(TimelineTest, WhatTheTimelineChangedIsPutBackWhenItStops) {
    // The timeline drives each object away from its starting state: Banner from inactive to
    // active, Hint from active to inactive outside its clip, and the camera from 15 to 30. A value
    // that was not put back is therefore easy to tell from one that was.
    const char* timeline = R"({"duration": 1, "wrapMode": "%s", "tracks": [
        {"type": "activation", "object": "Banner", "clips": [{"start": 0, "end": 1}]},
        {"type": "activation", "object": "Hint", "clips": [{"start": 0.5, "end": 0.6}]},
        {"type": "camera", "object": "Cam", "clips": [{"start": 0.2, "end": 1, "priority": 30}]}]})";
    // The template holds a single %s and no other percent sign, as it is used as a format string.
    // The finished text must fit the buffer, since snprintf would cut it off and leave broken
    // JSON.
    auto make = [&](const char* mode) {
        char text[1024];
        std::snprintf(text, sizeof text, timeline, mode);
        return Timeline(text);
    };
    struct Case {
        const char* what;
        const char* mode;
        int frames;                       // stepped after Play
        void (*stop)(PlayableDirector*);  // how it is stopped (null: by reaching its end)
        bool bannerAfter, hintAfter;      // their own active flags afterwards (put back: false, true)
        int priorityAfter;                // the camera's (put back: 15)
        bool playingAfter = false;
    };
    // The stop actions are plain function pointers, so these lambdas cannot capture anything. The
    // one that calls Timeline works only while that helper can be called without a fixture object.
    const Case cases[] = {
        {"stopped in the middle", "none", 4, [](PlayableDirector* d) { d->Stop(); }, false, true, 15},
        {"disabled in the middle", "none", 4, [](PlayableDirector* d) { d->SetEnabled(false); }, false, true,
         15},
        {"another asset played", "none", 4,
         [](PlayableDirector* d) { d->Play(Timeline(R"({"duration": 5, "tracks": []})")); }, false, true, 15,
         true},
        {"the end of a \"none\" timeline", "none", 12, nullptr, false, true, 15},
        {"the end of a \"hold\" timeline keeps its last state", "hold", 12, nullptr, true, false, 30},
        {"its object deactivated: activations are left, priorities put back", "none", 4,
         [](PlayableDirector* d) { d->gameObject()->SetActive(false); }, true, false, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row builds its own director and children, so a state left behind by one way of
        // stopping cannot reach the next row.
        PlayableDirector* director = Director();
        auto* banner = GameObject::Create("Banner", director->transform());
        banner->SetActive(false);
        auto* hint = GameObject::Create("Hint", director->transform());
        auto* cam = GameObject::Create("Cam", director->transform())->AddComponent<VirtualCamera>();
        cam->priority = 15;
        director->Play(make(c.mode));
        // Four frames reach 0.4, where Banner's clip is running, the camera's has begun at 0.2 and
        // Hint's has not yet begun at 0.5. Twelve frames go past the end at 1.
        Step(c.frames);
        if (c.stop) {
            EXPECT_TRUE(banner->activeSelf());
            EXPECT_FALSE(hint->activeSelf()) << "switched off outside its clip";
            EXPECT_EQ(cam->priority, 30);
            c.stop(director);
        }
        // A "hold" timeline at its end counts as not playing although its changes are still in
        // force.
        EXPECT_EQ(director->IsPlaying(), c.playingAfter);
        EXPECT_EQ(banner->activeSelf(), c.bannerAfter);
        EXPECT_EQ(hint->activeSelf(), c.hintAfter);
        EXPECT_EQ(cam->priority, c.priorityAfter);
        // The mode is a char pointer, so it is compared through a std::string; two pointers would
        // compare addresses, not text.
        if (c.mode == std::string("hold")) {
            EXPECT_DOUBLE_EQ(director->time(), 1.0) << "held at its end";
            // The held state lasts until this explicit Stop, which then puts back all three
            // values.
            director->Stop();
            EXPECT_FALSE(banner->activeSelf());
            EXPECT_TRUE(hint->activeSelf());
            EXPECT_EQ(cam->priority, 15);
        }
        Object::Destroy(director->gameObject());
        Step();
    }
}

TEST_F(TimelineTest, ALoopingTimelinePlaysOnAndFiresItsKeysOnEveryPass) {
    ComponentRegistry::Register<SignalRecorder>();
    PlayableDirector* director = Director();
    auto* recorder = director->gameObject()->AddComponent<SignalRecorder>();
    recorder->director = director;
    // Starts active, which is the state the second timeline below has to give back.
    auto* light = GameObject::Create("Light", director->transform());
    int stops = 0;
    director->stopped.Add([&](PlayableDirector*) { ++stops; });
    director->Play(Timeline(R"({"duration": 0.5, "wrapMode": "loop", "tracks": [
        {"type": "activation", "object": "Light", "clips": [{"start": 0, "end": 0.25}]},
        {"type": "signal", "object": "", "keys": [{"time": 0.2, "method": "Mark", "argument": 7}]}]})"));
    std::vector<bool> lit;
    // Twelve frames of 0.1 s cover two full passes and 0.2 s of a third.
    for (int i = 0; i < 12; ++i) {
        Step();
        lit.push_back(light->activeSelf());
    }
    EXPECT_TRUE(director->IsPlaying());
    // Wrapping round to the start is not a stop, so the event must not fire between passes.
    EXPECT_EQ(stops, 0);
    EXPECT_NEAR(director->time(), 0.2, 1e-9) << "1.2 s into a 0.5 s loop";
    // The first entry is the state at 0.1. The light is on while the time within the pass is below
    // 0.25: on at 0.1 and 0.2, off at 0.3 and 0.4, then on at 0.5, which has wrapped to 0.
    EXPECT_EQ(
        lit, (std::vector<bool>{true, true, false, false, true, true, true, false, false, true, true, true}));
    ASSERT_EQ(recorder->marks.size(), 3u) << "at 0.2, 0.7 and 1.2 s";
    // Each mark holds the time within its pass, so the keys fired at 0.7 and 1.2 s also read about
    // 0.2.
    for (const auto& mark : recorder->marks) EXPECT_NEAR(mark.first, 0.2, 1e-9);

    // A key's operation may stop the director in the middle of a step.
    director->Play(Timeline(R"({"duration": 1, "wrapMode": "loop", "tracks": [
        {"type": "activation", "object": "Light", "clips": [{"start": 0.5, "end": 1}]},
        {"type": "signal", "object": "", "keys": [{"time": 0.3, "method": "StopDirector"}]}]})"));
    EXPECT_EQ(stops, 1) << "the first timeline was stopped for the second";
    // The key at 0.3 fires in the third step; the other two show that a director stopped from
    // inside its step stays stopped.
    Step(5);
    EXPECT_FALSE(director->IsPlaying());
    EXPECT_EQ(stops, 2);
    // The clip starts at 0.5, so the track kept the light off until the stop at 0.3. Finding it on
    // shows that its own state came back.
    EXPECT_TRUE(light->activeSelf()) << "put back, and not switched by the rest of the stopped step";
}

TEST_F(TimelineTest, ADirectorFromADocumentPlaysItsNamedTimelineOnAwake) {
    // Stored under the name that the document's playableAsset refers to. No duration is given, so
    // the length has to come from the clips.
    WriteTimeline("Intro", R"({"wrapMode": "none", "tracks": [
        {"type": "activation", "object": "Title", "clips": [{"start": 0.2, "end": 0.4}]}]})");
    Json document = Json::parse(R"({"name": "Cutscene", "components": [{"type": "PlayableDirector",
        "playableAsset": "Intro", "playOnAwake": true}], "children": [{"name": "Title", "active": false}]})");
    DocumentResult built = Documents::BuildObject(document, nullptr, "Cutscene.json");
    ASSERT_TRUE(built.ok()) << built.errors.front();
    auto* director = built.roots[0]->GetComponent<PlayableDirector>();
    ASSERT_NE(director, nullptr);
    // No Play call and no step came before this: building the document is enough to start a
    // director with playOnAwake.
    EXPECT_TRUE(director->IsPlaying());
    EXPECT_DOUBLE_EQ(director->duration(), 0.4) << "the end of its last clip";
    Transform* title = built.roots[0]->transform()->Find("Title");
    // Two frames reach 0.2, the start of the clip, which already counts as inside it.
    Step(2);
    EXPECT_TRUE(title->gameObject()->activeSelf());
    // Two more reach 0.4, the end of both the clip and the timeline, so the director stops and
    // Title is back to its inactive state.
    Step(2);
    EXPECT_FALSE(director->IsPlaying());
    EXPECT_FALSE(title->gameObject()->activeSelf());

    // Written back by name; an inline timeline is written back whole.
    Json written = Documents::WriteObject(built.roots[0]);
    EXPECT_EQ(written["components"][0]["playableAsset"], "Intro");

    // A path that names nothing is said once, naming the director, the timeline and the track.
    director->Play(Timeline(R"({"duration": 1, "tracks": [{"type": "activation", "object": "Nowhere",
        "clips": [{"start": 0, "end": 1}]}]})"));
    // Several frames run with the missing path, so a message repeated on each evaluation would be
    // counted more than once.
    Step(3);
    int said = 0;
    // Adds 1 for each log line that contains the text, since find returns npos only when there is
    // no match.
    for (const auto& line : log) said += line.find("no object \"Nowhere\"") != std::string::npos;
    EXPECT_EQ(said, 1);
    EXPECT_TRUE(Logged("PlayableDirector on \"Cutscene\""));
}

}  // namespace
}  // namespace test
