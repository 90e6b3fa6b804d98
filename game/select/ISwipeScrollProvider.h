// What an entry of the snap list offers it: its own object, its page number, and the selection.
#pragma once

namespace engine {
class GameObject;
}

class ISwipeScrollProvider {
public:
    virtual ~ISwipeScrollProvider() = default;
    // The entry's own scene object.
    virtual engine::GameObject* ProviderObject() const = 0;
    virtual void SetScrollId(int id) = 0;
    // Told the selected page; the entry on that page is the selected one.
    virtual void SelectChild(int id) = 0;
};
