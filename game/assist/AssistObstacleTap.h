// AssistObstacleTap: in the play scene, with the assist mode on, a tap anywhere on an obstacle
// counts as a tap on its mark (when that mark is shown and could be tapped itself). Lives with the
// run's guide managers; it does nothing where no marks are.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

class Mark;

class AssistObstacleTap : public engine::Behaviour {
public:
    // The shown, tappable mark whose carrier the object belongs to; nullptr when none.
    static Mark* MarkOf(const engine::GameObject* object);
    // The mark of the obstacle under a screen point (through the main camera); nullptr when none.
    static Mark* MarkUnder(engine::Vector2 screen);
    // Whether the top UI element under a screen point is (inside) a button, which takes the tap
    // itself; the stage's full-screen camera area is no button.
    static bool OnAButton(engine::Vector2 screen);

protected:
    // Runs after the marks' own buttons have had the press (a tap on a mark is not taken twice).
    void Update() override;

private:
    engine::Vector2 pressPoint_{0.0f, 0.0f};
    bool pressOnWorld_ = false;
};
