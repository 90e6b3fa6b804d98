// Per-frame input state from queued device events, with mouse/touch stand-ins for each other.
#include "engine/input/InputSystem.h"

#include <algorithm>

namespace engine {

namespace {
// The instance the Input facade reads; each InputSystem remembers the one it replaced, so they
// form a stack.
InputSystem* current = nullptr;

// Such a touch stays in realTouches_ for the rest of its frame, so that Publish can report it, and
// is erased by the next BeginFrame.
bool Ended(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}
}  // namespace

// Takes over as the current system at once; a second instance built while the first lives hides it
// until the second is destroyed.
InputSystem::InputSystem() {
    previous_ = current;
    current = this;
}

// Only the current instance hands back to the one before it; destroying a hidden one leaves
// current alone.
InputSystem::~InputSystem() {
    if (current == this) current = previous_;
}

InputSystem* InputSystem::Current() {
    return current;
}

// Only queues: nothing that Input reports changes until BeginFrame applies the event.
void InputSystem::Push(InputEvent event) {
    queue_.push_back(std::move(event));
}

// True when the event is the opposite edge of one already applied this frame, judged from the
// per-frame flags and touch phases. BeginFrame then stops, leaving the event at the front of the
// queue.
bool InputSystem::Conflicts(const InputEvent& e) const {
    auto touch = [&](int id) -> const Touch* {
        // Unlike findTouch in Apply, this also finds ended touches: a finger id reused in the
        // frame it lifted has to wait until the old entry is erased.
        for (const Touch& t : realTouches_)
            if (t.fingerId == id) return &t;
        return nullptr;
    };
    auto button = [&](int b) { return std::clamp(b, 0, kButtons - 1); };
    switch (e.type) {
        case InputEvent::Type::MouseDown:
            return realUp_[button(e.id)];
        case InputEvent::Type::MouseUp:
            return realDown_[button(e.id)];
        case InputEvent::Type::TouchDown: {
            const Touch* t = touch(e.id);
            return t && Ended(*t);
        }
        case InputEvent::Type::TouchUp:
        case InputEvent::Type::TouchCancel: {
            const Touch* t = touch(e.id);
            // Began lasts for the whole frame of the touch-down, even after moves, because Apply
            // does not let TouchMove overwrite it. This test depends on that.
            return t && t->phase == TouchPhase::Began;
        }
        case InputEvent::Type::KeyDown:
            return keyUp_[Index(e.key)];
        case InputEvent::Type::KeyUp:
            return keyDown_[Index(e.key)];
        default:
            return false;
    }
}

// Folds one event into the real-device state. Edge flags are set only when the held state really
// changes, so a repeated KeyDown from a held key gives no second keyDown.
void InputSystem::Apply(const InputEvent& e) {
    // Runs before the state changes, and also for events that turn out to have no effect, such as
    // a second MouseDown on a held button.
    if (onApplied) onApplied(frame_, e);
    auto findTouch = [&](int id) -> Touch* {
        for (Touch& t : realTouches_)
            if (t.fingerId == id && !Ended(t)) return &t;
        return nullptr;
    };
    // Buttons outside the range fold onto the nearest one: id 5 counts as button 2.
    int b = std::clamp(e.id, 0, kButtons - 1);
    switch (e.type) {
        case InputEvent::Type::MouseMove:
            realMousePosition_ = e.position;
            realMouseUsed_ = true;
            break;
        case InputEvent::Type::MouseDown:
            realMousePosition_ = e.position;
            realMouseUsed_ = true;
            if (!realHeld_[b]) {
                realHeld_[b] = true;
                realDown_[b] = true;
            }
            break;
        case InputEvent::Type::MouseUp:
            realMousePosition_ = e.position;
            if (realHeld_[b]) {
                realHeld_[b] = false;
                realUp_[b] = true;
            }
            break;
        case InputEvent::Type::Scroll:
            scroll_ += e.position;
            break;
        case InputEvent::Type::TouchDown:
            // A second TouchDown for a finger that is already down is treated as a move, so one
            // finger never has two live entries.
            if (Touch* t = findTouch(e.id)) {
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
            } else {
                Touch touch;
                touch.fingerId = e.id;
                touch.position = touch.rawPosition = e.position;
                touch.phase = TouchPhase::Began;
                realTouches_.push_back(touch);
            }
            break;
        case InputEvent::Type::TouchMove:
            if (Touch* t = findTouch(e.id)) {
                // Deltas add up over the frame: moves from x 10 to 14 and then to 20 give 4 + 6 =
                // 10.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            break;
        case InputEvent::Type::TouchUp:
        case InputEvent::Type::TouchCancel:
            if (Touch* t = findTouch(e.id)) {
                t->deltaPosition += e.position - t->position;
                if (e.type == InputEvent::Type::TouchUp) t->position = e.position;
                t->phase = e.type == InputEvent::Type::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            }
            break;
        case InputEvent::Type::KeyDown:
            if (e.key != KeyCode::None && !keyHeld_[Index(e.key)]) {
                keyHeld_[Index(e.key)] = true;
                keyDown_[Index(e.key)] = true;
            }
            break;
        case InputEvent::Type::KeyUp:
            if (keyHeld_[Index(e.key)]) {
                keyHeld_[Index(e.key)] = false;
                keyUp_[Index(e.key)] = true;
            }
            break;
        case InputEvent::Type::Text:
            text_ += e.text;
            break;
    }
}

// Clears last frame's edges, applies events in order up to the first conflict, then publishes. The
// clearing must come first, since Conflicts reads those same flags and would otherwise hold back
// events because of the previous frame.
void InputSystem::BeginFrame(float deltaTime) {
    // Incremented before any event is applied, so the first frame that onApplied reports is 1.
    ++frame_;
    realDown_ = {};
    realUp_ = {};
    keyDown_ = {};
    keyUp_ = {};
    scroll_ = Vector2(0);
    text_.clear();
    std::erase_if(realTouches_, Ended);
    for (Touch& t : realTouches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0);
    }
    // A conflict holds back everything behind it too, which keeps the order of events. Down, up,
    // down, up on one button, queued together, therefore takes four frames.
    while (!queue_.empty() && !Conflicts(queue_.front())) {
        Apply(queue_.front());
        queue_.pop_front();
    }
    Publish(deltaTime);
}

// Pushes release events instead of clearing the state, so the releases take effect in a later
// BeginFrame, pass through onApplied and give listeners their normal up edges.
void InputSystem::ReleaseAll() {
    for (int b = 0; b < kButtons; ++b)
        if (realHeld_[b]) Push({InputEvent::Type::MouseUp, realMousePosition_, b});
    for (const Touch& t : realTouches_)
        if (!Ended(t)) Push({InputEvent::Type::TouchCancel, t.position, t.fingerId});
    for (size_t k = 1; k < kKeys; ++k)
        if (keyHeld_[k]) Push({InputEvent::Type::KeyUp, Vector2(0), 0, static_cast<KeyCode>(k)});
}

// Derives what Input reports from the real-device state. Simulated touches and buttons go only
// into the published copies, so a simulated touch cannot in turn drive the mouse, or the other way
// round.
void InputSystem::Publish(float deltaTime) {
    // Touches: real ones, else the left mouse button as touch 0.
    published_.clear();
    if (!realTouches_.empty()) {
        published_ = realTouches_;
        for (Touch& t : published_) t.deltaTime = deltaTime;
    } else if (simulateTouchesWithMouse && (realDown_[0] || mouseTouchActive_)) {
        Touch t;
        t.fingerId = 0;
        t.position = realMousePosition_;
        t.deltaTime = deltaTime;
        // Press and release cannot share a frame here, because Conflicts delays the MouseUp. The
        // Began frame is thus always separate from the Ended one.
        if (realDown_[0]) {
            mouseTouchActive_ = true;
            mouseTouchStart_ = mouseTouchLast_ = realMousePosition_;
            t.phase = TouchPhase::Began;
        } else if (!realHeld_[0]) {
            t.phase = TouchPhase::Ended;
            mouseTouchActive_ = false;
        } else {
            // Compares with last frame's position, so mouseTouchLast_ may only be updated after
            // the phase and the delta are worked out.
            t.phase = realMousePosition_ != mouseTouchLast_ ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        t.rawPosition = mouseTouchStart_;
        t.deltaPosition = realMousePosition_ - mouseTouchLast_;
        mouseTouchLast_ = realMousePosition_;
        published_.push_back(t);
    }

    // Mouse: the real one, else the first touch drives position and button 0.
    mousePosition_ = realMousePosition_;
    buttonHeld_ = realHeld_;
    buttonDown_ = realDown_;
    buttonUp_ = realUp_;
    // The real left button wins: while it is held or just released, touches leave the published
    // mouse alone.
    if (!realTouches_.empty() && simulateMouseWithTouches && !realHeld_[0] && !realUp_[0]) {
        // The finger that went down while no finger drove the mouse drives it until it lifts.
        const Touch* driver = nullptr;
        for (const Touch& t : realTouches_)
            if (touchDrivenMouse_ >= 0 ? t.fingerId == touchDrivenMouse_ : t.phase == TouchPhase::Began) {
                driver = &t;
                break;
            }
        if (driver) {
            touchDrivenMouse_ = driver->fingerId;
            mousePosition_ = driver->position;
            // Keeps the pointer where the finger was once it has lifted, instead of jumping back
            // to an older mouse position.
            realMousePosition_ = driver->position;
            buttonDown_[0] = driver->phase == TouchPhase::Began;
            buttonUp_[0] = Ended(*driver);
            buttonHeld_[0] = !Ended(*driver);
            if (Ended(*driver)) touchDrivenMouse_ = -2;  // none until every finger has lifted
        }
    } else if (realTouches_.empty()) {
        touchDrivenMouse_ = -1;
    }
    // A lifted finger is still listed during its Ended frame, so this reset comes in the frame
    // after the last one lifts.
    if (realTouches_.empty()) touchDrivenMouse_ = -1;

    anyKeyDown_ = false;
    anyKeyHeld_ = false;
    // Starts at 1 to skip KeyCode::None. Mouse buttons count as keys below, including a button 0
    // driven by touch.
    for (size_t k = 1; k < kKeys; ++k) {
        anyKeyHeld_ = anyKeyHeld_ || keyHeld_[k];
        anyKeyDown_ = anyKeyDown_ || keyDown_[k];
    }
    for (int b = 0; b < kButtons; ++b) {
        anyKeyHeld_ = anyKeyHeld_ || buttonHeld_[b];
        anyKeyDown_ = anyKeyDown_ || buttonDown_[b];
    }

    // The screen-press action follows the primary pointer.
    ScreenPressAction& a = screenPress_;
    a.pressedThisFrame_ = buttonDown_[0];
    a.releasedThisFrame_ = buttonUp_[0];
    // Has to be read before position_ is overwritten on the next line.
    bool moved = a.position_ != mousePosition_;
    a.position_ = mousePosition_;
    // The callbacks run last, so a listener that asks Input sees this frame's finished state.
    // Movement in the release frame raises no performed, since the button is no longer held;
    // canceled carries the final position.
    if (buttonDown_[0]) {
        a.pressed_ = true;
        a.started.Invoke(mousePosition_);
    } else if (a.pressed_ && buttonHeld_[0] && moved) {
        a.performed.Invoke(mousePosition_);
    }
    if (buttonUp_[0] && a.pressed_) {
        a.pressed_ = false;
        a.canceled.Invoke(mousePosition_);
    }
}

// ---------------------------------------------------------------------------------------------
// Input facade
// ---------------------------------------------------------------------------------------------
namespace {
// Gives touches() something to return by reference when there is no current system.
const std::vector<Touch>& NoTouches() {
    static const std::vector<Touch> none;
    return none;
}
}  // namespace

Vector3 Input::mousePosition() {
    InputSystem* s = InputSystem::Current();
    return s ? Vector3(s->mousePosition(), 0) : Vector3(0);
}
bool Input::GetMouseButtonDown(int b) {
    return InputSystem::Current() && InputSystem::Current()->buttonDown(b);
}
bool Input::GetMouseButton(int b) {
    return InputSystem::Current() && InputSystem::Current()->button(b);
}
bool Input::GetMouseButtonUp(int b) {
    return InputSystem::Current() && InputSystem::Current()->buttonUp(b);
}
Vector2 Input::mouseScrollDelta() {
    return InputSystem::Current() ? InputSystem::Current()->scrollDelta() : Vector2(0);
}
bool Input::mousePresent() {
    return InputSystem::Current() && InputSystem::Current()->realMouseUsed();
}

int Input::touchCount() {
    return static_cast<int>(touches().size());
}
// An index outside the list gives a default Touch rather than an error.
Touch Input::GetTouch(int index) {
    const auto& list = touches();
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : Touch{};
}
const std::vector<Touch>& Input::touches() {
    return InputSystem::Current() ? InputSystem::Current()->touches() : NoTouches();
}

// The pointer calls read the mouse position and button 0, which Publish also fills from the
// driving finger, so one code path serves mouse and touch.
Vector2 Input::pointerPosition() {
    return Vector2(mousePosition());
}
bool Input::pointerDown() {
    return GetMouseButtonDown(0);
}
bool Input::pointerHeld() {
    return GetMouseButton(0);
}
bool Input::pointerUp() {
    return GetMouseButtonUp(0);
}

bool Input::GetKey(KeyCode k) {
    return InputSystem::Current() && InputSystem::Current()->key(k);
}
bool Input::GetKeyDown(KeyCode k) {
    return InputSystem::Current() && InputSystem::Current()->keyDown(k);
}
bool Input::GetKeyUp(KeyCode k) {
    return InputSystem::Current() && InputSystem::Current()->keyUp(k);
}
bool Input::anyKey() {
    return InputSystem::Current() && InputSystem::Current()->anyKey();
}
bool Input::anyKeyDown() {
    return InputSystem::Current() && InputSystem::Current()->anyKeyDown();
}
std::string Input::inputString() {
    return InputSystem::Current() ? InputSystem::Current()->text() : std::string();
}

ScreenPressAction& Input::screenPress() {
    // A separate object that Publish never updates, so handlers added to it are not raised;
    // subscribe once an InputSystem exists.
    static ScreenPressAction idle;
    return InputSystem::Current() ? InputSystem::Current()->screenPress() : idle;
}

}  // namespace engine
