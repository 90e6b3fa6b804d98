// ParticleSystem: emits, moves and ages particles on the CPU each Update in game time (times the
// simulation speed). Settings are grouped like the usual engine modules: main, emission, shape,
// colour over lifetime and size over lifetime. It is drawn by the ParticleSystemRenderer on its
// object (added when missing).
//
// States: a playing system emits; Stop (by default) only stops emission, and the system keeps
// simulating until its last particle dies, after which isStopped is true. A system that does not
// loop stops emitting by itself after `duration`. Play, Stop and Clear act on the child systems too
// unless told otherwise.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

// A value drawn between two constants (equal ends give a constant). Documents may give a number,
// [min, max] or {"min": a, "max": b}.
struct MinMaxFloat {
    float min = 1;
    float max = 1;
    MinMaxFloat() = default;
    MinMaxFloat(float v) : min(v), max(v) {}
    MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
};

template <>
struct FieldTraits<MinMaxFloat> {
    static void Read(MinMaxFloat& value, const Json& json, ReadContext& context);
    static void Write(const MinMaxFloat& value, Json& json, const WriteContext& context);
};

struct ColorKey {
    float time = 0;
    Color color{1, 1, 1, 1};
    void Fields(FieldVisitor& v);
};

struct FloatKey {
    float time = 0;
    float value = 1;
    void Fields(FieldVisitor& v);
};

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemShapeType { None = 0, Cone = 1, Sphere = 2, Box = 3 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
    void Fields(FieldVisitor& v);
};

struct ParticleMainModule {
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0;
    MinMaxFloat startLifetime{5};
    MinMaxFloat startSpeed{5};
    MinMaxFloat startSize{1};
    Color startColor{1, 1, 1, 1};
    float gravityModifier = 0;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1;
    int maxParticles = 1000;
    void Fields(FieldVisitor& v);
};

struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10;  // particles per second
    std::vector<ParticleBurst> bursts;
    void Fields(FieldVisitor& v);
};

struct ParticleShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25;        // cone half-angle, degrees
    float radius = 1;        // cone base and sphere radius
    Vector3 scale{1, 1, 1};  // box size
    void Fields(FieldVisitor& v);
};

struct ParticleColorOverLifetimeModule {
    bool enabled = false;
    std::vector<ColorKey> color;  // multiplies the start colour
    void Fields(FieldVisitor& v);
    Color Evaluate(float t) const;
};

struct ParticleSizeOverLifetimeModule {
    bool enabled = false;
    std::vector<FloatKey> size;  // multiplies the start size
    void Fields(FieldVisitor& v);
    float Evaluate(float t) const;
};

struct Particle {
    Vector3 position{0.0f};  // in the simulation space
    Vector3 velocity{0.0f};
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    float size = 1;
    Color startColor{1, 1, 1, 1};
    Color color{1, 1, 1, 1};
};

class ParticleSystem : public Behaviour {
public:
    // Bounds of one frame's work: settings beyond them are clamped (with one log line).
    static constexpr int kMaxParticlesLimit = 10000;
    static constexpr float kMaxSimulationSpeed = 100;
    static constexpr float kMinDuration = 1e-3f;
    static constexpr int kMaxCyclesPerStep = 1000;

    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleColorOverLifetimeModule colorOverLifetime;
    ParticleSizeOverLifetimeModule sizeOverLifetime;

    void Fields(FieldVisitor& visitor) override;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once (playing or not), up to the particle limit.
    void Emit(int count);

    // Playing: emitting, or stopped emitting with particles still alive.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Not playing and no live particle.
    bool isStopped() const { return !playing_ && particles_.empty(); }
    // Has live particles or is emitting (this system, or with children any system below).
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle of emission.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // Where a particle is in world space (converting from local simulation when needed).
    Vector3 WorldPosition(const Particle& particle) const;

    // Advances by `deltaTime` seconds of game time (Update does this with the frame time).
    void Simulate(float deltaTime);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void EmitOne();
    void FireBurst(size_t index, float to);
    void KeepSettingsBounded();
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;  // seconds into the cycle
    float delayLeft_ = 0;
    float rateCarry_ = 0;          // fractional particles owed by the rate
    std::vector<int> burstFired_;  // cycles of each burst fired in this cycle
    std::mt19937 random_;
    bool reportedSettings_ = false;
};

// Makes ParticleSystem readable from scene and prefab documents.
void RegisterParticleComponents();

}  // namespace engine
