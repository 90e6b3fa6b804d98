// Base of every engine object (game objects, components): a name, an id and a life token,
// plus Ref<T>, the weak handle that reads as nullptr once its object has been destroyed.
#pragma once

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

class Object;

namespace detail {
// Shared between an object and the Refs to it; outlives the object while Refs exist.
struct ObjectLife {
    std::atomic<int> refs{1};
    bool alive = true;
    void Retain() { refs.fetch_add(1, std::memory_order_relaxed); }
    void Release() {
        if (refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
};

// A counted hold on an ObjectLife (copyable).
class LifeHandle {
public:
    LifeHandle() = default;
    explicit LifeHandle(ObjectLife* life) : life_(life) {
        if (life_) life_->Retain();
    }
    LifeHandle(const LifeHandle& o) : LifeHandle(o.life_) {}
    LifeHandle& operator=(const LifeHandle& o) {
        if (this != &o) {
            if (o.life_) o.life_->Retain();
            if (life_) life_->Release();
            life_ = o.life_;
        }
        return *this;
    }
    ~LifeHandle() {
        if (life_) life_->Release();
    }
    bool dead() const { return life_ && !life_->alive; }

private:
    ObjectLife* life_ = nullptr;
};
}  // namespace detail

class Object {
public:
    std::string name;

    Object();
    explicit Object(std::string objectName);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    // False once the object has been deleted (Refs then read nullptr) or while it is being torn down.
    bool IsAlive() const { return life_->alive; }
    detail::ObjectLife* life() const { return life_; }

    // Schedules destruction at the end of the current frame (or after `delay` game seconds).
    // Works for game objects (whole tree) and components.
    static void Destroy(Object* object, float delay = 0.0f);
    // Marks a root game object (or a component's game object) to survive scene changes.
    static void DontDestroyOnLoad(Object* object);

protected:
    // Called when the object is about to be deleted; Refs read nullptr from here on.
    void MarkDead() { life_->alive = false; }

private:
    detail::ObjectLife* life_;
    int instanceId_;
};

// A weak handle to an engine object. Compares equal to nullptr after the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) {
        Reset(static_cast<T*>(other.get()));
    }
    Ref(const Ref& other) { Reset(other.get()); }
    Ref(Ref&& other) noexcept : ptr_(other.ptr_), life_(other.life_) {
        other.ptr_ = nullptr;
        other.life_ = nullptr;
    }
    Ref& operator=(const Ref& other) {
        if (this != &other) Reset(other.get());
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            Drop();
            ptr_ = other.ptr_;
            life_ = other.life_;
            other.ptr_ = nullptr;
            other.life_ = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* object) {
        Reset(object);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Drop();
        return *this;
    }
    ~Ref() { Drop(); }

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    // Exact for a plain pointer as well, so that the comparison is not ambiguous with the built-in one.
    friend bool operator==(const Ref& a, T* b)
        requires(!std::is_const_v<T>)
    {
        return a.get() == b;
    }

private:
    void Reset(T* object) {
        Drop();
        if (object) {
            ptr_ = object;
            life_ = static_cast<const Object*>(object)->life();
            life_->Retain();
        }
    }
    void Drop() {
        if (life_) life_->Release();
        life_ = nullptr;
        ptr_ = nullptr;
    }

    T* ptr_ = nullptr;
    detail::ObjectLife* life_ = nullptr;
};

// True when a raw pointer names a live object (nullptr-safe).
inline bool IsAlive(const Object* object) { return object && object->IsAlive(); }

}  // namespace engine
