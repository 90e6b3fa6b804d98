// The assist switch, the tap and near-slot rules, and the wrong-drop count.
#include "game/assist/AssistMode.h"

#include <algorithm>
#include <limits>

#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/data/UserManager.h"

// Holds the assist switch and the geometry that decides taps and near drops. The user state
// answers when it exists, otherwise the static runOn_ does. ScreenRect supplies the rectangle that
// NearSlot measures against, both in screen pixels.
bool AssistMode::IsOn() {
    return UserManager::Instance != nullptr ? UserManager::Instance->IsAssistMode() : runOn_;
}

void AssistMode::SetOn(bool on) {
    runOn_ = on;
    // Changing the switch starts a new count, so earlier misses do not bring on the hint.
    wrongDrops_ = 0;
    if (UserManager::Instance != nullptr) UserManager::Instance->SaveAssistMode(on);
}

bool AssistMode::IsTap(engine::Vector2 pressed, engine::Vector2 released) {
    return glm::distance(pressed, released) <= kTapDistance;
}

engine::Rect AssistMode::ScreenRect(const engine::GameObject& slot, const engine::Camera& camera) {
    bool any = false;
    engine::Bounds box;
    auto grow = [&](const engine::Bounds& b) {
        if (!any) box = b;
        else box.Encapsulate(b);
        any = true;
    };
    for (const engine::Collider* collider : slot.GetComponentsInChildren<engine::Collider>())
        grow(collider->bounds());
    // Renderers count only when there is no collider at all; the two are never mixed.
    if (!any)
        for (const engine::Renderer* renderer : slot.GetComponentsInChildren<engine::Renderer>()) grow(renderer->bounds());
    if (!any) return {};
    engine::Vector2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    const engine::Vector3 mn = box.min(), mx = box.max();
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick min or max per axis, giving all eight corners: i = 5 takes max
        // x, min y, max z.
        engine::Vector3 corner(i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z);
        engine::Vector3 screen = camera.WorldToScreenPoint(corner);
        // One corner at or behind the camera plane voids the whole rectangle, since its projection
        // would be meaningless.
        if (screen.z <= 0) return {};
        lo = glm::min(lo, engine::Vector2(screen));
        hi = glm::max(hi, engine::Vector2(screen));
    }
    return engine::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool AssistMode::NearSlot(engine::Vector2 point, engine::Rect slot) {
    // Rejects the empty rectangle of ScreenRect, which would otherwise match a drop at exactly (0,
    // 0).
    if (slot.width <= 0 || slot.height <= 0) return false;
    // Distance to the nearest edge per axis, 0 inside. For a slot at x 100, width 50, a point at x
    // 180 gives dx 30; with dy 0, 900 <= 2500 accepts it. The width is the limit vertically too.
    float dx = std::max({slot.x - point.x, 0.0f, point.x - (slot.x + slot.width)});
    float dy = std::max({slot.y - point.y, 0.0f, point.y - (slot.y + slot.height)});
    return dx * dx + dy * dy <= slot.width * slot.width;
}

void AssistMode::NoteDrop(bool right) {
    wrongDrops_ = right ? 0 : wrongDrops_ + 1;
}
