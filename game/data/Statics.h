// Statics: the player's current choice handed from scene to scene (robot, mode, type, theme, previous
// scene), and the names of the scenes and of the cloud save. Lives for the run; never saved.
#pragma once

#include <string>

struct CharacterData;

class Statics {
public:
    Statics() = delete;

    static inline const std::string SCENENAME_INTRO = "IntroScene";
    static inline const std::string SCENENAME_MAIN = "SelectScene";
    static inline const std::string SCENENAME_ASSEMBLY = "CharacterAssemblyScene";
    static inline const std::string SCENENAME_PLAYMODE = "PlayModeScene";
    static inline const std::string USER_CLOUD_FILE_NAME = "MarvaskUserCloudData";

    // Theme key of the chosen robot (CharacterData.mapId); -1 until a robot is chosen.
    static inline int PlayThemeId = -1;
    static inline int CharacterId = 0;
    static inline int Type = 0;
    static inline int CharacterModeId = 0;  // 0 dino, 1 car
    static inline std::string PrevSceneName;

    // The whole choice of a robot, as the hub writes it: its id, mode, type and stage theme.
    static void Select(const CharacterData& row);
};
