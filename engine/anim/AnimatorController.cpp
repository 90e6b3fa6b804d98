// Reading animator controller documents, with one clear message per problem.
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"

namespace engine {

// Each byte is XORed into h and the result multiplied, wrapping modulo 2^32, which is defined
// because h is unsigned. The final cast only reinterprets the bits, so ids are often negative: "a"
// gives 3826002220, which becomes -468965076. Never use the sign of an id to mean "none". Names
// are case-sensitive.
int AnimatorNameHash(std::string_view name) {
    // FNV-1a, 32 bits.
    uint32_t h = 2166136261u;
    // The loop variable must be unsigned: where char is signed, a byte above 127 would be
    // sign-extended and flip the upper 24 bits of h, giving non-ASCII names a different hash on
    // different platforms.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

namespace {

// Collects problems with the place they were found ("states[2].clip").
struct Reader {
    // FromJson fills document and errors by position in a braced initializer, so these two members
    // must stay first and in this order.
    std::string document;
    // Not owned and may be null; in that case problems only clear ok and their text is dropped.
    std::vector<std::string>* errors;
    // Goes false at the first problem and never back. FromJson tests it once at its end, so a
    // single run gathers the problems of the whole document.
    bool ok = true;

    void Error(const std::string& where, const std::string& what) {
        ok = false;
        if (errors) errors->push_back("animator controller \"" + document + "\": " + where + ": " + what);
    }
    // An absent optional key gives an empty string silently, while a value of the wrong type is an
    // error even for an optional key. Callers test the result for empty before checking it
    // further, so a missing required text is reported once and not a second time as an unknown
    // name.
    std::string Text(const Json& j, const char* key, const std::string& where, bool required) {
        if (!j.contains(key)) {
            if (required) Error(where, std::string("missing \"") + key + "\"");
            return {};
        }
        if (!j[key].is_string()) {
            Error(where + "." + key, "expected a text");
            return {};
        }
        return j[key].get<std::string>();
    }
    // The fallback is also returned after an error, so the range checks and sorting that follow
    // still have a usable number to work on.
    float Number(const Json& j, const char* key, float fallback, const std::string& where) {
        if (!j.contains(key)) return fallback;
        std::optional<float> number = JsonNumber<float>(j[key]);
        if (!number) {
            Error(where + "." + key, "expected a number");
            return fallback;
        }
        return *number;
    }
    bool Flag(const Json& j, const char* key, bool fallback, const std::string& where) {
        if (!j.contains(key)) return fallback;
        if (!j[key].is_boolean()) {
            Error(where + "." + key, "expected true or false");
            return fallback;
        }
        return j[key].get<bool>();
    }
    // The returned pointer refers into j and is valid only while that JSON value lives unchanged.
    // Null means absent or not a list; only the second is reported, so callers that need the list
    // must report its absence themselves.
    const Json* List(const Json& j, const char* key, const std::string& where) {
        if (!j.contains(key)) return nullptr;
        if (!j[key].is_array()) {
            // Top-level lists are read with an empty place, which gives "clips" here instead of
            // ".clips".
            Error(where.empty() ? key : where + "." + key, "expected a list");
            return nullptr;
        }
        return &j[key];
    }
};

// On failure out may be partly written: [1, 2, "x"] sets the first two components and then returns
// false. The caller has to discard the value in that case, as ReadClip does by skipping the key.
bool ReadVector(const Json& j, Vector3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i) {
        std::optional<float> number = JsonNumber<float>(j[i]);
        if (!number) return false;
        out[static_cast<int>(i)] = *number;
    }
    return true;
}

// Problems go to the reader and reading goes on with the next entry, so clip may be left
// incomplete. That is harmless because FromJson returns no controller once the reader has seen an
// error.
void ReadClip(Reader& r, const Json& j, const std::string& where, AnimationClip& clip) {
    if (!j.is_object()) return r.Error(where, "expected an object");
    clip.name = r.Text(j, "name", where, true);
    // Has to be read before the events, whose times are checked against it.
    clip.length = r.Number(j, "length", 0, where);
    if (clip.length < 0) r.Error(where + ".length", "must not be negative");
    if (const Json* tracks = r.List(j, "tracks", where)) {
        for (size_t i = 0; i < tracks->size(); ++i) {
            const Json& t = (*tracks)[i];
            std::string at = where + ".tracks[" + std::to_string(i) + "]";
            if (!t.is_object()) {
                r.Error(at, "expected an object");
                continue;
            }
            AnimationTrack track;
            track.path = r.Text(t, "path", at, false);
            std::string property = r.Text(t, "property", at, true);
            // An empty property was already reported by Text, so the last branch handles only
            // names that are present but unknown. The track then keeps its default property, and
            // the recorded error rejects the controller.
            if (property == "localPosition")
                track.property = AnimatedProperty::LocalPosition;
            else if (property == "localRotation")
                track.property = AnimatedProperty::LocalRotation;
            else if (property == "localScale")
                track.property = AnimatedProperty::LocalScale;
            else if (!property.empty())
                r.Error(at + ".property",
                        "\"" + property + "\" is not localPosition, localRotation or localScale");
            std::string interpolation = r.Text(t, "interpolation", at, false);
            if (interpolation.empty() || interpolation == "linear")
                track.interpolation = Interpolation::Linear;
            else if (interpolation == "constant")
                track.interpolation = Interpolation::Constant;
            else if (interpolation == "smooth")
                track.interpolation = Interpolation::Smooth;
            else
                r.Error(at + ".interpolation", "\"" + interpolation + "\" is not linear, constant or smooth");
            const Json* keys = r.List(t, "keys", at);
            // List stays silent when "keys" is absent, so this covers the absent list as well as
            // the empty one.
            if (!keys || keys->empty()) r.Error(at + ".keys", "a track needs at least one key");
            if (keys) {
                for (size_t k = 0; k < keys->size(); ++k) {
                    const Json& key = (*keys)[k];
                    std::string kat = at + ".keys[" + std::to_string(k) + "]";
                    Keyframe frame;
                    if (!key.is_object() || !key.contains("value") ||
                        !ReadVector(key["value"], frame.value)) {
                        r.Error(kat, "expected {\"time\": seconds, \"value\": [x, y, z]}");
                        continue;
                    }
                    // A key without a time sits at 0 seconds, so a track holding one fixed value
                    // can leave the time out.
                    frame.time = r.Number(key, "time", 0, kat);
                    track.keys.push_back(frame);
                }
            }
            // Keys may be written in any order. The sort is stable, so keys with equal times keep
            // their document order: times 0.5, 0, 0.5 become 0, then the first 0.5, then the
            // second.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
            clip.tracks.push_back(std::move(track));
        }
    }
    if (const Json* events = r.List(j, "events", where)) {
        for (size_t i = 0; i < events->size(); ++i) {
            const Json& e = (*events)[i];
            std::string at = where + ".events[" + std::to_string(i) + "]";
            if (!e.is_object()) {
                r.Error(at, "expected an object");
                continue;
            }
            AnimationEvent event;
            event.time = r.Number(e, "time", 0, at);
            event.functionName = r.Text(e, "function", at, true);
            // An event carries at most one argument. If several are given, "int" wins over "float"
            // and "float" over "string"; with none of them the argument keeps its default kind.
            if (e.contains("int")) {
                event.argument.kind = MessageArg::Kind::Int;
                event.argument.intValue = static_cast<int>(r.Number(e, "int", 0, at));
            } else if (e.contains("float")) {
                event.argument.kind = MessageArg::Kind::Float;
                event.argument.floatValue = r.Number(e, "float", 0, at);
            } else if (e.contains("string")) {
                event.argument.kind = MessageArg::Kind::String;
                event.argument.stringValue = r.Text(e, "string", at, false);
            }
            // Both ends are allowed: in a clip of 1.5 s an event at 1.5 is accepted and one at 1.6
            // is an error.
            if (event.time < 0 || event.time > clip.length)
                r.Error(at + ".time",
                        "must lie within the clip (0 to " + std::to_string(clip.length) + " s)");
            clip.events.push_back(std::move(event));
        }
        // Stable for the same reason as the keys: events at the same time stay in the order the
        // document lists them.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
}

}  // namespace

// Returns an index into parameters_, or -1 when no parameter has this hash. FromJson also calls it
// while the list is still growing, and then it sees only the parameters added so far.
int AnimatorController::FindParameter(int nameHash) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

// Matches either the short name or the full path, so "Idle" and "Base Layer.Idle" find the same
// state. Returns an index into states_, or -1.
int AnimatorController::FindState(int nameHash) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].nameHash == nameHash || states_[i].fullPathHash == nameHash)
            return static_cast<int>(i);
    return -1;
}

// The sections are read in dependency order: states refer to clips, the default state and the
// transitions to states, and conditions to parameters, all resolved to indices on the spot. Moving
// a section ahead of one it refers to would make valid names fail to resolve. The result is either
// a complete controller or null, never a partial one.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& document, std::string_view name,
                                                                 std::vector<std::string>* errors) {
    Reader r{std::string(name), errors};
    auto c = std::make_shared<AnimatorController>();
    c->name_ = std::string(name);
    // The only problem that ends reading at once, since the lookups by key below need an object.
    if (!document.is_object()) {
        r.Error("document", "expected a JSON object");
        return nullptr;
    }

    // Clips first, so states can name them.
    if (const Json* clips = r.List(document, "clips", "")) {
        for (size_t i = 0; i < clips->size(); ++i) {
            AnimationClip clip;
            ReadClip(r, (*clips)[i], "clips[" + std::to_string(i) + "]", clip);
            c->clips_.push_back(std::move(clip));
        }
    }
    auto findClip = [&](const std::string& clipName) {
        for (size_t i = 0; i < c->clips_.size(); ++i)
            if (c->clips_[i].name == clipName) return static_cast<int>(i);
        return -1;
    };

    if (const Json* parameters = r.List(document, "parameters", "")) {
        for (size_t i = 0; i < parameters->size(); ++i) {
            const Json& p = (*parameters)[i];
            std::string at = "parameters[" + std::to_string(i) + "]";
            if (!p.is_object()) {
                r.Error(at, "expected an object");
                continue;
            }
            AnimatorControllerParameter parameter;
            parameter.name = r.Text(p, "name", at, true);
            parameter.nameHash = AnimatorNameHash(parameter.name);
            std::string type = r.Text(p, "type", at, true);
            if (type == "bool")
                parameter.type = AnimatorControllerParameterType::Bool;
            else if (type == "trigger")
                parameter.type = AnimatorControllerParameterType::Trigger;
            else if (!type.empty())
                r.Error(at + ".type", "\"" + type + "\" is not bool or trigger");
            parameter.defaultBool = r.Flag(p, "default", false, at);
            // Tested before the parameter is added, otherwise it would find itself. The comparison
            // is by hash, so two different names with the same hash are refused too, which keeps
            // lookups by id unambiguous.
            if (c->FindParameter(parameter.nameHash) >= 0)
                r.Error(at, "parameter \"" + parameter.name + "\" twice");
            c->parameters_.push_back(std::move(parameter));
        }
    }

    const Json* states = r.List(document, "states", "");
    if (!states || states->empty()) r.Error("states", "a controller needs at least one state");
    if (states) {
        for (size_t i = 0; i < states->size(); ++i) {
            const Json& s = (*states)[i];
            std::string at = "states[" + std::to_string(i) + "]";
            if (!s.is_object()) {
                r.Error(at, "expected an object");
                continue;
            }
            AnimatorState state;
            state.name = r.Text(s, "name", at, true);
            state.nameHash = AnimatorNameHash(state.name);
            // Stored beside the short hash so that FindState can accept the full path without
            // building strings at lookup time.
            state.fullPathHash = AnimatorNameHash(std::string(kBaseLayerName) + "." + state.name);
            state.tag = r.Text(s, "tag", at, false);
            state.speed = r.Number(s, "speed", 1, at);
            state.loop = r.Flag(s, "loop", false, at);
            std::string clip = r.Text(s, "clip", at, false);
            // A state may go without a clip; state.clip then keeps its default and nothing is
            // reported.
            if (!clip.empty()) {
                state.clip = findClip(clip);
                if (state.clip < 0) r.Error(at + ".clip", "no clip named \"" + clip + "\"");
            }
            // FindState also compares full paths, so after a state "Idle" a state named "Base
            // Layer.Idle" is refused as well.
            if (c->FindState(state.nameHash) >= 0) r.Error(at, "state \"" + state.name + "\" twice");
            c->states_.push_back(std::move(state));
        }
    }
    // Because it goes through FindState, "defaultState", "from" and "to" may each give a short
    // name or a full path.
    auto findState = [&](const std::string& stateName) { return c->FindState(AnimatorNameHash(stateName)); };

    std::string defaultState = r.Text(document, "defaultState", "document", false);
    if (defaultState.empty()) {
        // Without a named default the first state in the document is used. The -1 arises only with
        // no states at all, which has already been reported as an error.
        c->defaultState_ = c->states_.empty() ? -1 : 0;
    } else {
        c->defaultState_ = findState(defaultState);
        if (c->defaultState_ < 0) r.Error("defaultState", "no state named \"" + defaultState + "\"");
    }

    // Reads one transition list. Both lists go into the shared transitions_ vector; what differs
    // is who refers to an entry: its source state, or anyStateTransitions_.
    auto readTransitions = [&](const char* key, bool anyState) {
        const Json* list = r.List(document, key, "");
        if (!list) return;
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& t = (*list)[i];
            std::string at = std::string(key) + "[" + std::to_string(i) + "]";
            if (!t.is_object()) {
                r.Error(at, "expected an object");
                continue;
            }
            AnimatorStateTransition transition;
            // An any-state transition has no source, so "from" is neither required nor looked at
            // and transition.from keeps its default.
            if (!anyState) {
                std::string from = r.Text(t, "from", at, true);
                transition.from = findState(from);
                if (!from.empty() && transition.from < 0)
                    r.Error(at + ".from", "no state named \"" + from + "\"");
            }
            std::string to = r.Text(t, "to", at, true);
            transition.to = findState(to);
            if (!to.empty() && transition.to < 0) r.Error(at + ".to", "no state named \"" + to + "\"");
            // Any-state transitions never get an exit time, even if the document sets one, so the
            // check further down makes conditions mandatory for them.
            transition.hasExitTime = anyState ? false : r.Flag(t, "hasExitTime", false, at);
            transition.exitTime = r.Number(t, "exitTime", 1, at);
            // Negative durations and offsets are raised to 0 without an error: a duration of -0.5
            // is read as 0.
            transition.duration = std::max(0.0f, r.Number(t, "duration", 0, at));
            transition.offset = std::max(0.0f, r.Number(t, "offset", 0, at));
            transition.canTransitionToSelf = r.Flag(t, "canTransitionToSelf", false, at);
            if (const Json* conditions = r.List(t, "conditions", at)) {
                for (size_t k = 0; k < conditions->size(); ++k) {
                    const Json& cj = (*conditions)[k];
                    std::string cat = at + ".conditions[" + std::to_string(k) + "]";
                    if (!cj.is_object()) {
                        r.Error(cat, "expected an object");
                        continue;
                    }
                    AnimatorCondition condition;
                    std::string parameter = r.Text(cj, "parameter", cat, true);
                    condition.parameter = c->FindParameter(AnimatorNameHash(parameter));
                    if (!parameter.empty() && condition.parameter < 0)
                        r.Error(cat + ".parameter", "no parameter named \"" + parameter + "\"");
                    std::string mode = r.Text(cj, "mode", cat, false);
                    if (mode.empty() || mode == "if")
                        condition.mode = AnimatorConditionMode::If;
                    else if (mode == "ifNot")
                        condition.mode = AnimatorConditionMode::IfNot;
                    else
                        r.Error(cat + ".mode", "\"" + mode + "\" is not if or ifNot");
                    // The test for an index of at least 0 must come first, because an unknown
                    // parameter leaves -1, which would index outside parameters_.
                    if (condition.parameter >= 0 && condition.mode == AnimatorConditionMode::IfNot &&
                        c->parameters_[static_cast<size_t>(condition.parameter)].type ==
                            AnimatorControllerParameterType::Trigger)
                        r.Error(cat + ".mode", "a trigger can only be tested with \"if\"");
                    transition.conditions.push_back(condition);
                }
            }
            // Without conditions and exit time a transition would fire every frame.
            if (transition.conditions.empty() && !transition.hasExitTime)
                r.Error(at, "a transition needs conditions or an exit time");
            // Taken before the push, so it is the position the new entry will get. States and
            // anyStateTransitions_ store indices rather than pointers because transitions_ may
            // reallocate as it grows. After the move below, transition must not be read, hence
            // back().
            int index = static_cast<int>(c->transitions_.size());
            c->transitions_.push_back(std::move(transition));
            if (anyState)
                c->anyStateTransitions_.push_back(index);
            else if (c->transitions_.back().from >= 0)
                c->states_[static_cast<size_t>(c->transitions_.back().from)].transitions.push_back(index);
        }
    };
    // Within each list the document order is kept, and that order is the priority in which the
    // animator tries a state's transitions. All states must exist by now, since indices are added
    // to them.
    readTransitions("transitions", false);
    readTransitions("anyStateTransitions", true);

    // One channel per distinct (path, property) over every clip.
    for (AnimationClip& clip : c->clips_) {
        for (AnimationTrack& track : clip.tracks) {
            // Channels are numbered in the order first met. If two clips both move "Arm" by
            // localPosition, the first creates channel 0 and the second finds it, so both tracks
            // get channel 0; a localRotation track on "Arm" gets a channel of its own.
            auto it = std::find_if(c->channels_.begin(), c->channels_.end(), [&](const AnimatorChannel& ch) {
                return ch.path == track.path && ch.property == track.property;
            });
            if (it == c->channels_.end()) {
                c->channels_.push_back({track.path, track.property});
                // The push may have reallocated channels_ and invalidated the iterator, so it is
                // taken again, pointing at the new last element.
                it = c->channels_.end() - 1;
            }
            track.channel = static_cast<int>(it - c->channels_.begin());
        }
    }

    if (!r.ok) return nullptr;
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view name,
                                                                   std::string* error) {
    // Guards the cache. It is held for the lookup and for the store but not while the file is read
    // and parsed, so a slow load does not block others.
    static std::mutex mutex;
    // Weak pointers share a controller among its current users without keeping it alive. Once the
    // last handle is gone, the next Load reads the file again.
    static std::map<std::string, std::weak_ptr<const AnimatorController>> cache;

    std::filesystem::path contentDir = Engine::Current() ? Engine::Current()->config().contentDir : "content";
    std::filesystem::path file = contentDir / "animators" / (std::string(name) + ".json");
    // Normalizing lets different spellings of one path share an entry: the name "x/../hero" gives
    // the same key as "hero".
    std::string key = file.lexically_normal().string();
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Indexing creates an empty entry for a new key. Locking an empty or expired entry gives
        // null, and the load carries on below.
        if (auto found = cache[key].lock()) return found;
    }

    // The message goes to exactly one place: the caller's string if given, else the running
    // engine, else the log. A caller that passes error must therefore pass the message on itself.
    auto fail = [&](const std::string& message) -> std::shared_ptr<const AnimatorController> {
        if (error)
            *error = message;
        else if (Engine::Current())
            Engine::Current()->ReportContentError(message);
        else
            Debug::LogError(message);
        return nullptr;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("animator controller \"" + std::string(name) + "\" not found: " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text yields a discarded value, which the next line
    // turns into an ordinary failure.
    Json document = Json::parse(text.str(), nullptr, false);
    if (document.is_discarded())
        return fail("animator controller \"" + std::string(name) + "\": " + file.string() + " is not JSON");
    std::vector<std::string> problems;
    auto controller = FromJson(document, name, &problems);
    if (!controller) {
        std::string message = file.string() + ":";
        for (const auto& p : problems) message += "\n  " + p;
        return fail(message);
    }
    std::lock_guard<std::mutex> lock(mutex);
    // Reached only on success. Failures are not remembered, so a corrupted file can be fixed and
    // loaded again while the program runs.
    cache[key] = controller;
    return controller;
}

void FieldTraits<AnimatorControllerHandle>::Read(AnimatorControllerHandle& value, const Json& json,
                                                 ReadContext& context) {
    // Cleared first, so any failure below leaves no controller rather than the previous one.
    value = nullptr;
    if (json.is_null()) return;
    if (!json.is_string()) return detail::ReadError(context, "an animator controller name", json);
    std::string error;
    // Passing error keeps Load from reporting the problem itself; it is reported through the
    // context instead, and only once.
    value = AnimatorController::Load(json.get<std::string>(), &error);
    if (!value) context.Error(error);
}

void FieldTraits<AnimatorControllerHandle>::Write(const AnimatorControllerHandle& value, Json& json,
                                                  const WriteContext&) {
    // Only the name is stored, not the controller's content. An empty handle becomes null, which
    // Read accepts without an error.
    json = value ? Json(value->name()) : Json(nullptr);
}

}  // namespace engine
