// The names of the game's effect sounds; SoundSetting maps each to a clip.
#pragma once

enum class SfxType : int {
    ClickButton = 0,
    GetItem = 1,
    ClearAssembly = 2,
    ScrolledList = 3,
    UnlockCharacter = 4,
    DinofootStep = 5,
    RobotTransform = 6,
};
