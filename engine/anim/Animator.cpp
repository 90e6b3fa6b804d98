// Animator: state machine stepping, pose writing and animation events.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Document.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Plays an animator controller's states on a set of transforms, keeping time in whole microsecond
// ticks so that comparisons with exit points and events are exact. Update drives Evaluate, which
// advances the playbacks, collects the events they pass, starts transitions, writes the blended
// pose and finally fires the events. EnsureBound notices a changed controller and rebinds before
// it is used. The bindings and both pose buffers share the controller's channel order, and values_
// follows its parameter order, so these must be rebuilt together.
constexpr int64_t kTicksPerSecond = 1000000;
// Bounds the chain of instant transitions in one frame; states that lead to each other with no
// duration would otherwise loop forever.
constexpr int kMaxTransitionsPerFrame = 8;

// Rounds to the nearest tick, so a frame of 1/60 s becomes 16667 ticks.
int64_t Ticks(double seconds) {
    return std::llround(seconds * static_cast<double>(kTicksPerSecond));
}

// Integer division in C++ truncates towards zero, but the loop counting here needs rounding down:
// -50000 / 1000000 must give -1, not 0. Callers pass a negative dividend when playback is still
// before the first exit point or event.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

const std::vector<AnimatorControllerParameter>& NoParameters() {
    static const std::vector<AnimatorControllerParameter> none;
    return none;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// State info
// ---------------------------------------------------------------------------------------------
bool AnimatorStateInfo::IsName(std::string_view name) const {
    int h = AnimatorNameHash(name);
    return h == shortNameHash || h == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    return AnimatorNameHash(tag) == tagHash;
}

// ---------------------------------------------------------------------------------------------
// Settings and lifecycle
// ---------------------------------------------------------------------------------------------
void Animator::Fields(FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    MARVASK_FIELD(visitor, runtimeAnimatorController);
    MARVASK_FIELD(visitor, speed);
    MARVASK_FIELD(visitor, keepAnimatorStateOnDisable);
}

void Animator::Awake() {
    EnsureBound();
}

void Animator::OnEnable() {
    EnsureBound();
    // Coming back from a disable starts again at the default state with default parameters. The
    // first enable skips this, as wasDisabled_ is not yet set by OnDisable.
    if (wasDisabled_ && !keepAnimatorStateOnDisable) ResetStateMachine();
    wasDisabled_ = false;
}

void Animator::OnDisable() {
    wasDisabled_ = true;
}

void Animator::Update() {
    Evaluate(Time::deltaTime());
}

// ---------------------------------------------------------------------------------------------
// Binding
// ---------------------------------------------------------------------------------------------
void Animator::EnsureBound() {
    if (runtimeAnimatorController == bound_) return;
    // Must come before Bind, which replaces bound_ and records the current transforms as defaults.
    // Without it, a half-played pose of the old controller would become the new one's rest pose.
    RestoreBoundPose();
    Bind();
}

void Animator::Bind() {
    bound_ = runtimeAnimatorController;
    bindings_.clear();
    if (bound_) {
        Transform* root = transform();
        for (const AnimatorChannel& channel : bound_->channels()) {
            Binding b;
            Transform* target = channel.path.empty() ? root : (root ? root->Find(channel.path) : nullptr);
            b.target = target;
            if (target) {
                b.defaultRotation = target->localRotation();
                // A rotation channel stores the scale here, which is harmless because Apply reads
                // just the rotation for it.
                b.defaultVector = channel.property == AnimatedProperty::LocalPosition
                                      ? target->localPosition()
                                      : target->localScale();
            }
            // Added even when the path finds no node, so that index i still means channel i; Apply
            // skips the null target.
            bindings_.push_back(b);
        }
    }
    poseA_.assign(bindings_.size(), Value{});
    poseB_.assign(bindings_.size(), Value{});
    ResetStateMachine();
}

void Animator::Apply(Transform* target, AnimatedProperty property, const Value& value) {
    if (!target) return;
    switch (property) {
        case AnimatedProperty::LocalPosition:
            target->SetLocalPosition(value.vector);
            break;
        case AnimatedProperty::LocalRotation:
            target->SetLocalRotation(value.rotation);
            break;
        case AnimatedProperty::LocalScale:
            target->SetLocalScale(value.vector);
            break;
    }
}

void Animator::RestoreBoundPose() {
    if (!bound_) return;
    const auto& channels = bound_->channels();
    for (size_t i = 0; i < bindings_.size() && i < channels.size(); ++i)
        Apply(bindings_[i].target.get(), channels[i].property,
              {bindings_[i].defaultVector, bindings_[i].defaultRotation});
}

void Animator::ResetStateMachine() {
    values_.clear();
    if (bound_) {
        // Triggers start cleared, and bools take their default. The order matches the indices
        // returned by FindParameter.
        for (const auto& p : bound_->parameters())
            values_.push_back(p.type == AnimatorControllerParameterType::Bool && p.defaultBool ? 1 : 0);
    }
    current_ = Playback{};
    next_ = Playback{};
    inTransition_ = false;
    transitionElapsed_ = transitionDuration_ = 0;
    pendingEvents_.clear();
    if (bound_) current_.state = bound_->defaultState();
}

void Animator::Rebind() {
    // Unlike EnsureBound, this runs even if the controller is unchanged, so paths are looked up
    // again in the current hierarchy.
    RestoreBoundPose();
    Bind();
}

// ---------------------------------------------------------------------------------------------
// Parameters
// ---------------------------------------------------------------------------------------------
const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    return bound_ ? bound_->parameters() : NoParameters();
}

void Animator::SetBool(int id, bool value) {
    // Binding resets all parameters, so it has to happen before the write; a value set right after
    // assigning a controller would otherwise be wiped on the next update. Unknown ids are ignored.
    EnsureBound();
    if (!bound_) return;
    int i = bound_->FindParameter(id);
    if (i >= 0) values_[static_cast<size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(int id) const {
    if (!bound_) return false;
    int i = bound_->FindParameter(id);
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::SetTrigger(int id) {
    // A trigger is stored like a bool and stays set until a transition that has it as a condition
    // starts, or until it is reset.
    SetBool(id, true);
}
void Animator::ResetTrigger(int id) {
    SetBool(id, false);
}

// ---------------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------------
const AnimatorState* Animator::StateOf(const Playback& p) const {
    if (!bound_ || p.state < 0) return nullptr;
    return &bound_->states()[static_cast<size_t>(p.state)];
}

int64_t Animator::LengthTicks(const AnimatorState& state) const {
    const AnimationClip* clip = bound_->ClipOf(state);
    // An empty state (or a clip without length) counts as one second.
    if (!clip || clip->length <= 0) return kTicksPerSecond;
    // At least one tick, because callers divide by the length and take remainders with it.
    return std::max<int64_t>(1, Ticks(clip->length));
}

float Animator::NormalizedTime(const Playback& p) const {
    const AnimatorState* s = StateOf(p);
    if (!s) return 0;
    // Ticks are not wrapped at the loop end, so the whole part counts finished loops: 2.5 s into a
    // looping 1 s state gives 2.5.
    return static_cast<float>(static_cast<double>(p.ticks) / static_cast<double>(LengthTicks(*s)));
}

AnimatorStateInfo Animator::InfoOf(const Playback& p) const {
    AnimatorStateInfo info;
    const AnimatorState* s = StateOf(p);
    if (!s) return info;
    info.shortNameHash = s->nameHash;
    info.fullPathHash = s->fullPathHash;
    info.tagHash = AnimatorNameHash(s->tag);
    info.normalizedTime = NormalizedTime(p);
    info.length = static_cast<float>(static_cast<double>(LengthTicks(*s)) / kTicksPerSecond);
    info.speed = s->speed;
    info.loop = s->loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    // Binds first, so a query made right after assigning a controller already describes its
    // default state.
    const_cast<Animator*>(this)->EnsureBound();
    return layer == 0 ? InfoOf(current_) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    return layer == 0 && inTransition_ ? InfoOf(next_) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return layer == 0 && inTransition_;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    const_cast<Animator*>(this)->EnsureBound();
    std::vector<AnimatorClipInfo> out;
    const AnimatorState* s = layer == 0 ? StateOf(current_) : nullptr;
    if (!s || !bound_->ClipOf(*s)) return out;
    float weight = 1.0f;
    // The outgoing clip's share, falling from 1 to 0: 0.1 s into a 0.4 s transition it is 0.75.
    // The incoming clip is not listed.
    if (inTransition_ && transitionDuration_ > 0)
        weight = 1.0f - static_cast<float>(static_cast<double>(transitionElapsed_) / transitionDuration_);
    out.push_back({bound_->ClipOf(*s), weight});
    return out;
}

std::vector<const AnimationClip*> Animator::animationClips() const {
    std::vector<const AnimationClip*> out;
    if (runtimeAnimatorController)
        for (const auto& clip : runtimeAnimatorController->animationClips()) out.push_back(&clip);
    return out;
}

Vector3 Animator::rootPosition() const {
    return transform()->position();
}
Quaternion Animator::rootRotation() const {
    return transform()->rotation();
}
void Animator::SetRootPosition(Vector3 position) {
    transform()->SetPosition(position);
}
void Animator::SetRootRotation(Quaternion rotation) {
    transform()->SetRotation(rotation);
}

// ---------------------------------------------------------------------------------------------
// Playing states directly
// ---------------------------------------------------------------------------------------------
void Animator::Play(std::string_view stateName, int /*layer*/, float normalizedTime) {
    EnsureBound();
    if (!bound_) return;
    int state = bound_->FindState(AnimatorNameHash(stateName));
    if (state < 0) {
        Debug::LogError("Animator on \"" + gameObject()->name + "\": no state named \"" +
                        std::string(stateName) + "\" in controller \"" + bound_->name() + "\"");
        return;
    }
    const AnimatorState& s = bound_->states()[static_cast<size_t>(state)];
    // The start is a fraction of the state's length, so 1.5 on a 2 s state starts at 3000000
    // ticks. Negative values start at 0.
    int64_t ticks = std::max<int64_t>(0, std::llround(static_cast<double>(normalizedTime) * LengthTicks(s)));
    // Drops a running transition; otherwise Evaluate would later replace the state entered here
    // with next_.
    inTransition_ = false;
    Enter(current_, state, ticks);
}

void Animator::CrossFade(std::string_view stateName, float seconds, int layer) {
    EnsureBound();
    if (!bound_) return;
    int state = bound_->FindState(AnimatorNameHash(stateName));
    // Play switches at once when there is no fade time, and logs the error for an unknown name.
    if (state < 0 || seconds <= 0) return Play(stateName, layer, 0);
    Enter(next_, state, 0);
    inTransition_ = true;
    transitionElapsed_ = 0;
    transitionDuration_ = Ticks(seconds);
}

// ---------------------------------------------------------------------------------------------
// Stepping
// ---------------------------------------------------------------------------------------------
void Animator::Enter(Playback& p, int state, int64_t ticks) {
    p.state = state;
    p.ticks = ticks;
    // Events are queued when they lie after eventTicks and up to ticks. One tick back lets an
    // event exactly at the entry point fire, while earlier ones are skipped.
    p.eventTicks = ticks - 1;
}

void Animator::Advance(Playback& p, int64_t animatorTicks) {
    const AnimatorState* s = StateOf(p);
    if (!s) return;
    // State time never runs backwards: a negative state speed holds it still. At speed 0.5, a step
    // of 20000 ticks adds 10000.
    p.ticks += std::max<int64_t>(0, std::llround(static_cast<double>(animatorTicks) * s->speed));
}

bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        bool value = values_[static_cast<size_t>(c.parameter)] != 0;
        // Mode If wants the value set, any other mode wants it clear. A transition without
        // conditions passes.
        if ((c.mode == AnimatorConditionMode::If) != value) return false;
    }
    return true;
}

// Returns the first transition that may start, or -1, trying any-state transitions before the
// state's own, so their order in the controller is their priority. The carry is the animator time
// left over since the exit point.
int Animator::ChooseTransition(int64_t previousTicks, int64_t* carry) const {
    *carry = 0;
    const auto& transitions = bound_->transitions();
    for (int index : bound_->anyStateTransitions()) {
        const AnimatorStateTransition& t = transitions[static_cast<size_t>(index)];
        // Without this, a condition that stays true would restart the same state again and again.
        if (t.to == current_.state && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t)) return index;
    }
    const AnimatorState& state = bound_->states()[static_cast<size_t>(current_.state)];
    const int64_t now = current_.ticks;
    for (int index : state.transitions) {
        const AnimatorStateTransition& t = transitions[static_cast<size_t>(index)];
        int64_t point = 0;
        if (t.hasExitTime) {
            const int64_t length = LengthTicks(state);
            const int64_t exit = std::llround(static_cast<double>(t.exitTime) * length);
            // With a length of 1000000 and an exit at 750000, a previous time of 700000 gives k =
            // 0 and the point 750000. From 900000 it gives k = 1 and 1750000, so a condition that
            // comes true too late waits for the next loop.
            if (state.loop && t.exitTime < 1.0f) {
                // Once per loop: the first exit point after the previous frame's time.
                int64_t k = std::max<int64_t>(0, FloorDiv(previousTicks - exit, length) + 1);
                point = k * length + exit;
            } else {
                // A single point on the unwrapped time: an exit time of 2.5 on a looping state
                // means after two and a half loops. Once passed, it stays passed, and the
                // conditions alone decide.
                point = exit;
            }
            if (now < point) continue;
        }
        if (!ConditionsHold(t)) continue;
        // Time is carried over when the point was crossed in this very step, not when the state
        // had been waiting for a condition. Dividing by the speed turns state ticks into animator
        // ticks: 30000 past the point at speed 2 is 15000. The speed check also avoids dividing by
        // zero.
        if (t.hasExitTime && point > previousTicks && state.speed > 0) {
            *carry = std::llround(static_cast<double>(now - point) / state.speed);
        }
        return index;
    }
    return -1;
}

void Animator::StartTransition(int index, int64_t carry) {
    const AnimatorStateTransition& t = bound_->transitions()[static_cast<size_t>(index)];
    // Used triggers are cleared before the target is entered, so one trigger cannot drive a second
    // transition in the same frame's chain. Bools keep their value.
    for (const AnimatorCondition& c : t.conditions) {
        if (bound_->parameters()[static_cast<size_t>(c.parameter)].type ==
            AnimatorControllerParameterType::Trigger)
            values_[static_cast<size_t>(c.parameter)] = 0;
    }
    const AnimatorState& to = bound_->states()[static_cast<size_t>(t.to)];
    int64_t ticks =
        Ticks(t.offset) + std::max<int64_t>(0, std::llround(static_cast<double>(carry) * to.speed));
    int64_t duration = Ticks(t.duration);
    // The leftover time already covers the whole blend, so the target is entered directly. A zero
    // duration ends up here too, even with no carry.
    if (duration <= carry) {
        Enter(current_, t.to, ticks);
        // Replaces the mark set by Enter, which would skip events in the carried stretch. With no
        // offset and 15000 ticks carried, the mark is -1 and an event at 10000 still fires.
        current_.eventTicks = Ticks(t.offset) - 1;
        inTransition_ = false;
        return;
    }
    Enter(next_, t.to, ticks);
    next_.eventTicks = Ticks(t.offset) - 1;
    inTransition_ = true;
    transitionElapsed_ = carry;
    transitionDuration_ = duration;
}

void Animator::Evaluate(float deltaTime) {
    EnsureBound();
    if (!bound_ || current_.state < 0) return;
    // A negative delta or speed counts as no movement. A zero step still checks transitions and
    // writes the pose, so parameters act on a paused animator.
    const int64_t step = std::max<int64_t>(0, Ticks(static_cast<double>(deltaTime) * speed));

    // The time before the step, from which ChooseTransition tells whether an exit point was
    // crossed just now.
    int64_t previous = current_.ticks;
    Advance(current_, step);
    // Queued before any transition starts, since entering a new state overwrites current_ and
    // would lose the events just passed.
    QueueEvents(current_);
    if (inTransition_) {
        int64_t previousNext = next_.ticks;
        Advance(next_, step);
        QueueEvents(next_);
        transitionElapsed_ += step;
        if (transitionElapsed_ >= transitionDuration_) {
            current_ = next_;
            inTransition_ = false;
            // Exit points are now measured on the incoming state's clock, so the previous time has
            // to come from it as well.
            previous = previousNext;
        }
    }

    // Does not run while a transition is in progress, so a blend is not interrupted by conditions;
    // it ends as soon as a timed one starts.
    for (int guard = 0; guard < kMaxTransitionsPerFrame && !inTransition_; ++guard) {
        int64_t carry = 0;
        int index = ChooseTransition(previous, &carry);
        if (index < 0) break;
        StartTransition(index, carry);
        // A state entered at once is checked again from its entry point.
        previous = current_.eventTicks;
    }
    // Collects events of states entered in the loop above. For a playback that has not moved since
    // its last call this does nothing, so no event is queued twice.
    QueueEvents(current_);
    if (inTransition_) QueueEvents(next_);

    // The pose goes first so that receivers see this frame's transforms; a state they play shows
    // from the next evaluation.
    WritePose();
    FireEvents();
}

void Animator::QueueEvents(Playback& p) {
    const AnimatorState* s = StateOf(p);
    if (!s || p.ticks <= p.eventTicks) return;
    const AnimationClip* clip = bound_->ClipOf(*s);
    if (clip && !clip->events.empty()) {
        const int64_t length = LengthTicks(*s);
        for (const AnimationEvent& e : clip->events) {
            const int64_t at = Ticks(e.time);
            if (!s->loop) {
                if (p.eventTicks < at && at <= p.ticks) pendingEvents_.push_back(&e);
                continue;
            }
            // Finds the first repeat after the mark. For a length of 1000000, an event at 200000
            // and a step from 900000 to 2300000, k is 1 and the event is queued twice, at 1200000
            // and 2200000.
            int64_t k = std::max<int64_t>(0, FloorDiv(p.eventTicks - at, length) + 1);
            for (int64_t point = k * length + at; point <= p.ticks; point += length)
                pendingEvents_.push_back(&e);
        }
    }
    p.eventTicks = p.ticks;
}

void Animator::SamplePose(const Playback& p, std::vector<Value>& out) const {
    const AnimatorState* s = StateOf(p);
    const AnimationClip* clip = s ? bound_->ClipOf(*s) : nullptr;
    if (!clip) return;
    const int64_t length = LengthTicks(*s);
    // A looping state exactly at its length wraps to its first pose, while others hold their last.
    int64_t local = s->loop ? p.ticks % length : std::min(p.ticks, length);
    float time = static_cast<float>(static_cast<double>(local) / kTicksPerSecond);
    for (const AnimationTrack& track : clip->tracks) {
        Value& v = out[static_cast<size_t>(track.channel)];
        Vector3 sampled = track.Sample(time);
        if (track.property == AnimatedProperty::LocalRotation)
            v.rotation = Quat::Euler(sampled);
        else
            v.vector = sampled;
    }
}

void Animator::WritePose() {
    const size_t n = bindings_.size();
    for (size_t i = 0; i < n; ++i) {
        // Starting from the defaults returns channels without a track in the current clip to their
        // rest value, instead of leaving what an earlier state wrote.
        poseA_[i].vector = bindings_[i].defaultVector;
        poseA_[i].rotation = bindings_[i].defaultRotation;
    }
    SamplePose(current_, poseA_);
    if (inTransition_) {
        for (size_t i = 0; i < n; ++i) {
            poseB_[i].vector = bindings_[i].defaultVector;
            poseB_[i].rotation = bindings_[i].defaultRotation;
        }
        SamplePose(next_, poseB_);
        float w = transitionDuration_ > 0
                      ? static_cast<float>(static_cast<double>(transitionElapsed_) / transitionDuration_)
                      : 1.0f;
        // Both poses are complete, so a channel animated in just one of the states blends to or
        // from its default.
        for (size_t i = 0; i < n; ++i) {
            poseA_[i].vector = glm::mix(poseA_[i].vector, poseB_[i].vector, w);
            poseA_[i].rotation = Quat::Slerp(poseA_[i].rotation, poseB_[i].rotation, w);
        }
    }
    const auto& channels = bound_->channels();
    for (size_t i = 0; i < n; ++i) Apply(bindings_[i].target.get(), channels[i].property, poseA_[i]);
}

void Animator::FireEvents() {
    if (pendingEvents_.empty()) return;
    // Receivers may play states, rebind or swap the controller: work on a copy and keep the clips alive.
    AnimatorControllerHandle keep = bound_;
    std::vector<const AnimationEvent*> events;
    // Empties the member before any receiver runs, so events queued or cleared by a receiver do
    // not disturb this loop.
    events.swap(pendingEvents_);
    Ref<GameObject> self(gameObject());
    for (const AnimationEvent* e : events) {
        // Checked before each event, because an earlier receiver may have destroyed the object.
        if (!self) return;
        bool received = false;
        for (const auto& c : self->components())
            received = received || c->type().methods.Find(e->functionName);
        if (!received) {
            Debug::LogError("animation event \"" + e->functionName + "\" on \"" + self->name +
                            "\" has no receiver");
            continue;
        }
        self->SendMessage(e->functionName, e->argument);
    }
}

void RegisterAnimComponents() {
    ComponentRegistry::Register<Animator>();
}

}  // namespace engine
