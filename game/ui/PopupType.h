// The popup kinds the game opens by type. Values 2, 3, 11 and 23 are reserved and have no popup.
#pragma once

#include <string>

enum class PopupType {
    Setting = 0,
    Check = 1,
    SelectAssembly = 4,
    ClearAssembly = 5,
    AssemblySkip = 6,
    GoHome = 7,
    PickUpParts = 8,
    BuySelectCharacter = 9,
    Warning = 10,
    UnlockCharacter = 12,
    Alert = 13,
    BuyMark = 14,
    BuySkill = 15,
    BuyParts = 16,
    BuyTransform = 17,
    UnlockAssemblyPart = 18,
    UnlockCharacterSkill = 19,
    UnlockCharacterTransform = 20,
    UnlockMark = 21,
    ClearPlaymode = 22,
    Ad = 24,
};

// The value's name ("Alert"), or "reserved N" for a value without a popup.
std::string PopupTypeName(PopupType type);
