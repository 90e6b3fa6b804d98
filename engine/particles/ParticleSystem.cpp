// Particle emission and simulation.
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Document.h"
#include "engine/core/Json.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystemRenderer.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------------------------
void FieldTraits<MinMaxFloat>::Read(MinMaxFloat& v, const Json& j, ReadContext& c) {
    // Writes v just when both ends parse as numbers, so a failed attempt leaves the earlier value
    // in place for the next form to try.
    auto both = [&](const Json* low, const Json* high) {
        std::optional<float> a = low ? JsonNumber<float>(*low) : std::nullopt;
        std::optional<float> b = high ? JsonNumber<float>(*high) : std::nullopt;
        if (a && b) v = MinMaxFloat(*a, *b);
        return a && b;
    };
    // The tests do the work: the first form that parses stores its result in v, which is why the
    // branches are empty. A lone number is read as both ends, so 5 becomes min 5, max 5.
    if (both(&j, &j)) {
    } else if (j.is_array() && j.size() == 2 && both(&j[0], &j[1])) {
    } else if (both(JsonMember(j, "min"), JsonMember(j, "max"))) {
    } else {
        // Reached with v unchanged, so a bad entry keeps the value the setting had before the
        // read.
        detail::ReadError(c, "a number, [min, max] or {\"min\": a, \"max\": b}", j);
    }
}

void FieldTraits<MinMaxFloat>::Write(const MinMaxFloat& v, Json& j, const WriteContext&) {
    // Equal ends go out as one number and different ends as a two-element array (1 and 3 give [1,
    // 3]). Read accepts both forms, so keep the two methods in step.
    j = v.min == v.max ? Json(v.min) : Json{v.min, v.max};
}

void ColorKey::Fields(FieldVisitor& v) {
    MARVASK_FIELD(v, time);
    MARVASK_FIELD(v, color);
}

void FloatKey::Fields(FieldVisitor& v) {
    MARVASK_FIELD(v, time);
    MARVASK_FIELD(v, value);
}

void ParticleBurst::Fields(FieldVisitor& v) {
    MARVASK_FIELD(v, time);
    MARVASK_FIELD(v, count);
    MARVASK_FIELD(v, cycles);
    MARVASK_FIELD(v, interval);
}

void ParticleMainModule::Fields(FieldVisitor& v) {
    MARVASK_FIELD(v, duration);
    MARVASK_FIELD(v, looping);
    MARVASK_FIELD(v, playOnAwake);
    MARVASK_FIELD(v, startDelay);
    MARVASK_FIELD(v, startLifetime);
    MARVASK_FIELD(v, startSpeed);
    MARVASK_FIELD(v, startSize);
    MARVASK_FIELD(v, startColor);
    MARVASK_FIELD(v, gravityModifier);
    MARVASK_FIELD(v, simulationSpace);
    MARVASK_FIELD(v, simulationSpeed);
    MARVASK_FIELD(v, maxParticles);
}

void ParticleEmissionModule::Fields(FieldVisitor& v) {
    MARVASK_FIELD(v, enabled);
    MARVASK_FIELD(v, rateOverTime);
    MARVASK_FIELD(v, bursts);
}

void ParticleShapeModule::Fields(FieldVisitor& v) {
    MARVASK_FIELD(v, enabled);
    MARVASK_FIELD(v, shapeType);
    MARVASK_FIELD(v, angle);
    MARVASK_FIELD(v, radius);
    MARVASK_FIELD(v, scale);
}

void ParticleColorOverLifetimeModule::Fields(FieldVisitor& v) {
    MARVASK_FIELD(v, enabled);
    MARVASK_FIELD(v, color);
}

void ParticleSizeOverLifetimeModule::Fields(FieldVisitor& v) {
    MARVASK_FIELD(v, enabled);
    MARVASK_FIELD(v, size);
}

namespace {
// Piecewise-linear key lookup, held before the first and after the last key.
template <class Key, class Value, class Get>
Value EvaluateKeys(const std::vector<Key>& keys, float t, Value fallback, Get get) {
    // The search takes the keys in stored order and expects ascending times. With values 1 at time
    // 0 and 0 at time 1, t = 0.25 gives 1 + (0 - 1) * 0.25 = 0.75. Two inner keys at the same time
    // make a step: the first one's value holds at that time, and the second starts the next
    // segment.
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float u = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * u;
        }
    }
    return get(keys.back());
}
}  // namespace

Color ParticleColorOverLifetimeModule::Evaluate(float t) const {
    // Without keys the result is white, which leaves the start colour as it is when multiplied.
    return EvaluateKeys(color, t, Color(1.0f), [](const ColorKey& k) { return k.color; });
}

float ParticleSizeOverLifetimeModule::Evaluate(float t) const {
    return EvaluateKeys(size, t, 1.0f, [](const FloatKey& k) { return k.value; });
}

// Visits the settings modules but not the live particles, the clock or the burst counts, so run
// state does not pass through a visitor.
void ParticleSystem::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, main);
    MARVASK_FIELD(v, emission);
    MARVASK_FIELD(v, shape);
    MARVASK_FIELD(v, colorOverLifetime);
    MARVASK_FIELD(v, sizeOverLifetime);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle and control
// ---------------------------------------------------------------------------------------------
void ParticleSystem::Awake() {
    // Every system draws through a renderer on its object.
    if (!GetComponent<ParticleSystemRenderer>()) gameObject()->AddComponent<ParticleSystemRenderer>();
    // Seeded from the run's seed and the object's id: runs with one seed emit the same particles,
    // and effects do not draw from the game's shared random source.
    uint64_t seed = Engine::Current() ? Engine::Current()->config().seed : 1;
    // The product wraps at 64 bits and the sum is cut to its low 32. The id is added after the
    // multiplication, so neighbouring ids still give different seeds. With no current engine the
    // run's seed counts as 1.
    random_.seed(
        static_cast<uint32_t>(seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(GetInstanceID())));
}

void ParticleSystem::OnEnable() {
    // A system that is still playing when enabled again carries on with its clock and particles
    // instead of starting over.
    if (main.playOnAwake && !playing_) PlaySelf();
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::PlaySelf() {
    // Three cases: a stopped system starts a cycle; one that is dying out also starts a cycle but
    // keeps its old particles; one that is already emitting is left as it was.
    if (!playing_ || !emitting_) {
        // A fresh cycle unless it is already emitting.
        time_ = 0;
        // Loaded once per start. The wrap in Simulate does not reload it, so a looping system
        // waits before its first cycle and not between cycles.
        delayLeft_ = main.startDelay;
        rateCarry_ = 0;
        burstFired_.assign(emission.bursts.size(), 0);
    }
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
    // With particles still alive playing_ stays true, and Simulate clears it after the last one
    // dies.
    if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) return PlaySelf();
    for (ParticleSystem* s : GetComponentsInChildren<ParticleSystem>(true)) s->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    if (!withChildren) return StopSelf(behavior);
    for (ParticleSystem* s : GetComponentsInChildren<ParticleSystem>(true)) s->StopSelf(behavior);
}

void ParticleSystem::Clear(bool withChildren) {
    auto clear = [](ParticleSystem* s) {
        s->particles_.clear();
        // A system that has stopped emitting has nothing left to wait for once its particles are
        // gone, so it stops playing here. One that is still emitting plays on and fills up again.
        if (!s->emitting_) s->playing_ = false;
    };
    if (!withChildren) return clear(this);
    for (ParticleSystem* s : GetComponentsInChildren<ParticleSystem>(true)) clear(s);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    // Looks at the particles and not at playing_, because Emit can put particles into a system
    // that is not playing.
    auto alive = [](const ParticleSystem* s) { return s->emitting_ || !s->particles_.empty(); };
    if (!withChildren) return alive(this);
    for (ParticleSystem* s : GetComponentsInChildren<ParticleSystem>(true))
        if (alive(s)) return true;
    return false;
}

void ParticleSystem::Emit(int count) {
    // Must run before the room is worked out, since callers can change maxParticles and call Emit
    // directly without a Simulate in between.
    KeepSettingsBounded();
    // Emitting stops at the particle limit: what is owed beyond it is dropped.
    int room = std::max(0, main.maxParticles - static_cast<int>(particles_.size()));
    // With a limit of 1000 and 990 alive, a count of 25 emits 10. A zero or negative count emits
    // nothing. playing_ is not touched: Simulate moves and ages the particles whether or not the
    // system plays.
    for (int i = 0, n = std::min(count, room); i < n; ++i) EmitOne();
}

// Settings come from content and code: a value that would make one frame's work unbounded is
// brought within its limit, with one log line per system.
void ParticleSystem::KeepSettingsBounded() {
    auto clamp = [this](auto& value, auto low, auto high, const char* name) {
        // Written as "not inside the range" because comparisons with NaN are false. NaN then fails
        // value > high as well and ends up at the low bound.
        if (!(value >= low && value <= high)) {  // NaN included
            if (!reportedSettings_)
                Debug::LogError("Particle system \"" + gameObject()->name + "\": " + name + " " +
                                  std::to_string(value) + " is outside " + std::to_string(low) + ".." +
                                  std::to_string(high) + "; using " +
                                  std::to_string(value > high ? high : low));
            // One flag serves all the settings below, so after the first report later ones are
            // clamped without a log line.
            reportedSettings_ = true;
            value = value > high ? high : low;
        }
    };
    clamp(main.maxParticles, 0, kMaxParticlesLimit, "maxParticles");
    clamp(main.simulationSpeed, 0.0f, kMaxSimulationSpeed, "simulationSpeed");
    // The lower bound keeps a cycle from having no length, in which case Simulate's pass loop
    // could not move its clock forward.
    clamp(main.duration, kMinDuration, 1e6f, "duration");
    clamp(emission.rateOverTime, 0.0f, 1e15f, "rateOverTime");
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return main.simulationSpace == ParticleSystemSimulationSpace::World
               ? p.position
               : transform()->TransformPoint(p.position);
}

// ---------------------------------------------------------------------------------------------
// Simulation
// ---------------------------------------------------------------------------------------------
void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Takes one random number even when both ends are equal, so turning a constant into a range
    // does not shift the numbers later draws get. From 1 to 3, a draw of 0.25 gives 1.5. The order
    // of the draws in this method decides what a given seed emits.
    auto draw = [&](const MinMaxFloat& m) { return m.min + (m.max - m.min) * unit(random_); };

    // The origin and local +Z stand for a disabled shape and for None; Box changes the position
    // but keeps this direction.
    Vector3 position(0.0f), direction(0, 0, 1);
    if (shape.enabled) {
        switch (shape.shapeType) {
            case ParticleSystemShapeType::None:
                break;
            case ParticleSystemShapeType::Cone: {
                // A point on the base disc; the direction leans outward up to the cone angle.
                float a = unit(random_) * 2.0f * Mathf::PI;
                // The square root spreads points evenly over the disc's area: a quarter of the
                // area lies within half the radius, and a draw of 0.25 gives exactly r = 0.5.
                float r = std::sqrt(unit(random_));
                Vector2 disc(std::cos(a) * r, std::sin(a) * r);
                position = Vector3(disc * shape.radius, 0.0f);
                float lean = std::tan(shape.angle * Mathf::Deg2Rad);
                // The lean grows with the distance from the axis. At 25 degrees the centre goes
                // straight ahead, r = 0.5 tilts about 13 degrees and the rim the full 25. It uses
                // the unit disc, so a radius of 0 still gives a spread cone.
                direction = Vec3::Normalize(Vector3(disc * lean, 1.0f));
                break;
            }
            case ParticleSystemShapeType::Sphere: {
                // An even height between -1 and 1 with an even angle around the axis covers the
                // sphere's surface evenly; two even angles would crowd the poles.
                float z = unit(random_) * 2.0f - 1.0f;
                float a = unit(random_) * 2.0f * Mathf::PI;
                float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
                direction = Vector3(std::cos(a) * s, std::sin(a) * s, z);
                // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius,
                // inside which an eighth of the volume lies. Particles fly straight out from the
                // centre.
                position = direction * shape.radius * std::cbrt(unit(random_));
                break;
            }
            case ParticleSystemShapeType::Box:
                // Centred on the origin: a scale of 4 on an axis gives positions from -2 to 2.
                position = (Vector3(unit(random_), unit(random_), unit(random_)) - 0.5f) * shape.scale;
                break;
        }
    }
    Particle p;
    // The floor keeps Simulate's age / lifetime from dividing by zero when the setting is 0 or
    // negative.
    p.lifetime = std::max(1e-4f, draw(main.startLifetime));
    p.startSize = p.size = draw(main.startSize);
    p.startColor = p.color = main.startColor;
    p.velocity = direction * draw(main.startSpeed);
    p.position = position;
    // World particles are converted once, at birth, so moving the object later does not drag them
    // along. Local ones stay in the object's space and are converted when drawn.
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform()->TransformPoint(position);
        p.velocity = transform()->TransformDirection(p.velocity);
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float deltaTime) {
    KeepSettingsBounded();
    float dt = deltaTime * main.simulationSpeed;
    // Zero, negative and NaN steps change nothing: no ageing, no emission and no change of playing
    // state. A simulationSpeed of 0 therefore freezes the system.
    if (!(dt > 0.0f)) return;

    // Age and move the live particles first, so a particle emitted this step starts at age 0.
    Vector3 gravity = Vector3(0, -9.81f, 0) * main.gravityModifier;
    // Local positions and velocities are in the object's space, so world down has to be turned
    // into it, afresh each step because the object may have rotated.
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local)
        gravity = transform()->InverseTransformDirection(gravity);
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity is updated before position, so the new speed already counts in this step: from
        // rest with full gravity and dt = 0.1, velocity becomes -0.981 and the particle drops
        // 0.0981.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        float t = Mathf::Clamp01(p.age / p.lifetime);
        // Worked out from the start size, not the current one, so the curve does not compound from
        // step to step. The colour below follows the same rule.
        p.size = p.startSize * (sizeOverLifetime.enabled ? sizeOverLifetime.Evaluate(t) : 1.0f);
        p.color = p.startColor * (colorOverLifetime.enabled ? colorOverLifetime.Evaluate(t) : Color(1.0f));
    }
    // The dead go before emission so that their places count as room in Emit.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        // Bursts may be edited while playing.
        if (burstFired_.size() != emission.bursts.size()) burstFired_.resize(emission.bursts.size(), 0);
        // The part of this step still to be spent, first on the start delay and then on emission.
        // A delay of 0.05 in a step of 0.1 leaves 0.05 to emit in.
        float step = dt;
        if (delayLeft_ > 0.0f) {
            float used = std::min(delayLeft_, step);
            delayLeft_ -= used;
            step -= used;
        }
        // One pass per emission cycle the step reaches; a step longer than many cycles keeps only the
        // first of them (each pass's work is bounded by the particle limit).
        const float duration = main.duration;
        // With duration 1, time_ 0.9 and step 0.3, the first pass covers 0.9 to 1 and wraps, and
        // the second covers 0 to 0.2.
        for (int pass = 0; step > 0.0f && emitting_ && pass < kMaxCyclesPerStep; ++pass) {
            float to = std::min(time_ + step, duration);
            float span = to - time_;
            if (emission.enabled) {
                // The carry makes slow rates exact over many steps: at 10 per second and steps of
                // 0.016, each adds 0.16, so the seventh reaches 1.12, emits one and carries 0.12.
                double owed = static_cast<double>(rateCarry_) + static_cast<double>(emission.rateOverTime) * span;
                // The small addition lets 0.999999 count as a whole particle. The remainder can
                // then fall just below zero, which the clamp on the next line corrects.
                double whole = std::floor(owed + 1e-5);
                rateCarry_ = static_cast<float>(std::clamp(owed - whole, 0.0, 1.0));
                // Capped while still a double, because converting a value too large for int is
                // undefined.
                Emit(static_cast<int>(std::min(whole, static_cast<double>(kMaxParticlesLimit))));
                // Bursts come after the rate, so near the particle limit the rate's particles take
                // the room first.
                for (size_t i = 0; i < emission.bursts.size(); ++i) FireBurst(i, to);
            }
            step -= span;
            time_ = to;
            if (time_ >= duration - 1e-6f) {
                // The wrap clears the burst counts so the bursts fire again, but leaves rateCarry_
                // alone so the rate runs evenly across cycles.
                if (main.looping) {
                    time_ = 0;
                    burstFired_.assign(emission.bursts.size(), 0);
                } else {
                    emitting_ = false;
                }
            }
            // A pass can make no headway, for example when duration is cut below time_ during
            // play. Leaving here drops the rest of the step.
            if (span <= 0.0f) break;
        }
    }
    // Tested after emission, so particles born in the final step keep the system playing until
    // they die.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

// Fires the cycles of burst `index` whose time the cycle has reached by `to` (a burst at 0 fires on
// the cycle's first step), all at once however many are due.
void ParticleSystem::FireBurst(size_t index, float to) {
    const ParticleBurst& b = emission.bursts[index];
    int cycles = std::max(1, b.cycles);
    int& fired = burstFired_[index];
    if (fired >= cycles || b.time > to + 1e-5f) return;
    // Cycle k is due once b.time + k * b.interval is reached; the count is worked out, then agreed with
    // that test at its edges.
    auto reached = [&](int k) { return b.time + static_cast<float>(k) * b.interval <= to + 1e-5f; };
    // Stands when the interval is zero or negative: the burst's time has come, so all its
    // remaining cycles are due together.
    int due = cycles;
    if (b.interval > 0.0f) {
        // Division avoids stepping through the cycles one by one. With time 0, interval 0.5 and to
        // = 1.2, the floor is 2 and the guess 3: the cycles at 0, 0.5 and 1.
        double guess = std::floor((static_cast<double>(to) + 1e-5 - b.time) / b.interval) + 1.0;
        // Clamped before the conversion, since a tiny interval can give a guess beyond int. The
        // lower bound keeps due from falling below what has already fired.
        due = static_cast<int>(std::clamp(guess, static_cast<double>(fired), static_cast<double>(cycles)));
        while (due > fired && !reached(due - 1)) --due;
        while (due < cycles && reached(due)) ++due;
    }
    int firing = due - fired;
    if (firing <= 0) return;
    // Counted before emitting, so particles dropped at the limit are not tried again later in the
    // cycle.
    fired += firing;
    // Multiplied as doubles because count times cycles can overflow int. A negative count emits
    // nothing.
    Emit(static_cast<int>(std::min(static_cast<double>(std::max(0, b.count)) * firing,
                                   static_cast<double>(kMaxParticlesLimit))));
}

void RegisterParticleComponents() {
    ComponentRegistry::Register<ParticleSystem>();
    ComponentRegistry::Register<ParticleSystemRenderer>();
}

}  // namespace engine
