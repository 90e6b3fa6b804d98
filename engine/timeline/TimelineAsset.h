// Timeline assets: what a PlayableDirector plays. A document of a duration, a wrap mode and tracks
// that each bind one object by path:
//
//   {"duration": 4, "wrapMode": "none",
//    "tracks": [
//      {"type": "activation", "object": "Banner", "clips": [{"start": 0.5, "end": 2}]},
//      {"type": "animation", "object": "Robot", "keys": [{"time": 1, "trigger": "Jump"},
//                                                       {"time": 1.5, "bool": "Run", "value": true},
//                                                       {"time": 2, "play": "Dance", "crossFade": 0.2}]},
//      {"type": "camera", "object": "/CameraRig/CloseUp", "clips": [{"start": 1, "end": 3, "priority": 30}]},
//      {"type": "signal", "object": "", "component": "Spawner", "keys": [{"time": 2.5, "method": "Spawn",
//                                                                      "argument": 3}]}]}
//
// - activation: the object is active inside the clips and inactive outside them.
// - animation: keys on the object's Animator: set a trigger, set a bool, or play a state of its
//   controller (its clip), cross-fading over "crossFade" seconds when given.
// - camera: the object's virtual camera takes "priority" inside each clip; outside them it has its
//   own priority back.
// - signal: at each key, calls the operation "method" (one of the component type's named
//   operations) on the object's components, or only on those of type "component"; "argument" is an
//   optional number or text.
// Clips are [start, end) in seconds; a clip that ends with the timeline also covers its last instant.
// "duration" may be left out: it is then the end of the last clip or key. "wrapMode" is "none" (the
// default: at the end the director stops and puts back what it changed), "hold" (the director stops
// keeping the last instant's state until it is stopped or played again) or "loop".
//
// Object paths are relative to the director's object ("" is that object, "Rig/Cam" a descendant);
// a path starting with "/" is taken from the scene's root objects ("/Main Camera").
// Assets live in content/timelines/<name>.json, are listed in catalogs with the type "timeline", and
// can be written inline in a director's settings ("playableAsset": {...}).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

enum class TimelineWrapMode { None, Hold, Loop };
enum class TimelineTrackType { Activation, Animation, Camera, Signal };

// An interval of an activation or camera track.
struct TimelineClip {
    double start = 0;
    double end = 0;
    int priority = 0;  // camera tracks
};

// A moment of an animation or signal track.
struct TimelineKey {
    enum class Action { SetTrigger, SetBool, Play, Signal };
    double time = 0;
    Action action = Action::Signal;
    std::string name;  // the parameter, the state or the operation
    bool boolValue = false;
    float crossFade = 0;
    MessageArg argument;
};

struct TimelineTrack {
    TimelineTrackType type = TimelineTrackType::Activation;
    std::string object;               // binding path
    std::string component;            // signal tracks: only components of this type name (empty: all)
    std::vector<TimelineClip> clips;  // sorted by start
    std::vector<TimelineKey> keys;    // sorted by time
};

class TimelineAsset {
public:
    static constexpr int64_t kTicksPerSecond = 1000000;
    // Times are counted in whole microseconds, so a key at 0.3 s is reached after exactly three
    // frames of 0.1 s.
    static int64_t ToTicks(double seconds);

    // Loads content/timelines/<name>.json (shared while in use). On failure returns nullptr and puts
    // one message naming the file into `error`, or reports broken content when `error` is null.
    static std::shared_ptr<const TimelineAsset> Load(std::string_view name, std::string* error = nullptr);
    // Reads a timeline document; nullptr and every problem (each naming `documentName`) on failure.
    static std::shared_ptr<TimelineAsset> FromJson(const Json& document, std::string_view documentName,
                                                   std::vector<std::string>* errors);
    // Parses and reads the text of `file`; nullptr and one message naming the file on failure.
    static std::shared_ptr<TimelineAsset> FromText(const std::string& text, const std::string& file,
                                                   std::string name, std::string& error);

    const std::string& name() const { return name_; }
    double duration() const { return duration_; }
    TimelineWrapMode wrapMode() const { return wrapMode_; }
    const std::vector<TimelineTrack>& tracks() const { return tracks_; }
    // Every key of every track in time order (ties: track order), for firing the keys a step passed.
    struct KeyRef {
        int64_t ticks;
        int track;
        int key;
    };
    const std::vector<KeyRef>& keysInOrder() const { return keysInOrder_; }

private:
    std::string name_;
    double duration_ = 0;
    TimelineWrapMode wrapMode_ = TimelineWrapMode::None;
    std::vector<TimelineTrack> tracks_;
    std::vector<KeyRef> keysInOrder_;
    Json document_;  // kept for writing an inline timeline back
    bool inline_ = false;
    friend struct FieldTraits<std::shared_ptr<const TimelineAsset>>;
};

using TimelineAssetHandle = std::shared_ptr<const TimelineAsset>;

// Settings name a timeline by its content name ("playableAsset": "PlayIntro") or hold it inline.
template <>
struct FieldTraits<TimelineAssetHandle> {
    static void Read(TimelineAssetHandle& value, const Json& json, ReadContext& context);
    static void Write(const TimelineAssetHandle& value, Json& json, const WriteContext& context);
};

// Makes the "timeline" asset type known to asset catalogs and group loads.
void RegisterTimelineAssetType();

}  // namespace engine
