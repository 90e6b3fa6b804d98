// IMarkable: what carries a mark on the stage (obstacles do): where the mark floats, its icons,
// whether it shows or is locked, and what happens when it is used. MarkableRef is a weak handle
// to one, reading nullptr once its component is destroyed.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Sprite;
class Transform;
}  // namespace engine

class Mark;

// The kinds of mark (`Mark::Type`).
enum class MarkKind : int { None = 0, Objective = 1 };

class IMarkable {
public:
    virtual ~IMarkable() = default;
    // The carrier's root.
    virtual engine::Transform* Transform() = 0;
    // The point the robot aims at.
    virtual engine::Transform* SetTarget() = 0;
    virtual MarkKind Type() = 0;
    virtual int Id() = 0;
    // The action number that deals with it.
    virtual int ActionId() = 0;
    // Height above the carrier at which the mark floats.
    virtual float MarkDrawPoint() = 0;
    virtual std::shared_ptr<engine::Sprite> NormalIcon() = 0;
    virtual std::shared_ptr<engine::Sprite> PressedIcon() = 0;
    // The mark may be shown.
    virtual bool IsShow() = 0;
    // The mark must be unlocked first.
    virtual bool IsLock() = 0;
    // The carrier's bookkeeping when its mark is used.
    virtual void ClickMark() = 0;
    // Starts the carrier's unlock offer.
    virtual void UnlockMark(Mark* mark) = 0;
};

// A weak handle to a markable component.
class MarkableRef {
public:
    MarkableRef() = default;
    template <class T>
    MarkableRef(T* markable) : component_(markable), markable_(markable) {}  // NOLINT: implicit on purpose
    IMarkable* get() const { return component_ ? markable_ : nullptr; }
    IMarkable* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    engine::Component* component() const { return component_.get(); }
    bool operator==(const MarkableRef& other) const { return get() == other.get(); }

private:
    engine::Ref<engine::Component> component_;
    IMarkable* markable_ = nullptr;
};
