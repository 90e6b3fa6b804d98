// What a popup's own component offers the popup manager, per popup type. A popup of the "show, then
// initialise" kind implements IPopupInit<type, argument...>; one of the "store, then show" kind
// implements IPopupStore<type, record> (its initEvent then runs Init(), which reads the record).
#pragma once

#include "game/ui/PopupType.h"

template <PopupType Type, class... Args>
class IPopupInit {
public:
    virtual ~IPopupInit() = default;
    virtual void Init(Args... args) = 0;
};

template <PopupType Type, class Record>
class IPopupStore {
public:
    virtual ~IPopupStore() = default;
    // The write property (UIPopupUnlockCharacter.CharacterData ...).
    virtual void Store(const Record& record) = 0;
    virtual void Init() = 0;
};
