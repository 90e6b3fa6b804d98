// MovementSFX: a robot's looping movement sound, heard exactly while the robot moves by itself or
// under the player's control.
#pragma once

#include <functional>

#include "engine/audio/AudioSource.h"

class MovementSFX : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Behaviour> robot;
    // Reads the robot's state (`States`: Move 1 and AutoMove 5 sound).
    std::function<int()> robotState;

    static constexpr int kMove = 1;
    static constexpr int kAutoMove = 5;

    void Fields(engine::FieldVisitor& v) override;

    // Remembers a robot (any behaviour with a `states` field), loops the player and routes it to the
    // sound manager's effect group.
    template <class TRobot>
    void Init(TRobot* target) {
        engine::Ref<TRobot> held = target;
        Init(target, [held] { return held != nullptr ? static_cast<int>(held->states) : 0; });
    }
    void Init(engine::Behaviour* target, std::function<int()> readState);

    // Takes the audio player of its own object.
    void Reset();

    // Without a player set, takes its own object's.
    void Awake() override;
    // After Update and the routines, so the loop follows a state change made in the same frame.
    void LateUpdate() override;
};
