// SelectCharacterController: the hub's line-up: makes the showcases and cells and opens the snap list
// on the robot played last. Entry i of each list belongs to row i of the character table.
#pragma once

#include <vector>

#include "game/foundation/Singleton.h"
#include "game/select/CharacterSelectSpawner.h"
#include "game/select/SwipeScroll.h"
#include "game/select/SwipeScrollBehaviour.h"

class SelectCharacerImageConverter;
class SelectCharacterConverter;
class SelectMapConverter;

class SelectCharacterController : public Pellix::Util::Singleton<SelectCharacterController> {
public:
    engine::Ref<CharacterSelectSpawner> characterSelectSpawner;
    engine::Ref<SwipeScrollBehaviour> swipeScrollBehaviour;  // kept for the scene; the start-up does not use it
    engine::Ref<SwipeScroll> swipeScroll;
    std::vector<engine::Ref<SelectCharacerImageConverter>> selectCharacerImageConverters;
    std::vector<engine::Ref<SelectCharacterConverter>> selectCharacterConverters;
    std::vector<engine::Ref<SelectMapConverter>> selectMapConverters;

    void Fields(engine::FieldVisitor& v) override;
    void Init();
    // The page the hub opens on: the robot played last (ids run 1, 2, 3 ... in table order).
    static int InitialPage(int characterId) { return characterId != 0 ? characterId - 1 : 0; }
};
