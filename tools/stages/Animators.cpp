// Animator controllers of the patient and the plant, in the document form of content/animators/.
#include "Animators.h"

namespace stages {

namespace {

Json Key(float time, Vector3 value) { return {{"time", time}, {"value", V3(value)}}; }

Json Track(const std::string& path, const std::string& property, std::vector<Json> keys) {
    return {{"path", path}, {"property", property}, {"interpolation", "smooth"}, {"keys", keys}};
}

// Builds two looping states and a single transition, taken when the bool turns true. There is no
// transition back, so the animator stays in `to` once it gets there. State names double as clip
// names, so `clips` must hold clips called exactly `from` and `to`.
Json Controller(const std::string& parameter, const std::string& from, const std::string& to, Json clips) {
    return {{"parameters", {{{"name", parameter}, {"type", "bool"}, {"default", false}}}},
            {"defaultState", from},
            {"states", {{{"name", from}, {"clip", from}, {"loop", true}}, {{"name", to}, {"clip", to}, {"loop", true}}}},
            {"transitions",
             {{{"from", from}, {"to", to}, {"conditions", {{{"parameter", parameter}, {"mode", "if"}}}}, {"duration", 0.2}}}},
            {"anyStateTransitions", Json::array()},
            {"clips", clips}};
}

}  // namespace

// Both clips key the same six tracks, even where a value stays constant. That way what one state
// sets, the other sets too: the bandage scale goes from 1 to 0, and the hop height has a rest
// value of 0. In each track the first and last keys are equal and the last one sits at the clip's
// length, so the loops have no jump.
Json PatientAnimator() {
    // Sick: a slow sway with the head down, the ears drooping backwards and the bandage on.
    Json sick = {{"name", "Sick"},
                 {"length", 2.0},
                 {"tracks",
                  {Track("Figure", "localRotation", {Key(0, {0, 0, 0}), Key(0.5f, {0, 0, 5}), Key(1.5f, {0, 0, -5}), Key(2, {0, 0, 0})}),
                   Track("Figure", "localPosition", {Key(0, {0, 0, 0}), Key(2, {0, 0, 0})}),
                   Track("Figure/Head", "localRotation", {Key(0, {16, 0, 0}), Key(1, {20, 0, 0}), Key(2, {16, 0, 0})}),
                   Track("Figure/Head/EarL", "localRotation", {Key(0, {-55, 0, 15}), Key(2, {-55, 0, 15})}),
                   Track("Figure/Head/EarR", "localRotation", {Key(0, {-55, 0, -15}), Key(2, {-55, 0, -15})}),
                   Track("Figure/Head/Bandage", "localScale", {Key(0, {1, 1, 1}), Key(2, {1, 1, 1})})}}};
    // Healed: hops for joy, looking up, ears high, the bandage gone.
    Json healed = {{"name", "Healed"},
                   {"length", 0.8},
                   {"tracks",
                    {Track("Figure", "localRotation", {Key(0, {0, 0, 0}), Key(0.4f, {0, 0, 0}), Key(0.8f, {0, 0, 0})}),
                     Track("Figure", "localPosition", {Key(0, {0, 0, 0}), Key(0.4f, {0, 0.55f, 0}), Key(0.8f, {0, 0, 0})}),
                     Track("Figure/Head", "localRotation", {Key(0, {-10, 0, 0}), Key(0.4f, {-16, 0, 0}), Key(0.8f, {-10, 0, 0})}),
                     Track("Figure/Head/EarL", "localRotation", {Key(0, {0, 0, 20}), Key(0.4f, {0, 0, 8}), Key(0.8f, {0, 0, 20})}),
                     Track("Figure/Head/EarR", "localRotation", {Key(0, {0, 0, -20}), Key(0.4f, {0, 0, -8}), Key(0.8f, {0, 0, -20})}),
                     Track("Figure/Head/Bandage", "localScale", {Key(0, {0, 0, 0}), Key(0.8f, {0, 0, 0})})}}};
    // The names given here must match the "name" fields of the clips above, since the states find
    // their clips by them.
    return Controller("isHeal", "Sick", "Healed", {sick, healed});
}

// Both clips drive only the crown, so the rest of the plant keeps its pose.
Json PlantAnimator() {
    Json still = {{"name", "Still"}, {"length", 1.0}, {"tracks", {Track("Crown", "localRotation", {Key(0, {0, 0, 0}), Key(1, {0, 0, 0})})}}};
    // The tilts about z and x peak in turn, a quarter of the loop apart (-7 in z, 3 in x, 7 in z,
    // -3 in x), so the crown circles round instead of swinging through upright. The last key
    // repeats the first to close the loop.
    Json wave = {{"name", "Wave"},
                 {"length", 2.0},
                 {"tracks",
                  {Track("Crown", "localRotation",
                         {Key(0, {0, 0, -7}), Key(0.5f, {3, 0, 0}), Key(1, {0, 0, 7}), Key(1.5f, {-3, 0, 0}), Key(2, {0, 0, -7})})}}};
    return Controller("isWave", "Still", "Wave", {still, wave});
}

}  // namespace stages
