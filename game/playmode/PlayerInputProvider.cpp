// PlayerInputProvider: drag to orbit the play camera, unless the press began on the controls.
#include "game/playmode/PlayerInputProvider.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "game/foundation/SystemUtil.h"

void PlayerInputProvider::Fields(engine::FieldVisitor& v) {
    CameraInputProvider::Fields(v);
    MARVASK_FIELD(v, isScreenPressed);
    MARVASK_FIELD(v, allowsInput);
}

void PlayerInputProvider::Awake() {
    engine::Application::SetTargetFrameRate(60);
    press = &engine::Input::screenPress();
}

void PlayerInputProvider::OnDisable() {
    isScreenPressed = false;
    allowsInput = false;
}

void PlayerInputProvider::Update() {
    if (!press) return;
    engine::Vector2 pointer = engine::Input::pointerPosition();
    // The first frame this provider sees a press counts as its start: the camera's layer mask may
    // switch the provider on only in the frame the press began.
    if (press->IsPressed() && !isScreenPressed) {
        isScreenPressed = true;
        if (!Pellix::Util::SystemUtil::IsPointerOverInterface()) allowsInput = true;
        lastPointer = pointer;
    }
    if (press->WasReleasedThisFrame() || !press->IsPressed()) {
        isScreenPressed = false;
        allowsInput = false;
    }
    look = engine::Vector2(0.0f);
    float dt = engine::Time::unscaledDeltaTime();
    if (isScreenPressed && dt > 0) {
        engine::Vector2 size(std::max(1, engine::Screen::width()), std::max(1, engine::Screen::height()));
        look = (pointer - lastPointer) / size / dt;
    }
    lastPointer = pointer;
}

float PlayerInputProvider::GetAxisValue(int axis) {
    if (!allowsInput) return 0;
    switch (axis) {
        case 0: return look.x * kTurnGain;
        case 1: return -look.y * kTiltGain;
        case 2: return engine::Input::mouseScrollDelta().y;
        default: return 0;
    }
}
