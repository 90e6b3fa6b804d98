// The three ways a manager claims its static Instance: StaticInstance (newest copy wins),
// Singleton (first live copy wins, later copies remove their object) and PersistentSingleton
// (as Singleton, and survives scene changes).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Pellix::Util {

template <class T>
class StaticInstance : public engine::Behaviour {
public:
    // The current instance; reads nullptr before any copy exists and after it is destroyed.
    static inline engine::Ref<T> Instance;

protected:
    // Creation step: always takes Instance. Subclasses call the base step first.
    void Awake() override { Instance = static_cast<T*>(this); }
    // Quit step: clears Instance and removes the object.
    void OnApplicationQuit() override {
        Instance = nullptr;
        engine::Object::Destroy(gameObject());
    }
};

template <class T>
class Singleton : public StaticInstance<T> {
protected:
    // A live instance already exists: this copy removes its whole object and leaves Instance alone.
    void Awake() override {
        if (StaticInstance<T>::Instance != nullptr) {
            engine::Object::Destroy(this->gameObject());
            return;
        }
        StaticInstance<T>::Awake();
    }
};

template <class T>
class PersistentSingleton : public Singleton<T> {
protected:
    // Kept across scene changes in both outcomes; a refused copy still goes at the end of the frame.
    void Awake() override {
        Singleton<T>::Awake();
        engine::Object::DontDestroyOnLoad(this->gameObject());
    }
};

// The creation step of the managers that keep their own Instance field: a live instance makes
// this copy remove its object (without the keep mark); otherwise it claims Instance and is kept.
// Returns false for a refused copy.
template <class T>
bool ClaimPersistentInstance(engine::Ref<T>& instance, T* self) {
    if (instance != nullptr) {
        engine::Object::Destroy(self->gameObject());
        return false;
    }
    instance = self;
    engine::Object::DontDestroyOnLoad(self->gameObject());
    return true;
}

}  // namespace Pellix::Util
