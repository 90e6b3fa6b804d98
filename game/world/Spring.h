// Spring: a damped spring value (a plain record, not a component) that makes a rope wobble and settle.
#pragma once

class Spring {
public:
    // One step: the velocity follows the pull toward the target less the damping, the value follows the velocity.
    void Update(float deltaTime) {
        velocity += (strength * (target - value) - damper * velocity) * deltaTime;
        value += velocity * deltaTime;
    }
    void Reset() {
        velocity = 0;
        value = 0;
    }
    void SetValue(float v) { value = v; }
    void SetTarget(float t) { target = t; }
    void SetDamper(float d) { damper = d; }
    void SetStrength(float s) { strength = s; }
    void SetVelocity(float v) { velocity = v; }
    float Value() const { return value; }

private:
    float strength = 0;
    float damper = 0;
    float target = 0;
    float velocity = 0;
    float value = 0;
};
