// UICharacterBuyPurchaseButton<T>: a button that buys one thing (a row of type T) with the player's
// items. It keeps the row, redraws itself when the player's items change, and runs the purchase.
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "game/data/UserManager.h"

template <class T>
class UICharacterBuyPurchaseButton : public engine::Behaviour {
public:
    using Callback = std::function<void(bool)>;

    void SetData(T value) {
        data = std::move(value);
        Refresh();
    }
    const T& Data() const { return data; }

    // Buys `row`; `callback` hears whether it was bought, before the call returns.
    virtual void Buy(const T& row, const Callback& callback) = 0;
    void Buy(const Callback& callback) { Buy(data, callback); }

    void OnEnable() override {
        UserManager::OnUserItemChanged.Add(this, &UICharacterBuyPurchaseButton::HandlerUserItemChanged);
        Refresh();
    }
    void OnDisable() override {
        UserManager::OnUserItemChanged.Remove(this, &UICharacterBuyPurchaseButton::HandlerUserItemChanged);
    }

protected:
    // Shows the row's price and whether the player can pay it.
    virtual void Refresh() {}
    void HandlerUserItemChanged(int /*itemId*/) { Refresh(); }

    T data{};
};
