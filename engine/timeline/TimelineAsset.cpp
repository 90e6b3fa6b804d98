// Reading timeline documents, with one clear message per problem, and the "timeline" asset type.
#include "engine/timeline/TimelineAsset.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine {

// Turns a timeline document into an immutable asset that can be shared, and registers that asset
// type with the asset system. Text is parsed by FromText and checked by FromJson, which reads
// tracks with ReadClips or ReadKeys and collects each problem in one Reader, so an author sees
// them together. An asset is handed out only if no problem was recorded. Load adds file lookup and
// a cache shared by all callers under a mutex, while the field traits accept either a name or an
// inline document and write back the same form.
int64_t TimelineAsset::ToTicks(double seconds) {
    return std::llround(seconds * static_cast<double>(kTicksPerSecond));
}

namespace {

// Collects problems with the place they were found ("tracks[2].clips[0].end").
struct Reader {
    std::string document;
    // May be null: problems then only clear `ok`, and no text is kept.
    std::vector<std::string>* errors;
    // Goes from true to false once and is never reset, so one Reader judges exactly one document.
    bool ok = true;

    // Records and returns instead of stopping, so the callers carry on with a placeholder value
    // and find further problems in the same pass.
    void Error(const std::string& where, const std::string& what) {
        ok = false;
        if (errors) errors->push_back(document + ": " + where + ": " + what);
    }
    // An absent optional key and a failed read both give an empty text; only `ok` tells them
    // apart. The contains() test must come first, because indexing a const Json with a missing key
    // is not allowed.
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
    // A required, non-empty text.
    std::string Name(const Json& j, const char* key, const std::string& where) {
        std::string text = Text(j, key, where, true);
        // Text has already reported a missing key or a wrong type, so only a text that is present
        // and empty is reported here. This keeps it to one message per problem.
        if (text.empty() && j.contains(key) && j[key].is_string()) Error(where + "." + key, "is empty");
        return text;
    }
    // Gives 0 for an absent or refused value, so callers can keep computing with the result.
    double Seconds(const Json& j, const char* key, const std::string& where, bool required) {
        if (!j.contains(key)) {
            if (required) Error(where, std::string("missing \"") + key + "\"");
            return 0;
        }
        // The type test must stay first: get<double>() throws on a text or a list. 0 is accepted,
        // -0.5 is refused.
        if (!j[key].is_number() || !std::isfinite(j[key].get<double>()) || j[key].get<double>() < 0) {
            Error(where + "." + key, "expected seconds (a number, 0 or more)");
            return 0;
        }
        return j[key].get<double>();
    }
    // The returned pointer refers into the caller's document, so it is valid only while that
    // document lives. An empty list is accepted and differs from nullptr.
    const Json* List(const Json& j, const char* key, const std::string& where) {
        if (!j.contains(key)) {
            Error(where, std::string("missing \"") + key + "\"");
            return nullptr;
        }
        if (!j[key].is_array()) {
            Error(where + "." + key, "expected a list");
            return nullptr;
        }
        return &j[key];
    }
};

// The order must match TimelineTrackType, because FromJson casts the index found here to the enum:
// "camera" is at index 2, which is TimelineTrackType::Camera.
const char* const kTrackTypes[] = {"activation", "animation", "camera", "signal"};

// Fills the clips of an activation or camera track. Expects t.type to be set already, since it
// decides whether "priority" is read.
void ReadClips(Reader& r, const Json& track, TimelineTrack& t, const std::string& where) {
    const Json* clips = r.List(track, "clips", where);
    if (!clips) return;
    for (size_t i = 0; i < clips->size(); ++i) {
        const Json& c = (*clips)[i];
        std::string at = where + ".clips[" + std::to_string(i) + "]";
        if (!c.is_object()) {
            r.Error(at, "expected an object {\"start\", \"end\"}");
            continue;
        }
        TimelineClip clip;
        clip.start = r.Seconds(c, "start", at, true);
        clip.end = r.Seconds(c, "end", at, true);
        // Skipped when either key is missing, because Seconds then returned 0 and the comparison
        // would only add a misleading second message. Equal times are refused too: a clip from 2
        // to 2 would cover nothing.
        if (clip.end <= clip.start && c.contains("start") && c.contains("end"))
            r.Error(at, "\"end\" must be after \"start\"");
        // Only camera clips need a priority; on an activation clip the key is ignored.
        if (t.type == TimelineTrackType::Camera) {
            if (!c.contains("priority"))
                r.Error(at, "missing \"priority\"");
            else if (!c["priority"].is_number_integer())
                r.Error(at + ".priority", "expected a whole number");
            else
                clip.priority = c["priority"].get<int>();
        }
        // A clip with problems is still added; that does no harm because FromJson discards the
        // whole asset once `ok` is false.
        t.clips.push_back(clip);
    }
    // Sorting waits until after the loop so that the indexes in messages match the document. Clips
    // with the same start keep their document order.
    std::stable_sort(t.clips.begin(), t.clips.end(),
                     [](const TimelineClip& a, const TimelineClip& b) { return a.start < b.start; });
}

// Fills the keys of an animation or signal track; as in ReadClips, t.type must already be set.
void ReadKeys(Reader& r, const Json& track, TimelineTrack& t, const std::string& where) {
    const Json* keys = r.List(track, "keys", where);
    if (!keys) return;
    for (size_t i = 0; i < keys->size(); ++i) {
        const Json& k = (*keys)[i];
        std::string at = where + ".keys[" + std::to_string(i) + "]";
        if (!k.is_object()) {
            r.Error(at, "expected an object with a \"time\"");
            continue;
        }
        TimelineKey key;
        key.time = r.Seconds(k, "time", at, true);
        if (t.type == TimelineTrackType::Animation) {
            // Counts the action keys so that both none and several are refused: "trigger" together
            // with "bool" gives 2, a lone "time" gives 0.
            int actions = static_cast<int>(k.contains("trigger")) + static_cast<int>(k.contains("bool")) +
                          static_cast<int>(k.contains("play"));
            if (actions != 1) {
                r.Error(at, "expected one of \"trigger\", \"bool\" or \"play\"");
                continue;
            }
            if (k.contains("trigger")) {
                key.action = TimelineKey::Action::SetTrigger;
                key.name = r.Name(k, "trigger", at);
            } else if (k.contains("bool")) {
                key.action = TimelineKey::Action::SetBool;
                key.name = r.Name(k, "bool", at);
                if (!k.contains("value") || !k["value"].is_boolean())
                    r.Error(at + ".value", "expected true or false");
                else
                    key.boolValue = k["value"].get<bool>();
            } else {
                key.action = TimelineKey::Action::Play;
                key.name = r.Name(k, "play", at);
                // Optional: without "crossFade" the result is 0.
                key.crossFade = static_cast<float>(r.Seconds(k, "crossFade", at, false));
            }
        } else {
            // Only signal tracks get here, because FromJson sends activation and camera tracks to
            // ReadClips.
            key.action = TimelineKey::Action::Signal;
            key.name = r.Name(k, "method", at);
            if (k.contains("argument")) {
                const Json& a = k["argument"];
                // Whole numbers must be tested first, since is_number() is also true for them. An
                // argument of 3 becomes an Int, 2.5 a Float.
                if (a.is_number_integer()) {
                    key.argument.kind = MessageArg::Kind::Int;
                    key.argument.intValue = a.get<int>();
                    // Filled for whole numbers too, so floatValue holds the number whichever
                    // numeric kind was written.
                    key.argument.floatValue = static_cast<float>(key.argument.intValue);
                } else if (a.is_number()) {
                    key.argument.kind = MessageArg::Kind::Float;
                    key.argument.floatValue = a.get<float>();
                } else if (a.is_string()) {
                    key.argument.kind = MessageArg::Kind::String;
                    key.argument.stringValue = a.get<std::string>();
                } else {
                    r.Error(at + ".argument", "expected a number or a text");
                }
            }
        }
        t.keys.push_back(std::move(key));
    }
    // Must happen before FromJson builds keysInOrder_, whose entries hold positions in this sorted
    // list.
    std::stable_sort(t.keys.begin(), t.keys.end(),
                     [](const TimelineKey& a, const TimelineKey& b) { return a.time < b.time; });
}

}  // namespace

// Reads as far as it can after a problem and decides at the end whether an asset is returned. Only
// a document that is not an object ends it at once.
std::shared_ptr<TimelineAsset> TimelineAsset::FromJson(const Json& document, std::string_view documentName,
                                                       std::vector<std::string>* errors) {
    Reader r{std::string(documentName), errors};
    if (!document.is_object()) {
        r.Error("the document", "expected an object with \"tracks\"");
        return nullptr;
    }
    auto asset = std::make_shared<TimelineAsset>();
    asset->name_ = std::string(documentName);
    // A "wrapMode" that is not a text comes back empty with `ok` cleared. The last branch below
    // tests `ok` for that reason, so the same value is not reported a second time as an unknown
    // mode.
    std::string mode =
        document.contains("wrapMode") ? r.Text(document, "wrapMode", "the document", false) : "none";
    if (mode == "none")
        asset->wrapMode_ = TimelineWrapMode::None;
    else if (mode == "hold")
        asset->wrapMode_ = TimelineWrapMode::Hold;
    else if (mode == "loop")
        asset->wrapMode_ = TimelineWrapMode::Loop;
    else if (r.ok)
        r.Error("wrapMode", "\"" + mode + "\" is not one of \"none\", \"hold\", \"loop\"");

    // Collects the latest clip end or key time over all tracks, the duration used when the
    // document gives none.
    double end = 0;
    if (const Json* tracks = r.List(document, "tracks", "the document")) {
        for (size_t i = 0; i < tracks->size(); ++i) {
            const Json& j = (*tracks)[i];
            std::string at = "tracks[" + std::to_string(i) + "]";
            if (!j.is_object()) {
                r.Error(at, "expected an object with a \"type\"");
                continue;
            }
            TimelineTrack t;
            std::string type = r.Text(j, "type", at, true);
            auto found = std::find(std::begin(kTrackTypes), std::end(kTrackTypes), type);
            if (found == std::end(kTrackTypes)) {
                if (!type.empty())
                    r.Error(at + ".type",
                            "\"" + type +
                                "\" is not one of \"activation\", \"animation\", \"camera\", \"signal\"");
                // Without a known type it is unclear whether "clips" or "keys" should be there, so
                // the rest of the track is not read.
                continue;
            }
            t.type = static_cast<TimelineTrackType>(found - std::begin(kTrackTypes));
            // An empty text is a valid binding, so a missing key has to be told apart from "" here
            // and gets a message that explains it.
            if (!j.contains("object"))
                r.Error(at, "missing \"object\" (\"\" binds the director's own object)");
            else
                t.object = r.Text(j, "object", at, true);
            if (t.type == TimelineTrackType::Signal) t.component = r.Text(j, "component", at, false);
            if (t.type == TimelineTrackType::Activation || t.type == TimelineTrackType::Camera)
                ReadClips(r, j, t, at);
            else
                ReadKeys(r, j, t, at);
            // Only one of the two lists is filled for a given track. With a clip ending at 3 and a
            // key at 2.5 on another track, `end` becomes 3.
            for (const TimelineClip& c : t.clips) end = std::max(end, c.end);
            for (const TimelineKey& k : t.keys) end = std::max(end, k.time);
            asset->tracks_.push_back(std::move(t));
        }
    }
    // A written duration replaces the computed end even when it is shorter: 2 stays 2 with a clip
    // that runs to 3.
    asset->duration_ =
        document.contains("duration") ? r.Seconds(document, "duration", "the document", false) : end;
    // The one gate for all problems collected above; below it the tracks are known to be well
    // formed.
    if (!r.ok) return nullptr;

    // Stores indexes into tracks_ and keys, so neither may be reordered or shortened afterwards.
    for (size_t t = 0; t < asset->tracks_.size(); ++t)
        for (size_t k = 0; k < asset->tracks_[t].keys.size(); ++k)
            asset->keysInOrder_.push_back(
                {ToTicks(asset->tracks_[t].keys[k].time), static_cast<int>(t), static_cast<int>(k)});
    // Compares ticks, not seconds, and keeps the insertion order on ties. With keys at 1.0 on
    // track 0 and at 0.5 and 1.0 on track 1, the order is track 1's first key, track 0's key,
    // track 1's second key.
    std::stable_sort(asset->keysInOrder_.begin(), asset->keysInOrder_.end(),
                     [](const KeyRef& a, const KeyRef& b) { return a.ticks < b.ticks; });
    return asset;
}

namespace {

// Sends a message to exactly one place: the caller's string, else the running engine, else the
// log. Returns nullptr so that Load can fail in one statement.
std::shared_ptr<const TimelineAsset> Fail(const std::string& message, std::string* error) {
    if (error)
        *error = message;
    else if (Engine::Current())
        Engine::Current()->ReportContentError(message);
    else
        Debug::LogError(message);
    return nullptr;
}

}  // namespace

std::shared_ptr<TimelineAsset> TimelineAsset::FromText(const std::string& text, const std::string& file,
                                                       std::string name, std::string& error) {
    // With exceptions turned off, a syntax error yields a discarded value, which must be tested
    // before anything else is done with it.
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = "timeline " + file + ": not valid JSON";
        return nullptr;
    }
    std::vector<std::string> problems;
    auto asset = FromJson(document, file, &problems);
    if (!asset) {
        error = "timeline " + file + ":";
        for (const auto& p : problems) error += "\n  " + p;
        return nullptr;
    }
    // FromJson stored the file as the name. It is replaced with the content name, because that is
    // what Write puts into settings.
    asset->name_ = std::move(name);
    return asset;
}

// Finds a live copy in the cache or reads the file. Failures are not remembered, so the next call
// tries the file again.
std::shared_ptr<const TimelineAsset> TimelineAsset::Load(std::string_view name, std::string* error) {
    static std::mutex mutex;
    // Weak pointers let an asset go when its last user does; a later Load then finds an expired
    // entry and reads the file anew.
    static std::map<std::string, std::weak_ptr<const TimelineAsset>> cache;

    std::filesystem::path contentDir = Engine::Current() ? Engine::Current()->config().contentDir : "content";
    std::filesystem::path file = contentDir / "timelines" / (std::string(name) + ".json");
    // Normalised so that different spellings of one path, such as "a/../b" and "b", share one
    // entry.
    std::string key = file.lexically_normal().string();
    {
        // Held for the lookup only, so reading a file does not block other loads. Two threads that
        // miss together each read the file, and the later one stays in the cache.
        std::lock_guard<std::mutex> lock(mutex);
        if (auto found = cache[key].lock()) return found;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail("timeline \"" + std::string(name) + "\" not found: " + file.string(), error);
    std::stringstream text;
    text << in.rdbuf();
    std::string problem;
    std::shared_ptr<TimelineAsset> asset = FromText(text.str(), file.string(), std::string(name), problem);
    if (!asset) return Fail(problem, error);
    std::lock_guard<std::mutex> lock(mutex);
    cache[key] = asset;
    return asset;
}

void FieldTraits<TimelineAssetHandle>::Read(TimelineAssetHandle& value, const Json& json,
                                            ReadContext& context) {
    // Cleared first, so every failure below leaves the field empty and not at its old value.
    value = nullptr;
    if (json.is_null()) return;
    if (json.is_object()) {
        std::vector<std::string> problems;
        std::string where =
            (context.documentName.empty() ? std::string("a document") : context.documentName) +
            " (inline timeline)";
        auto asset = TimelineAsset::FromJson(json, where, &problems);
        if (!asset) {
            for (auto& p : problems) context.Error(p);
            return;
        }
        // Kept as written, so saving gives back the author's own document, with an omitted
        // duration still omitted. Both members are set before the asset is handed out as const.
        asset->document_ = json;
        asset->inline_ = true;
        value = asset;
        return;
    }
    if (!json.is_string()) return detail::ReadError(context, "a timeline name or an inline timeline", json);
    std::string error;
    // Passing `error` keeps Load from reporting by itself; the problem goes to the context of the
    // document being read.
    value = TimelineAsset::Load(json.get<std::string>(), &error);
    if (!value) context.Error(error);
}

// Mirrors Read: null, the kept inline document, or the content name that Load resolves again.
void FieldTraits<TimelineAssetHandle>::Write(const TimelineAssetHandle& value, Json& json,
                                             const WriteContext&) {
    if (!value)
        json = nullptr;
    else if (value->inline_)
        json = value->document_;
    else
        json = value->name();
}

// Assets made through this factory do not pass through Load's cache; location.key becomes their
// name and location.file appears in messages.
void RegisterTimelineAssetType() {
    AssetTypes::Register<TimelineAsset>(
        "timeline", [](const std::string& bytes, const AssetLocation& location, std::string& error) {
            return TimelineAsset::FromText(bytes, location.file, location.key, error);
        });
}

}  // namespace engine
