// PlayableDirector: plays a timeline asset on its object, binding the tracks' object paths from
// there (see TimelineAsset.h for the tracks and paths).
//
// Update point: a playing director advances in its own Update by the frame's game time (or its
// unscaled time, by `timeUpdateMode`). In that Update it fires the keys its time passed (animator
// triggers, bools and states, signal operations) in time order, then sets the activations and
// camera priorities of the time it reached; LateUpdate (the camera brain) sees them in the same
// frame. Play, Stop, Pause, Resume and Evaluate act at once, wherever they are called.
//
// What the director changed (activations, camera priorities) is put back when it stops: by Stop(),
// by reaching the end of a "none" timeline, by Play() of another asset, and when the director is
// disabled. A "hold" timeline stops at its end keeping its last state until one of those; a "loop"
// one plays on from its start. When the director's object is deactivated or destroyed it stops and
// puts the camera priorities back, but leaves activations as they are (those objects may be going
// away with it).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/timeline/TimelineAsset.h"

namespace engine {

class GameObject;
class VirtualCameraBase;

enum class PlayState { Stopped, Playing, Paused };
enum class DirectorUpdateMode { GameTime, UnscaledGameTime };

class PlayableDirector final : public Behaviour {
public:
    TimelineAssetHandle playableAsset;
    // Plays when the director first wakes (objects loaded with it are already there).
    bool playOnAwake = true;
    DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;

    // Raised when the director stops: by Stop(), at the end of a "none" or "hold" timeline, or when
    // it is disabled while playing.
    Event<void(PlayableDirector*)> stopped;

    // Seconds into the timeline. Setting it jumps there (keys jumped over do not fire); while
    // stopped or paused, Evaluate() shows that instant.
    double time() const;
    void SetTime(double seconds);
    double duration() const { return playableAsset ? playableAsset->duration() : 0.0; }
    PlayState state() const { return state_; }
    bool IsPlaying() const { return state_ == PlayState::Playing; }

    // Plays from `time` (from the start when it is at the end); resumes when paused; nothing when
    // already playing or without an asset.
    void Play();
    // Plays `asset` from its start; another asset playing is stopped first.
    void Play(TimelineAssetHandle asset);
    // Stops, puts back what the timeline changed and returns to the start.
    void Stop();
    void Pause();
    void Resume();
    // Applies the activations and camera priorities of the current time at once (fires no keys).
    void Evaluate();

    void Fields(FieldVisitor& visitor) override;
    static void Methods(MethodTable& table);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Binding {
        Ref<GameObject> object;
        bool reported = false;  // a missing binding is logged once per play
    };
    struct SavedActive {
        Ref<GameObject> object;
        bool active;
    };
    struct SavedPriority {
        Ref<VirtualCameraBase> camera;
        int priority;
    };

    void Bind();
    GameObject* Bound(size_t track);
    void Advance(int64_t ticks);
    void FireKeys(int64_t after, int64_t upTo);
    void FireKey(const TimelineTrack& track, const TimelineKey& key, GameObject* target,
                 const TimelineAsset::KeyRef& ref);
    void ApplyClips(int64_t at);
    void SetCameraPriority(VirtualCameraBase* camera, const int* priority);
    void Restore();
    void Finish();

    PlayState state_ = PlayState::Stopped;
    int64_t ticks_ = 0;
    // Bumped by every start and stop, so a step can tell that a key's operation stopped or
    // restarted the director under it.
    uint64_t run_ = 0;
    bool playOnAwakePending_ = false;
    TimelineAssetHandle bound_;  // the asset `bindings_` were made for
    std::vector<Binding> bindings_;
    std::vector<std::pair<int, int>> reportedKeys_;  // (track, key) whose failure was logged this play
    std::vector<SavedActive> savedActive_;
    std::vector<SavedPriority> savedPriority_;
};

// Makes PlayableDirector readable from documents and the "timeline" asset type known to catalogs.
void RegisterTimelineComponents();

}  // namespace engine
