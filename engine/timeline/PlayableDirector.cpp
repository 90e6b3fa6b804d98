// PlayableDirector: advancing a timeline in the frame loop, firing its keys, applying its clips and
// putting back what it changed.
#include "engine/timeline/PlayableDirector.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Document.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/vcam/VirtualCameraBase.h"

namespace engine {

namespace {

// Moves an integer tick position through a timeline and applies what lies there to scene objects.
// Each playing frame, Update turns the time step into ticks and Advance moves the position, fires
// the keys passed, applies the clips and finishes at the end unless the timeline loops. Bind
// resolves the tracks' paths into a list that runs parallel to the asset's tracks. ApplyClips
// saves an object's or camera's own value before its first change, and Restore puts those values
// back. Keys and activations can call back into the director, so the steps compare `run_` after
// such calls and give up once it has changed.
const char* TrackTypeName(TimelineTrackType type) {
    switch (type) {
        case TimelineTrackType::Activation:
            return "activation";
        case TimelineTrackType::Animation:
            return "animation";
        case TimelineTrackType::Camera:
            return "camera";
        case TimelineTrackType::Signal:
            return "signal";
    }
    return "?";
}

int64_t DurationTicks(const TimelineAsset& asset) {
    return TimelineAsset::ToTicks(asset.duration());
}

}  // namespace

double PlayableDirector::time() const {
    return static_cast<double>(ticks_) / static_cast<double>(TimelineAsset::kTicksPerSecond);
}

void PlayableDirector::SetTime(double seconds) {
    int64_t end = playableAsset ? DurationTicks(*playableAsset) : 0;
    // A time outside the timeline is clamped: on a 10 s asset, 12 becomes 10 and -1 becomes 0.
    // Without an asset the position is 0.
    ticks_ = std::clamp<int64_t>(TimelineAsset::ToTicks(seconds), 0, end);
}

// ---------------------------------------------------------------------------------------------
// Playback control
// ---------------------------------------------------------------------------------------------
void PlayableDirector::Play() {
    if (!playableAsset) return;
    if (state_ == PlayState::Paused) return Resume();
    if (state_ == PlayState::Playing) return;
    Restore();  // what a held end left
    // Makes a step that is still running further up the call stack give up, since its bindings are
    // about to be replaced.
    ++run_;
    Bind();
    const int64_t end = DurationTicks(*playableAsset);
    if (ticks_ >= end) ticks_ = 0;
    state_ = PlayState::Playing;
    const uint64_t run = run_;
    // FireKeys leaves out its lower bound, so starting one tick earlier fires the keys exactly at
    // the starting instant. The next Advance begins after `ticks_` and doesn't fire them again.
    FireKeys(ticks_ - 1, ticks_);
    if (run_ != run) return;
    ApplyClips(ticks_);
    if (run_ != run) return;
    // An empty timeline has nothing to advance through, so it ends within Play itself.
    if (end == 0) Finish();
}

void PlayableDirector::Play(TimelineAssetHandle asset) {
    // The same asset skips this block and keeps its position: paused it resumes, playing it
    // carries on. For another asset, Stop comes before the assignment, so `stopped` handlers still
    // see the old one.
    if (asset != playableAsset) {
        Stop();
        playableAsset = std::move(asset);
        ticks_ = 0;
    }
    Play();
}

void PlayableDirector::Stop() {
    PlayState was = state_;
    // State and position are settled before Restore and the event run other code, so a handler
    // sees a stopped director at 0 and may call Play again.
    ++run_;
    state_ = PlayState::Stopped;
    ticks_ = 0;
    Restore();
    // After a held end the event has already been raised, so this Stop only puts things back.
    if (was != PlayState::Stopped) stopped.Invoke(this);
}

void PlayableDirector::Pause() {
    // Pausing doesn't change `run_`: when a key pauses the director, the step under way still
    // fires its remaining keys and applies its clips.
    if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void PlayableDirector::Resume() {
    if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

void PlayableDirector::Evaluate() {
    if (!playableAsset) return;
    if (bound_ != playableAsset) Bind();
    // Changes made here are saved like those of playback, so a later Stop undoes them even if the
    // director never played.
    ApplyClips(ticks_);
}

// At the end: a "hold" timeline keeps its last state, a "none" one puts everything back.
void PlayableDirector::Finish() {
    // No Restore here: the saved values stay in their lists and `ticks_` stays at the end. The
    // next Play puts the values back and starts from 0.
    if (playableAsset && playableAsset->wrapMode() == TimelineWrapMode::Hold) {
        ++run_;
        state_ = PlayState::Stopped;
        stopped.Invoke(this);
        return;
    }
    Stop();
}

// ---------------------------------------------------------------------------------------------
// The frame's step
// ---------------------------------------------------------------------------------------------
void PlayableDirector::Update() {
    if (state_ != PlayState::Playing || !playableAsset) return;
    // The asset may have been replaced by assigning `playableAsset` while playing.
    if (bound_ != playableAsset) Bind();
    const TimeState& t = Engine::Get().time();
    float dt = timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? t.unscaledDeltaTime : t.deltaTime;
    Advance(TimelineAsset::ToTicks(dt));
}

// Keys fire with `time` already at the instant the step reached, so their operations read it.
void PlayableDirector::Advance(int64_t step) {
    // The step keeps to the asset it began with, because a key's operation may assign another one
    // to `playableAsset`.
    const TimelineAssetHandle asset = playableAsset;
    const int64_t end = DurationTicks(*asset);
    const uint64_t run = run_;
    int64_t from = ticks_, to = ticks_ + step;
    // Example with an end of 100, a position of 90 and a step of 130: the first pass fires (90,
    // 100], the second (-1, 100], and the rest fires (-1, 20]. Clips are applied once, at 20. An
    // end of 0 is excluded, as the loop would make no progress and the remainder would divide by
    // zero.
    if (asset->wrapMode() == TimelineWrapMode::Loop && end > 0) {
        // Each pass over the end fires the keys up to it, then the timeline starts over (its keys
        // at 0 fire again).
        for (int passes = 0; to >= end && passes < 1000; ++passes) {
            ticks_ = end;
            FireKeys(from, end);
            if (run_ != run) return;
            to -= end;
            from = -1;
        }
        // The remainder changes something only when the limit of 1000 passes was hit; it then
        // brings the position back inside the timeline.
        ticks_ = to % end;
        FireKeys(from, ticks_);
        if (run_ != run) return;
        ApplyClips(ticks_);
        return;
    }
    // A step past the end stops exactly on it, so keys at the last instant still fire before
    // Finish.
    ticks_ = std::min(to, end);
    FireKeys(from, ticks_);
    if (run_ != run) return;
    ApplyClips(ticks_);
    if (run_ != run) return;
    if (ticks_ >= end) Finish();
}

// ---------------------------------------------------------------------------------------------
// Bindings
// ---------------------------------------------------------------------------------------------
void PlayableDirector::Bind() {
    bound_ = playableAsset;
    bindings_.clear();
    // Starts the once-only logging afresh; the `reported` flags go with the old bindings.
    reportedKeys_.clear();
    if (!playableAsset) return;
    for (const TimelineTrack& track : playableAsset->tracks()) {
        Binding b;
        const std::string& path = track.object;
        // An empty path means the director's own object, a leading '/' starts at the root objects,
        // and anything else is looked up from the director's transform.
        if (path.empty()) {
            b.object = gameObject();
        } else if (path[0] == '/') {
            std::string_view rest = std::string_view(path).substr(1);
            size_t slash = rest.find('/');
            // For "/Stage/Door/Handle" the head is "Stage" and "Door/Handle" is searched below it.
            // Without a second slash the head is the whole rest.
            std::string_view head = rest.substr(0, slash);
            for (GameObject* root : detail::AllRootObjects()) {
                if (root->name != head) continue;
                if (slash == std::string_view::npos)
                    b.object = root;
                else if (Transform* t = root->transform()->Find(rest.substr(slash + 1)))
                    b.object = t->gameObject();
                // Roots may share a name, so the search goes on until one of them contains the
                // rest of the path.
                if (b.object) break;
            }
        } else if (Transform* t = transform()->Find(path)) {
            b.object = t->gameObject();
        }
        // Added even when nothing was found, because Bound and ApplyClips use the track's index to
        // find its binding.
        bindings_.push_back(b);
    }
}

// The object of track `index`, or nullptr (said once per play) when its path names none.
GameObject* PlayableDirector::Bound(size_t index) {
    if (index >= bindings_.size()) return nullptr;
    Binding& b = bindings_[index];
    if (GameObject* object = b.object.get()) return object;
    // ApplyClips uses the same flag for a missing camera, so a track logs only one of the two
    // problems per binding.
    if (!b.reported) {
        b.reported = true;
        const TimelineTrack& track = playableAsset->tracks()[index];
        Debug::LogError("PlayableDirector on \"" + gameObject()->name + "\": timeline \"" +
                        playableAsset->name() + "\", track " + std::to_string(index) + " (" +
                        TrackTypeName(track.type) + "): no object \"" + track.object + "\"");
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------------------------
void PlayableDirector::FireKeys(int64_t after, int64_t upTo) {
    const TimelineAssetHandle asset = playableAsset;
    const uint64_t run = run_;
    for (const TimelineAsset::KeyRef& k : asset->keysInOrder()) {
        // The window is (after, upTo]: consecutive steps share a bound without firing a key twice.
        // Leaving the loop at the first later key relies on keysInOrder() being sorted by ticks.
        if (k.ticks <= after) continue;
        if (k.ticks > upTo) break;
        const TimelineTrack& track = asset->tracks()[static_cast<size_t>(k.track)];
        GameObject* target = Bound(static_cast<size_t>(k.track));
        if (target) FireKey(track, track.keys[static_cast<size_t>(k.key)], target, k);
        // A key's operation may have stopped or restarted the director.
        if (run_ != run) return;
    }
}

void PlayableDirector::FireKey(const TimelineTrack& track, const TimelineKey& key, GameObject* target,
                               const TimelineAsset::KeyRef& ref) {
    auto report = [&](const std::string& what) {
        // A looping timeline meets the same failing key on each pass; remembering the (track, key)
        // pair keeps it to one log entry until the next Bind.
        if (std::find(reportedKeys_.begin(), reportedKeys_.end(), std::make_pair(ref.track, ref.key)) !=
            reportedKeys_.end())
            return;
        reportedKeys_.emplace_back(ref.track, ref.key);
        Debug::LogError("PlayableDirector on \"" + gameObject()->name + "\": timeline \"" +
                        playableAsset->name() + "\", track " + std::to_string(ref.track) + " at " +
                        std::to_string(key.time) + " s: " + what);
    };
    if (key.action == TimelineKey::Action::Signal) {
        // Copy first: an operation may add or remove components.
        std::vector<Ref<Component>> components;
        for (const auto& c : target->components()) components.emplace_back(c.get());
        int called = 0;
        for (const Ref<Component>& c : components) {
            // The reference is checked again because an earlier operation in this loop may have
            // removed the component. An empty component name on the track matches all of them, and
            // each one that has the operation is called.
            if (!c || (!track.component.empty() && c->type().name != track.component)) continue;
            if (const MethodTable::Method* method = c->type().methods.Find(key.name)) {
                (*method)(*c, key.argument);
                ++called;
            }
        }
        if (called == 0)
            report("no component" + (track.component.empty() ? std::string() : " " + track.component) +
                   " on \"" + target->name + "\" has the operation \"" + key.name + "\"");
        return;
    }
    // The remaining actions all drive an Animator, so one lookup and one message serve them.
    auto* animator = target->GetComponent<Animator>();
    if (!animator) return report("\"" + target->name + "\" has no Animator");
    switch (key.action) {
        case TimelineKey::Action::SetTrigger:
            animator->SetTrigger(key.name);
            break;
        case TimelineKey::Action::SetBool:
            animator->SetBool(key.name, key.boolValue);
            break;
        case TimelineKey::Action::Play:
            // A zero or negative fade switches to the state directly.
            if (key.crossFade > 0)
                animator->CrossFade(key.name, key.crossFade);
            else
                animator->Play(key.name);
            break;
        case TimelineKey::Action::Signal:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Clips and what they changed
// ---------------------------------------------------------------------------------------------
void PlayableDirector::ApplyClips(int64_t at) {
    const TimelineAssetHandle asset = playableAsset;
    const int64_t end = DurationTicks(*asset);
    const uint64_t run = run_;
    const auto& tracks = asset->tracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
        const TimelineTrack& track = tracks[i];
        // Animation and signal tracks act through their keys alone.
        if (track.type != TimelineTrackType::Activation && track.type != TimelineTrackType::Camera) continue;
        const TimelineClip* inside = nullptr;
        for (const TimelineClip& c : track.clips) {
            // With an end of 100, a clip [60, 100) still covers 100, so a held timeline keeps its
            // last clip; a clip [20, 40) no longer covers 40. Where clips overlap, the first in
            // the track's order wins.
            int64_t start = TimelineAsset::ToTicks(c.start), stop = TimelineAsset::ToTicks(c.end);
            // Clips are [start, end); one that ends with the timeline also covers its last instant.
            if (at >= start && (at < stop || (at >= end && stop >= end))) {
                inside = &c;
                break;
            }
        }
        GameObject* target = Bound(i);
        if (!target) continue;
        if (track.type == TimelineTrackType::Activation) {
            // Outside its clips the object is switched off, so an activation track without clips
            // keeps it inactive.
            bool active = inside != nullptr;
            // Objects already in the right state are neither touched nor saved, so Restore won't
            // override them.
            if (target->activeSelf() == active) continue;
            auto saved = std::find_if(savedActive_.begin(), savedActive_.end(),
                                      [&](const SavedActive& s) { return s.object.get() == target; });
            // Only the state before the first change is kept: an object that was active, then
            // hidden and shown again, is still saved as active. Saving must precede SetActive,
            // whose callbacks may stop the director and need the entry for Restore.
            if (saved == savedActive_.end()) savedActive_.push_back({target, target->activeSelf()});
            target->SetActive(active);
            // Activating an object runs its OnEnable, which may stop or restart the director.
            if (run_ != run) return;
        } else if (auto* camera = target->GetComponent<VirtualCameraBase>()) {
            // Outside a clip the null pointer makes the camera take its own priority back.
            SetCameraPriority(camera, inside ? &inside->priority : nullptr);
        } else if (!bindings_[i].reported) {
            bindings_[i].reported = true;
            Debug::LogError("PlayableDirector on \"" + gameObject()->name + "\": timeline \"" +
                            asset->name() + "\", track " + std::to_string(i) + " (camera): \"" +
                            target->name + "\" has no virtual camera");
        }
    }
}

// Gives `camera` the clip's priority (keeping its own to put back), or its own back when null.
void PlayableDirector::SetCameraPriority(VirtualCameraBase* camera, const int* priority) {
    auto saved = std::find_if(savedPriority_.begin(), savedPriority_.end(),
                              [&](const SavedPriority& s) { return s.camera.get() == camera; });
    if (priority) {
        // Only the first clip saves the camera's priority: with 10 of its own and clips of 20 and
        // then 30, the entry stays 10.
        if (saved == savedPriority_.end()) savedPriority_.push_back({camera, camera->priority});
        camera->priority = *priority;
    } else if (saved != savedPriority_.end()) {
        camera->priority = saved->priority;
        // Dropping the entry lets the next clip save whatever priority the camera has by then.
        savedPriority_.erase(saved);
    }
}

void PlayableDirector::Restore() {
    std::vector<SavedPriority> priorities;
    std::vector<SavedActive> activations;
    // The lists are emptied before anything is put back, because SetActive may run code that stops
    // or plays the director again; that call must not find these entries or have its own mixed in.
    priorities.swap(savedPriority_);
    activations.swap(savedActive_);
    // Priorities come before the check below, so cameras get theirs back even while the director's
    // object is going inactive.
    for (const SavedPriority& s : priorities)
        if (VirtualCameraBase* camera = s.camera.get()) camera->priority = s.priority;
    // Objects going away with the director are left as they are.
    if (!gameObject()->activeInHierarchy()) return;
    // Undone in reverse order, the last object changed first.
    for (auto it = activations.rbegin(); it != activations.rend(); ++it)
        if (GameObject* object = it->object.get()) object->SetActive(it->active);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle, settings, registration
// ---------------------------------------------------------------------------------------------
void PlayableDirector::Awake() {
    // Only noted here; playback waits for OnEnable.
    playOnAwakePending_ = playOnAwake;
}

void PlayableDirector::OnEnable() {
    if (!playOnAwakePending_) return;
    // Cleared before Play, so enabling the director again later doesn't start it by itself.
    playOnAwakePending_ = false;
    Play();
}

void PlayableDirector::OnDisable() {
    // A stopped director can still hold changes, from a held end or from Evaluate, so the saved
    // lists are checked as well as the state.
    if (state_ != PlayState::Stopped || !savedActive_.empty() || !savedPriority_.empty()) Stop();
}

// Only the settings are visited; position, play state and saved values are not among them.
void PlayableDirector::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, playableAsset);
    MARVASK_FIELD(v, playOnAwake);
    MARVASK_FIELD(v, timeUpdateMode);
}

void PlayableDirector::Methods(MethodTable& table) {
    // The cast picks the overload without arguments. FireKey finds operations by such names, so
    // renaming an entry breaks timelines that use it.
    table.Add("Play", static_cast<void (PlayableDirector::*)()>(&PlayableDirector::Play));
    table.Add("Stop", &PlayableDirector::Stop);
    table.Add("Pause", &PlayableDirector::Pause);
    table.Add("Resume", &PlayableDirector::Resume);
    table.Add("Evaluate", &PlayableDirector::Evaluate);
}

void RegisterTimelineComponents() {
    ComponentRegistry::Register<PlayableDirector>();
    RegisterTimelineAssetType();
}

}  // namespace engine
