// Motion recipes for the robots' clips.
#include "Motions.h"

#include "engine/core/Json.h"

#include <cmath>
#include <functional>
#include <set>

namespace robots {

namespace {

using engine::Json;
using engine::Vector3;

// One keyframe. What `v` holds depends on the method it is passed to: an offset in degrees for
// Turn, a position offset for Move, an absolute factor for Scale.
struct Key {
    float t;  // 0..1 of the clip
    Vector3 v;
};

// Collects the tracks and events of one clip for one robot. Recipes write times as fractions of
// the clip and values relative to the rest pose, and the builder turns both into seconds and final
// values. It refers to the RobotDef without copying it, so the definition must outlive the
// builder.
class ClipBuilder {
public:
    ClipBuilder(const RobotDef& d, std::string name, float length) : d_(d), length_(length) {
        // Tracks and events start as empty arrays, so a motion that adds none still yields both
        // fields.
        clip_ = {{"name", std::move(name)}, {"length", length}, {"tracks", Json::array()}, {"events", Json::array()}};
    }

    // Gives the bones listed for a role in the definition's order, or an empty list for a role the
    // robot lacks. Loops over a missing role therefore do nothing, and recipes need no check per
    // robot.
    std::vector<std::string> Role(const std::string& role) const {
        auto it = d_.roles.find(role);
        return it == d_.roles.end() ? std::vector<std::string>{} : it->second;
    }
    // The first bone of a role, or an empty name when there is none. Recipes pass that name
    // straight on: Turn, Move and Scale add no track when FindBone returns null, which is how one
    // recipe serves robots with different parts.
    std::string One(const std::string& role) const {
        auto r = Role(role);
        return r.empty() ? std::string() : r.front();
    }
    bool Has(const std::string& role) const { return !Role(role).empty(); }

    // Rotation keys as offsets from the bone's rest angles.
    void Turn(const std::string& bone, const std::vector<Key>& keys, const char* interpolation = "smooth") {
        const Bone* b = d_.FindBone(bone);
        if (!b) return;
        // Offsets are added to the rest angles axis by axis. A bone resting at X 20 with a key of
        // X(-8) is written as 12.
        Add(bone, "localRotation", keys, b->turn, interpolation);
    }
    // Position keys as offsets from the bone's rest position.
    void Move(const std::string& bone, const std::vector<Key>& keys, const char* interpolation = "smooth") {
        const Bone* b = d_.FindBone(bone);
        if (!b) return;
        Add(bone, "localPosition", keys, b->at, interpolation);
    }
    // Scale keys (absolute; the rest scale is 1).
    void Scale(const std::string& bone, const std::vector<Key>& keys, const char* interpolation = "smooth") {
        // The bone is looked up just to skip missing ones. The zero base in the next line leaves
        // the keys as they are, so a resting key has to be Vector3(1); O would shrink the bone to
        // nothing.
        if (!d_.FindBone(bone)) return;
        Add(bone, "localScale", keys, Vector3(0.0f), interpolation);
    }
    // Whole turns about one axis (0 x, 1 y, 2 z), `turns` per clip, linear so the speed stays even.
    void Spin(const std::string& bone, int axis, float turns) {
        std::vector<Key> keys;
        // Four steps per turn keep neighbouring keys at most 90 degrees apart, with never fewer
        // than four steps. Two turns give 8 steps of 90 degrees, half a turn gives 4 steps of 45.
        // The loop includes both ends, so there is one key more than steps.
        const int steps = std::max(4, static_cast<int>(std::ceil(std::fabs(turns) * 4)));
        for (int i = 0; i <= steps; ++i) {
            Vector3 v(0.0f);
            // The product is already a float when it is divided by `steps`, so no fraction is lost
            // to integer division. With turns = 2 and steps = 8, i = 3 gives 270 degrees.
            v[axis] = 360.0f * turns * i / steps;
            keys.push_back({static_cast<float>(i) / steps, v});
        }
        Turn(bone, keys, "linear");
    }
    // Takes a fraction of the clip like the keys do, and stores seconds: 0.72 in a clip of 2
    // seconds becomes 1.44.
    void Event(float t, const std::string& function) {
        clip_["events"].push_back({{"time", Round(t * length_)}, {"function", function}});
    }
    // Spinning parts (rotors) turn in every clip.
    void AlwaysSpinning(float turnsPerSecond) {
        // Multiplying by the length makes the speed independent of the clip: 1.5 turns per second
        // over 2 seconds is 3 turns, or 12 steps up to 1080 degrees. Tail rotors turn about x
        // instead of y and half as fast again.
        for (const auto& bone : Role("rotor")) Spin(bone, 1, turnsPerSecond * length_);
        for (const auto& bone : Role("tailRotor")) Spin(bone, 0, turnsPerSecond * 1.5f * length_);
    }
    Json Finish() { return clip_; }
    float length() const { return length_; }

private:
    // Keeps three decimals, which is enough for milliseconds and keeps the written numbers short.
    static float Round(float v) { return std::round(v * 1000.0f) / 1000.0f; }
    // Shared end of Turn, Move and Scale: adds `base` to each key and scales its time to seconds.
    // Each call appends a new track, and nothing merges two tracks for the same bone and property,
    // so a recipe should put all keys of such a pair into one call.
    void Add(const std::string& bone, const char* property, const std::vector<Key>& keys, Vector3 base,
             const char* interpolation) {
        Json track = {{"path", d_.BonePath(bone)}, {"property", property}, {"interpolation", interpolation},
                      {"keys", Json::array()}};
        for (const Key& k : keys) {
            Vector3 v = base + k.v;
            track["keys"].push_back({{"time", Round(k.t * length_)}, {"value", {Round(v.x), Round(v.y), Round(v.z)}}});
        }
        clip_["tracks"].push_back(std::move(track));
    }
    const RobotDef& d_;
    float length_;
    Json clip_;
};

// X, Y and Z build a value on a single axis, and sums combine them: X(-30) + Y(6) is (-30, 6, 0).
Vector3 X(float a) { return {a, 0, 0}; }
Vector3 Y(float a) { return {0, a, 0}; }
Vector3 Z(float a) { return {0, 0, a}; }
// The rest pose in Turn and Move keys, where values are offsets.
const Vector3 O(0.0f);

// The keyed parts end on the value they start with, so the clip can repeat without a jump. The
// tail swings from side to side and thus starts at -7 degrees, not at rest.
void Idle(ClipBuilder& c) {
    c.Move(c.One("body"), {{0, O}, {0.5f, Y(0.05f)}, {1, O}});
    for (const auto& t : c.Role("tail")) c.Turn(t, {{0, Y(-7)}, {0.5f, Y(7)}, {1, Y(-7)}});
    c.Turn(c.One("head"), {{0, X(0)}, {0.5f, X(-4)}, {1, X(0)}});
    auto arms = c.Role("arms");
    for (size_t i = 0; i < arms.size(); ++i) c.Turn(arms[i], {{0, O}, {0.5f, X(-8)}, {1, O}});
    auto wings = c.Role("wings");
    for (size_t i = 0; i < wings.size(); ++i) {
        // The sign flips with the index so that wings mirror each other about z. This relies on
        // the definition listing the two sides alternately; the other wing recipes do the same.
        float s = i % 2 == 0 ? 1.0f : -1.0f;
        c.Turn(wings[i], {{0, O}, {0.5f, Z(8 * s)}, {1, O}});
    }
    for (const auto& p : c.Role("sway")) c.Turn(p, {{0, Z(-2)}, {0.5f, Z(2)}, {1, Z(-2)}});
    c.AlwaysSpinning(1.5f);
}

void Walk(ClipBuilder& c) {
    auto legs = c.Role("legs");
    for (size_t i = 0; i < legs.size(); ++i) {
        // Legs 0 and 3 together, 1 and 2 together (pairs of two legs simply alternate).
        bool first = (i == 0 || i == 3);
        float s = first ? 1.0f : -1.0f;
        // Half the clip is one step. Leg 0 goes 28, -28, 28 while leg 1 goes -28, 28, -28.
        c.Turn(legs[i], {{0, X(28 * s)}, {0.5f, X(-28 * s)}, {1, X(28 * s)}});
    }
    if (!legs.empty()) {
        // The body rises once per step, so twice per clip, and is back at rest height at 0 and
        // 0.5, when the legs are at the ends of their swing. The two sound events sit at those
        // same times. There is none at 1, since a repeated clip would then fire it together with
        // the one at 0.
        c.Move(c.One("body"), {{0, O}, {0.25f, Y(0.08f)}, {0.5f, O}, {0.75f, Y(0.08f)}, {1, O}});
        c.Event(0.0f, "MovementSfxEvent");
        c.Event(0.5f, "MovementSfxEvent");
    } else {
        // Robots without legs get a smaller bob and no step events.
        c.Move(c.One("body"), {{0, O}, {0.25f, Y(0.03f)}, {0.5f, O}, {0.75f, Y(0.03f)}, {1, O}});
    }
    // A whole number of turns leaves the wheel at the end in the pose it started from.
    for (const auto& w : c.Role("wheels")) c.Spin(w, 0, 2);
    for (const auto& t : c.Role("tail")) c.Turn(t, {{0, Y(-12)}, {0.5f, Y(12)}, {1, Y(-12)}});
    auto arms = c.Role("arms");
    for (size_t i = 0; i < arms.size(); ++i) {
        // The sign is the reverse of the legs' sign, so arm 0 is at -20 when leg 0 is at 28 and
        // the arms swing against the legs.
        float s = i % 2 == 0 ? -1.0f : 1.0f;
        c.Turn(arms[i], {{0, X(20 * s)}, {0.5f, X(-20 * s)}, {1, X(20 * s)}});
    }
    auto wings = c.Role("wings");
    for (size_t i = 0; i < wings.size(); ++i) {
        float s = i % 2 == 0 ? 1.0f : -1.0f;
        c.Turn(wings[i], {{0, Z(5 * s)}, {0.5f, Z(-10 * s)}, {1, Z(5 * s)}});
    }
    c.AlwaysSpinning(2.5f);
}

void Look(ClipBuilder& c) {
    // Right around 0.15..0.35 and left around 0.47..0.8, as the eyes look.
    std::string target = c.Has("head") ? c.One("head") : c.One("body");
    // Turning the body carries more of the robot with it than turning the head, so the fallback
    // uses a smaller angle.
    float a = c.Has("head") ? 40.0f : 18.0f;
    c.Turn(target, {{0, O}, {0.15f, Y(a)}, {0.35f, Y(a)}, {0.45f, O}, {0.55f, Y(-a)}, {0.8f, Y(-a)}, {1, O}});
    c.Move(c.One("body"), {{0, O}, {0.25f, Y(0.05f)}, {0.5f, O}, {0.7f, Y(0.05f)}, {1, O}});
    for (const auto& t : c.Role("tail")) c.Turn(t, {{0, O}, {0.25f, Y(-15)}, {0.65f, Y(15)}, {1, O}});
    c.AlwaysSpinning(1.5f);
}

void Roar(ClipBuilder& c) {
    // The head stays near -30 on x while small y offsets of 6 degrees shake it from side to side.
    // The shake lies inside 0.2..0.8, the span in which the jaw is held open.
    c.Turn(c.One("head"), {{0, O}, {0.2f, X(-32)}, {0.35f, X(-30) + Y(6)}, {0.5f, X(-32) + Y(-6)},
                           {0.65f, X(-30) + Y(6)}, {0.8f, X(-28)}, {1, O}});
    c.Turn(c.One("jaw"), {{0, O}, {0.2f, X(38)}, {0.8f, X(38)}, {1, O}});
    c.Turn(c.One("body"), {{0, O}, {0.2f, X(-10)}, {0.8f, X(-8)}, {1, O}});
    auto arms = c.Role("arms");
    for (const auto& a : arms) c.Turn(a, {{0, O}, {0.2f, X(-60)}, {0.8f, X(-55)}, {1, O}});
    for (const auto& t : c.Role("tail")) c.Turn(t, {{0, O}, {0.2f, X(-15)}, {0.8f, X(-15)}, {1, O}});
    auto wings = c.Role("wings");
    for (size_t i = 0; i < wings.size(); ++i) {
        float s = i % 2 == 0 ? 1.0f : -1.0f;
        c.Turn(wings[i], {{0, O}, {0.2f, Z(35 * s)}, {0.8f, Z(35 * s)}, {1, O}});
    }
    c.AlwaysSpinning(1.5f);
}

void Peck(ClipBuilder& c) {
    std::string head = c.Has("head") ? c.One("head") : c.One("body");
    // A short move the other way comes first, then the thrust to 0.3, held from 0.4 to 0.6, and a
    // slight rebound past rest before the end.
    c.Move(head, {{0, O}, {0.25f, Z(-0.15f)}, {0.4f, Z(0.3f)}, {0.6f, Z(0.3f)}, {0.75f, Z(-0.05f)}, {1, O}});
    c.Turn(head, {{0, O}, {0.25f, X(-12)}, {0.4f, X(12)}, {0.6f, X(12)}, {1, O}});
    c.Turn(c.One("body"), {{0, O}, {0.4f, X(8)}, {0.6f, X(8)}, {1, O}});
    c.AlwaysSpinning(1.5f);
}

void Shoot(ClipBuilder& c) {
    // Robots without a cannon aim with the head. With neither, the name is empty and just the
    // body's recoil remains.
    std::string aim = c.Has("cannon") ? c.One("cannon") : c.One("head");
    c.Turn(aim, {{0, O}, {0.15f, X(-12)}, {0.3f, X(-8)}, {0.5f, X(-12) + Y(8)}, {0.7f, X(-12) + Y(-8)}, {0.85f, X(-10)},
                 {1, O}});
    c.Move(c.One("body"), {{0, O}, {0.15f, Z(-0.12f)}, {0.85f, Z(-0.08f)}, {1, O}});
    c.Turn(c.One("body"), {{0, O}, {0.15f, X(-6)}, {0.85f, X(-4)}, {1, O}});
    c.AlwaysSpinning(1.5f);
}

void Stomp(ClipBuilder& c) {
    std::string rig = c.One("rig");
    // The rig peaks at 0.35 and comes down at 0.5, with a small bounce after it. The squash of the
    // body at 0.52, the legs and the head are timed to that landing, so they have to move together
    // with it.
    c.Move(rig, {{0, O}, {0.35f, Y(0.7f)}, {0.5f, Y(-0.02f)}, {0.6f, Y(0.05f)}, {0.7f, O}, {1, O}});
    // Stretches to 1.08 in height while narrowing to 0.95 during the fall, then squashes to 0.86
    // while widening to 1.12, so the volume stays roughly the same.
    c.Scale(c.One("body"), {{0, Vector3(1)}, {0.45f, Vector3(0.95f, 1.08f, 0.95f)}, {0.52f, Vector3(1.12f, 0.86f, 1.12f)},
                            {0.7f, Vector3(1)}, {1, Vector3(1)}});
    for (const auto& l : c.Role("legs")) c.Turn(l, {{0, O}, {0.35f, X(-20)}, {0.5f, O}, {1, O}});
    for (const auto& a : c.Role("arms")) c.Turn(a, {{0, O}, {0.35f, X(-70)}, {0.55f, X(10)}, {1, O}});
    c.Turn(c.One("head"), {{0, O}, {0.35f, X(-15)}, {0.52f, X(15)}, {1, O}});
    c.AlwaysSpinning(2.0f);
}

void Jump(ClipBuilder& c) {
    std::string rig = c.One("rig");
    // Dips to gather force, peaks at 0.45, lands at 0.72 and gives way once more at 0.8. The
    // squash keys and the sound event below use the same times.
    c.Move(rig, {{0, O}, {0.15f, Y(-0.08f)}, {0.45f, Y(1.3f)}, {0.72f, O}, {0.8f, Y(-0.06f)}, {0.9f, O}, {1, O}});
    c.Turn(rig, {{0, O}, {0.15f, X(6)}, {0.45f, X(-10)}, {0.72f, X(4)}, {0.9f, O}, {1, O}});
    c.Scale(c.One("body"), {{0, Vector3(1)}, {0.15f, Vector3(1.1f, 0.9f, 1.1f)}, {0.3f, Vector3(0.95f, 1.08f, 0.95f)},
                            {0.72f, Vector3(1)}, {0.8f, Vector3(1.1f, 0.9f, 1.1f)}, {0.92f, Vector3(1)}, {1, Vector3(1)}});
    for (const auto& w : c.Role("wheels")) c.Spin(w, 0, 2);
    c.Event(0.72f, "MovementSfxEvent");
    c.AlwaysSpinning(2.5f);
}

void TailSwing(ClipBuilder& c) {
    std::string rig = c.One("rig");
    // Winds up to -25, then sweeps through 385 degrees to 360. It stays at 360 to the end, which
    // is the same facing as rest.
    c.Turn(rig, {{0, O}, {0.2f, Y(-25)}, {0.6f, Y(360)}, {1, Y(360)}});
    auto tail = c.Role("tail");
    for (size_t i = 0; i < tail.size(); ++i)
        c.Turn(tail[i], {{0, O}, {0.2f, Y(30) + X(-10)}, {0.45f, Y(-35) + X(-15)}, {0.7f, Y(20)}, {1, O}});
    c.Move(c.One("body"), {{0, O}, {0.4f, Y(0.15f)}, {0.7f, O}, {1, O}});
    c.AlwaysSpinning(2.0f);
}

void HeadButt(ClipBuilder& c) {
    std::string rig = c.One("rig");
    c.Turn(c.One("body"), {{0, O}, {0.3f, X(-15)}, {0.45f, X(25)}, {0.65f, X(20)}, {1, O}});
    // The lunge moves the rig, while the pitch is on the body and head. All three reach their peak
    // at 0.45, which makes the hit read as one movement.
    c.Move(rig, {{0, O}, {0.3f, Z(-0.2f)}, {0.45f, Z(0.6f)}, {0.65f, Z(0.5f)}, {1, O}});
    c.Turn(c.One("head"), {{0, O}, {0.3f, X(-10)}, {0.45f, X(20)}, {0.7f, X(15)}, {1, O}});
    for (const auto& w : c.Role("wings")) c.Turn(w, {{0, O}, {0.3f, X(-20)}, {0.5f, X(20)}, {1, O}});
    c.AlwaysSpinning(2.0f);
}

void Sing(ClipBuilder& c) {
    std::string body = c.One("body");
    c.Turn(body, {{0, O}, {0.25f, Z(8)}, {0.5f, Z(-8)}, {0.75f, Z(8)}, {1, O}});
    // Four hops per clip. The jaw opens at the top of each hop (0.125, 0.375, 0.625, 0.875) and
    // the head tilts against the body's sway.
    c.Move(body, {{0, O}, {0.125f, Y(0.1f)}, {0.25f, O}, {0.375f, Y(0.1f)}, {0.5f, O}, {0.625f, Y(0.1f)}, {0.75f, O},
                  {0.875f, Y(0.1f)}, {1, O}});
    c.Turn(c.One("head"), {{0, O}, {0.25f, Z(-14) + X(-8)}, {0.5f, Z(14) + X(-8)}, {0.75f, Z(-14) + X(-8)}, {1, O}});
    c.Turn(c.One("jaw"), {{0, O}, {0.125f, X(18)}, {0.25f, X(4)}, {0.375f, X(18)}, {0.5f, X(4)}, {0.625f, X(18)},
                          {0.75f, X(4)}, {0.875f, X(18)}, {1, O}});
    auto wings = c.Role("wings");
    for (size_t i = 0; i < wings.size(); ++i) {
        float s = i % 2 == 0 ? 1.0f : -1.0f;
        c.Turn(wings[i], {{0, O}, {0.25f, Z(25 * s)}, {0.5f, Z(-5 * s)}, {0.75f, Z(25 * s)}, {1, O}});
    }
    for (const auto& a : c.Role("arms")) c.Turn(a, {{0, O}, {0.25f, X(-50)}, {0.5f, X(-20)}, {0.75f, X(-50)}, {1, O}});
    c.AlwaysSpinning(1.5f);
}

void Crash(ClipBuilder& c) {
    std::string rig = c.One("rig");
    // Rises to 0.9, then plunges along z, with the lowest point of the fall at 0.55. The pitch
    // swings from -20 to 30 and the wings flip sign over the same span.
    c.Move(rig, {{0, O}, {0.3f, Y(0.9f) + Z(-0.3f)}, {0.55f, Y(0.05f) + Z(0.9f)}, {0.7f, Z(0.8f)}, {1, O}});
    c.Turn(rig, {{0, O}, {0.3f, X(-20)}, {0.55f, X(30)}, {0.7f, X(10)}, {1, O}});
    auto wings = c.Role("wings");
    for (size_t i = 0; i < wings.size(); ++i) {
        float s = i % 2 == 0 ? 1.0f : -1.0f;
        c.Turn(wings[i], {{0, O}, {0.3f, Z(40 * s)}, {0.55f, Z(-30 * s)}, {0.8f, O}, {1, O}});
    }
    c.AlwaysSpinning(3.0f);
}

void Kick(ClipBuilder& c) {
    auto legs = c.Role("legs");
    // Uses the second leg when there is one. The size check guards the index, and One covers a
    // single leg or none.
    std::string leg = legs.size() > 1 ? legs[1] : c.One("legs");
    c.Turn(leg, {{0, O}, {0.25f, X(30)}, {0.45f, X(-75)}, {0.65f, X(-60)}, {1, O}});
    c.Turn(c.One("body"), {{0, O}, {0.25f, X(5)}, {0.45f, X(-12)}, {0.65f, X(-10)}, {1, O}});
    for (const auto& t : c.Role("tail")) c.Turn(t, {{0, O}, {0.45f, X(-20) + Y(15)}, {1, O}});
    for (const auto& a : c.Role("arms")) c.Turn(a, {{0, O}, {0.45f, X(-45)}, {1, O}});
    c.AlwaysSpinning(1.5f);
}

void Throw(ClipBuilder& c) {
    auto arms = c.Role("arms");
    // Picks the second arm in the same way as Kick picks its leg. The arm then goes from 60 to
    // -110 between 0.3 and 0.45, a swing of 170 degrees.
    std::string arm = arms.size() > 1 ? arms[1] : c.One("arms");
    c.Turn(arm, {{0, O}, {0.3f, X(60)}, {0.45f, X(-110)}, {0.7f, X(-90)}, {1, O}});
    c.Turn(c.One("body"), {{0, O}, {0.3f, Y(-15)}, {0.45f, Y(15) + X(8)}, {0.7f, Y(10)}, {1, O}});
    c.Turn(c.One("head"), {{0, O}, {0.3f, X(-10)}, {0.45f, X(10)}, {1, O}});
    c.AlwaysSpinning(1.5f);
}

void Charm(ClipBuilder& c) {
    c.Turn(c.One("head"), {{0, O}, {0.18f, Z(16)}, {0.4f, Z(16)}, {0.55f, Z(-12) + X(6)}, {0.85f, Z(-12) + X(6)}, {1, O}});
    c.Turn(c.One("body"), {{0, O}, {0.25f, Z(-6)}, {0.6f, Z(6)}, {1, O}});
    c.Move(c.One("rig"), {{0, O}, {0.1f, Y(0.25f)}, {0.2f, O}, {1, O}});
    for (const auto& a : c.Role("arms")) c.Turn(a, {{0, O}, {0.2f, X(-70)}, {0.8f, X(-70)}, {1, O}});
    for (const auto& t : c.Role("tail")) c.Turn(t, {{0, O}, {0.3f, Y(20)}, {0.6f, Y(-20)}, {0.9f, Y(20)}, {1, O}});
    c.AlwaysSpinning(1.5f);
}

void Check(ClipBuilder& c) {
    std::string body = c.One("body");
    c.Turn(body, {{0, O}, {0.2f, X(10) + Y(12)}, {0.45f, X(10) + Y(12)}, {0.6f, X(10) + Y(-12)}, {0.85f, X(10) + Y(-12)},
                  {1, O}});
    c.Move(body, {{0, O}, {0.2f, Y(-0.06f)}, {0.85f, Y(-0.06f)}, {1, O}});
    if (c.Has("head")) c.Turn(c.One("head"), {{0, O}, {0.3f, Z(15)}, {0.7f, Z(-15)}, {1, O}});
    // Lights pulse twice, to 1.4 times their size, and return to 1 in between.
    for (const auto& l : c.Role("lights")) c.Scale(l, {{0, Vector3(1)}, {0.25f, Vector3(1.4f)}, {0.5f, Vector3(1)},
                                                       {0.75f, Vector3(1.4f)}, {1, Vector3(1)}});
    c.AlwaysSpinning(1.5f);
}

// The rig is only pitched here, not moved along z, so the clip itself holds no forward travel. The
// speed shows in the wheels: 6 turns make 24 steps of 90 degrees.
void Tackle(ClipBuilder& c) {
    std::string rig = c.One("rig");
    c.Turn(rig, {{0, O}, {0.1f, X(-8)}, {0.2f, X(6)}, {0.8f, X(6)}, {1, O}});
    c.Move(c.One("body"), {{0, O}, {0.1f, Y(0.1f)}, {0.3f, O}, {0.4f, Y(0.06f)}, {0.5f, O}, {0.6f, Y(0.06f)}, {0.7f, O},
                           {1, O}});
    for (const auto& w : c.Role("wheels")) c.Spin(w, 0, 6);
    c.AlwaysSpinning(2.5f);
}

void Run(ClipBuilder& c) {
    auto legs = c.Role("legs");
    for (size_t i = 0; i < legs.size(); ++i) {
        bool first = (i == 0 || i == 3);
        float s = first ? 1.0f : -1.0f;
        std::vector<Key> keys;
        // Nine keys alternate between 35 and -35, which makes four full strides. The last index is
        // even like the first, so the leg ends where it began.
        for (int k = 0; k <= 8; ++k) keys.push_back({k / 8.0f, X((k % 2 == 0 ? 35.0f : -35.0f) * s)});
        c.Turn(legs[i], keys, "smooth");
    }
    std::vector<Key> bob;
    // Eight rises per clip, one for each swing of the legs. The peaks fall at odd sixteenths,
    // halfway between the leg keys, so the body is low when the legs are spread furthest.
    for (int k = 0; k <= 16; ++k) bob.push_back({k / 16.0f, Y(k % 2 == 0 ? 0.0f : 0.09f)});
    c.Move(c.One("body"), bob);
    c.Turn(c.One("body"), {{0, O}, {0.1f, X(10)}, {0.9f, X(10)}, {1, O}});
    c.Turn(c.One("head"), {{0, O}, {0.1f, X(15)}, {0.9f, X(15)}, {1, O}});
    for (const auto& t : c.Role("tail")) c.Turn(t, {{0, O}, {0.1f, X(-15)}, {0.5f, X(-15) + Y(20)}, {0.9f, X(-15)}, {1, O}});
    for (const auto& w : c.Role("wheels")) c.Spin(w, 0, 6);
    c.AlwaysSpinning(2.5f);
}

// Spins the rotors itself at 4 turns per second and the tail rotors at 6. It does not call
// AlwaysSpinning, which would add a second rotation track to the same bones. AirShow follows the
// same rule.
void Propeller(ClipBuilder& c) {
    for (const auto& r : c.Role("rotor")) c.Spin(r, 1, 4.0f * c.length());
    for (const auto& r : c.Role("tailRotor")) c.Spin(r, 0, 6.0f * c.length());
    c.Turn(c.One("rig"), {{0, O}, {0.2f, X(14)}, {0.8f, X(14)}, {1, O}});
    c.Move(c.One("body"), {{0, O}, {0.5f, Y(0.15f)}, {1, O}});
}

void AirShow(ClipBuilder& c) {
    std::string rig = c.One("rig");
    c.Move(rig, {{0, O}, {0.3f, Y(0.8f)}, {0.7f, Y(0.8f)}, {1, O}});
    // The roll begins at 0.3, once the rig has reached its height, and is complete at 0.7, before
    // it sinks again. 360 degrees is the same pose as rest.
    c.Turn(rig, {{0, O}, {0.3f, O}, {0.7f, Z(360)}, {1, Z(360)}});
    for (const auto& r : c.Role("rotor")) c.Spin(r, 1, 3.0f * c.length());
    for (const auto& r : c.Role("tailRotor")) c.Spin(r, 0, 4.5f * c.length());
}

void Hook(ClipBuilder& c) {
    std::string hook = c.One("hook");
    // Offsets are from the hook's rest position: it drops by 1.4, jerks slightly around 0.45 as if
    // catching something, and is nearly back up at 0.8. The z swing runs while it is down.
    c.Move(hook, {{0, O}, {0.3f, Y(-1.4f)}, {0.45f, Y(-1.3f)}, {0.55f, Y(-1.4f)}, {0.8f, Y(-0.1f)}, {1, O}});
    c.Turn(hook, {{0, O}, {0.4f, Z(12)}, {0.55f, Z(-12)}, {0.8f, O}, {1, O}});
    c.Turn(c.One("rig"), {{0, O}, {0.3f, X(-6)}, {0.8f, X(-6)}, {1, O}});
    c.AlwaysSpinning(2.0f);
}

void Spray(ClipBuilder& c) {
    std::string cannon = c.Has("cannon") ? c.One("cannon") : c.One("head");
    // Keeps the x tilt at -15 throughout the sweep from 25 to -25 on y, so the aim moves sideways
    // at one height.
    c.Turn(cannon, {{0, O}, {0.15f, X(-15)}, {0.35f, X(-15) + Y(25)}, {0.65f, X(-15) + Y(-25)}, {0.85f, X(-15)}, {1, O}});
    c.Move(c.One("body"), {{0, O}, {0.15f, Z(-0.08f)}, {0.85f, Z(-0.08f)}, {1, O}});
    c.AlwaysSpinning(1.5f);
}

void FrontAttack(ClipBuilder& c) {
    std::string rig = c.One("rig");
    // Two lunges, to 0.5 at 0.35 and to 0.6 at 0.65, with a partial retreat between them. The
    // head's x peaks are at the same two times.
    c.Move(rig, {{0, O}, {0.2f, Z(-0.2f)}, {0.35f, Z(0.5f)}, {0.5f, Z(0.1f)}, {0.65f, Z(0.6f)}, {0.8f, Z(0.3f)}, {1, O}});
    c.Turn(c.One("head"), {{0, O}, {0.2f, X(-15)}, {0.35f, X(20)}, {0.5f, X(-5)}, {0.65f, X(20)}, {1, O}});
    c.Turn(c.One("body"), {{0, O}, {0.35f, X(6)}, {0.65f, X(6)}, {1, O}});
    c.AlwaysSpinning(1.5f);
}

void Clear(ClipBuilder& c) {
    std::string rig = c.One("rig");
    c.Move(rig, {{0, O}, {0.12f, Y(-0.06f)}, {0.35f, Y(1.1f)}, {0.55f, O}, {0.62f, Y(-0.04f)}, {0.72f, O}, {1, O}});
    // One full turn during the leap, finished at 0.55 when the rig lands. The head, tail and
    // second wing beat carry on after the landing.
    c.Turn(rig, {{0, O}, {0.15f, O}, {0.55f, Y(360)}, {1, Y(360)}});
    for (const auto& a : c.Role("arms")) c.Turn(a, {{0, O}, {0.3f, X(-120)}, {0.8f, X(-110)}, {1, O}});
    auto wings = c.Role("wings");
    for (size_t i = 0; i < wings.size(); ++i) {
        float s = i % 2 == 0 ? 1.0f : -1.0f;
        c.Turn(wings[i], {{0, O}, {0.3f, Z(40 * s)}, {0.45f, Z(-10 * s)}, {0.6f, Z(40 * s)}, {0.8f, O}, {1, O}});
    }
    c.Turn(c.One("head"), {{0, O}, {0.35f, X(-20)}, {0.7f, Z(10)}, {0.85f, Z(-10)}, {1, O}});
    c.Turn(c.One("jaw"), {{0, O}, {0.35f, X(25)}, {0.8f, X(25)}, {1, O}});
    for (const auto& t : c.Role("tail")) c.Turn(t, {{0, O}, {0.6f, Y(20)}, {0.75f, Y(-20)}, {0.9f, Y(20)}, {1, O}});
    for (const auto& w : c.Role("wheels")) c.Spin(w, 0, 2);
    c.AlwaysSpinning(2.5f);
}

// Unlike the other recipes, this one does not return to rest: it ends raised by 0.4 and shrunk to
// 0.15. Spawn starts from exactly that height and scale, and both 720 and its -360 face forward,
// so the end values here and the start values there must be changed together.
void Change(ClipBuilder& c) {
    std::string rig = c.One("rig");
    c.Turn(rig, {{0, O}, {0.5f, Y(200)}, {1, Y(720)}}, "smooth");
    c.Move(rig, {{0, O}, {0.4f, Y(0.6f)}, {1, Y(0.4f)}});
    c.Scale(rig, {{0, Vector3(1)}, {0.2f, Vector3(1.1f)}, {1, Vector3(0.15f)}});
    c.AlwaysSpinning(3.0f);
}

void Spawn(ClipBuilder& c) {
    std::string rig = c.One("rig");
    c.Turn(rig, {{0, Y(-360)}, {0.7f, O}, {1, O}});
    // Overshoots to 1.15 and dips to 0.95 before settling at full size. The final keys of all rig
    // tracks are the rest pose.
    c.Scale(rig, {{0, Vector3(0.15f)}, {0.55f, Vector3(1.15f)}, {0.75f, Vector3(0.95f)}, {1, Vector3(1)}});
    c.Move(rig, {{0, Y(0.4f)}, {0.55f, O}, {1, O}});
    c.AlwaysSpinning(3.0f);
}

// Maps the motion names to their recipes. The map is built once, on the first call, and returned
// by reference. MotionClip compares iterators from separate calls, which is valid only because
// each call gives the same map. A new motion has to be entered here to be found.
const std::map<std::string, std::function<void(ClipBuilder&)>>& Recipes() {
    static const std::map<std::string, std::function<void(ClipBuilder&)>> recipes = {
        {"idle", Idle},       {"walk", Walk},         {"look", Look},         {"roar", Roar},
        {"peck", Peck},       {"shoot", Shoot},       {"stomp", Stomp},       {"jump", Jump},
        {"tailSwing", TailSwing}, {"headButt", HeadButt}, {"sing", Sing},     {"crash", Crash},
        {"kick", Kick},       {"throw", Throw},       {"charm", Charm},       {"check", Check},
        {"tackle", Tackle},   {"run", Run},           {"propeller", Propeller}, {"airShow", AirShow},
        {"hook", Hook},       {"spray", Spray},       {"frontAttack", FrontAttack}, {"clear", Clear},
        {"change", Change},   {"spawn", Spawn},
    };
    return recipes;
}

}  // namespace

// Looks in the same map as MotionClip, so it is true exactly for the names that get a clip. The
// match is exact, including upper and lower case.
bool IsKnownMotion(const std::string& motion) { return Recipes().count(motion) != 0; }

// Builds the clip for a motion, with `length` in seconds stretching all its key times. An unknown
// motion gives a default Json. A known one gives a clip even if the robot lacks some of the bones,
// just with fewer tracks.
engine::Json MotionClip(const RobotDef& d, const std::string& clipName, const std::string& motion, float length) {
    auto it = Recipes().find(motion);
    if (it == Recipes().end()) return engine::Json();
    ClipBuilder builder(d, clipName, length);
    it->second(builder);
    return builder.Finish();
}

}  // namespace robots
