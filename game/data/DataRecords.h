// The content records: one row of a content table each, copied out to callers by DataManager.
// A default record (every number 0, every text empty) is what a look-up returns for a miss.
#pragma once

#include <string>

#include "game/data/RecordFields.h"

// One row per robot and mode.
struct CharacterData {
    // Not unique in the table: a row is identified by id together with modeNum, and an id alone
    // finds whichever mode is listed first.
    int id = 0;
    int type = 0;
    int modeNum = 0;  // 0 dino, 1 car
    int mapId = 0;    // matched against ThemeData.characterId
    int itemId = 0;
    std::string devName;
    std::string iconName;
    std::string prefabName;
    std::string pieceAtlasName;
    std::string playModePrefabName;
    // 0 is also the default, so the empty record from a failed look-up reads as owned. Check that
    // a row was found before trusting this flag or the two like it below.
    int hasOpen = 0;  // 0: owned from the start
    int priceId = 0;
    int price = 0;
    // Independent of hasOpen: the transform is granted by this flag alone, even for a robot that
    // is not free itself.
    int transformOpen = 0;  // 0: transform available from the start
    // Icon name shown by the transform notice, taken from the row of the current mode.
    std::string transformSpriteN;
    std::string transformSpriteP;
    int assemblySkip = 0;  // 0: assembly may be skipped from the start
    std::string adUnitId;

    template <class V>
    void Fields(V& v) {
        // The visitor sees only the members listed here. A member added to the struct needs its
        // own line, or a visitor that fills the record leaves it at its default.
        DATA_FIELD(v, id);
        DATA_FIELD(v, type);
        DATA_FIELD(v, modeNum);
        DATA_FIELD(v, mapId);
        DATA_FIELD(v, itemId);
        DATA_FIELD(v, devName);
        DATA_FIELD(v, iconName);
        DATA_FIELD(v, prefabName);
        DATA_FIELD(v, pieceAtlasName);
        DATA_FIELD(v, playModePrefabName);
        DATA_FIELD(v, hasOpen);
        DATA_FIELD(v, priceId);
        DATA_FIELD(v, price);
        DATA_FIELD(v, transformOpen);
        DATA_FIELD(v, transformSpriteN);
        DATA_FIELD(v, transformSpriteP);
        DATA_FIELD(v, assemblySkip);
        DATA_FIELD(v, adUnitId);
    }
};

// One row per assembly part.
struct CharacterPieceData {
    // Looked up without robot or mode, so it has to be unique over the whole table. Ownership of a
    // piece is also checked by this id.
    int id = 0;
    int characterId = 0;
    // Selects the pieces of one puzzle stage, together with characterId and modeNum.
    int puzzleStageNumber = 0;
    // DataManager does not sort by this; its lists come in table order, so a caller that needs
    // this order has to sort.
    int order = 0;
    int modeNum = 0;
    std::string spriteName;
    int useAd = 0;  // non-zero: locked until owned
    std::string adUnitId;

    template <class V>
    void Fields(V& v) {
        DATA_FIELD(v, id);
        DATA_FIELD(v, characterId);
        DATA_FIELD(v, puzzleStageNumber);
        DATA_FIELD(v, order);
        DATA_FIELD(v, modeNum);
        DATA_FIELD(v, spriteName);
        DATA_FIELD(v, useAd);
        DATA_FIELD(v, adUnitId);
    }
};

// One row per skill.
struct CharacterSkillData {
    // The id under which the skill is granted and owned, so changing it in the table cuts the link
    // to skills users already have.
    int id = 0;
    int characterId = 0;
    int modeNum = 0;
    // Also the link from obstacles to skills: ObstacleData.actionId is matched against it for the
    // played robot.
    int actionId = 0;  // 6 is the transform button
    std::string actionKey;
    float distance = 0;
    // The marker is the four-letter text, not an empty string, so a test for emptiness does not
    // catch it.
    std::string skillEffect;  // "NULL": no effect object
    float positionX = 0;
    float positionY = 0;
    float positionZ = 0;
    float rotationX = 0;
    float rotationY = 0;
    float rotationZ = 0;
    float effectSize = 0;
    int effectCount = 0;
    float recycleDelayTime = 0;
    float delayTime = 0;
    float blockingTime = 0;
    float waitBreakMoment = 0;
    int isNeedSub = 0;
    // Icon name shown by the mark notice for the skill that fits the obstacle.
    std::string skillSpriteN;
    std::string skillSpriteP;
    std::string soundEffect;
    int hasOpen = 0;  // 0: owned from the start
    std::string adUnitId;

    template <class V>
    void Fields(V& v) {
        // One line for each member, as in the other records; the order here is the order in which
        // a visitor meets them.
        DATA_FIELD(v, id);
        DATA_FIELD(v, characterId);
        DATA_FIELD(v, modeNum);
        DATA_FIELD(v, actionId);
        DATA_FIELD(v, actionKey);
        DATA_FIELD(v, distance);
        DATA_FIELD(v, skillEffect);
        DATA_FIELD(v, positionX);
        DATA_FIELD(v, positionY);
        DATA_FIELD(v, positionZ);
        DATA_FIELD(v, rotationX);
        DATA_FIELD(v, rotationY);
        DATA_FIELD(v, rotationZ);
        DATA_FIELD(v, effectSize);
        DATA_FIELD(v, effectCount);
        DATA_FIELD(v, recycleDelayTime);
        DATA_FIELD(v, delayTime);
        DATA_FIELD(v, blockingTime);
        DATA_FIELD(v, waitBreakMoment);
        DATA_FIELD(v, isNeedSub);
        DATA_FIELD(v, skillSpriteN);
        DATA_FIELD(v, skillSpriteP);
        DATA_FIELD(v, soundEffect);
        DATA_FIELD(v, hasOpen);
        DATA_FIELD(v, adUnitId);
    }
};

struct ItemData {
    int id = 0;
    std::string devName;  // name of the item's scene object
    int itemType = 0;     // 0: coin

    template <class V>
    void Fields(V& v) {
        DATA_FIELD(v, id);
        DATA_FIELD(v, devName);
        DATA_FIELD(v, itemType);
    }
};

struct ObstacleData {
    // Shared key: the mark notice finds the mark to use by it, VcamOffsetData.obstacleId refers to
    // it, and free marks are granted under it.
    int id = 0;
    int modeId = 0;
    int mapId = 0;  // ThemeData.id of its map
    std::string prefabName;
    int number = 0;
    std::string markSpriteN;
    std::string markSpriteP;
    float addDistance = 0;
    int hasOpen = 0;  // 0: mark free from the start
    std::string adUnitId;
    // Names the action, not a skill row. The skill follows only together with a robot, so the same
    // obstacle can show a different icon for another robot.
    int actionId = 0;

    template <class V>
    void Fields(V& v) {
        DATA_FIELD(v, id);
        DATA_FIELD(v, modeId);
        DATA_FIELD(v, mapId);
        DATA_FIELD(v, prefabName);
        DATA_FIELD(v, number);
        DATA_FIELD(v, markSpriteN);
        DATA_FIELD(v, markSpriteP);
        DATA_FIELD(v, addDistance);
        DATA_FIELD(v, hasOpen);
        DATA_FIELD(v, adUnitId);
        DATA_FIELD(v, actionId);
    }
};

// One row per stage map.
struct ThemeData {
    // The key obstacles refer to through their mapId. It is a different number from characterId
    // below, and the two must not be swapped.
    int id = 0;
    // Several robots can share one theme by carrying the same mapId. Should two themes have the
    // same value here, the one listed first is used.
    int characterId = 0;  // theme key: CharacterData.mapId of the robots that use it
    std::string prefabName;
    std::string selectPrefabName;
    int characterScale = 0;
    std::string obstacleAtlasName;
    float skyboxTransition = 0;
    float cameraX = 0;
    float cameraY = 0;
    float orbitsTopHeight = 0;
    float orbitsTopRadius = 0;
    float orbitsMiddleHeight = 0;
    float orbitsMiddleRadius = 0;
    float orbitsBottomHeight = 0;
    float orbitsBottomRadius = 0;

    template <class V>
    void Fields(V& v) {
        DATA_FIELD(v, id);
        DATA_FIELD(v, characterId);
        DATA_FIELD(v, prefabName);
        DATA_FIELD(v, selectPrefabName);
        DATA_FIELD(v, characterScale);
        DATA_FIELD(v, obstacleAtlasName);
        DATA_FIELD(v, skyboxTransition);
        DATA_FIELD(v, cameraX);
        DATA_FIELD(v, cameraY);
        DATA_FIELD(v, orbitsTopHeight);
        DATA_FIELD(v, orbitsTopRadius);
        DATA_FIELD(v, orbitsMiddleHeight);
        DATA_FIELD(v, orbitsMiddleRadius);
        DATA_FIELD(v, orbitsBottomHeight);
        DATA_FIELD(v, orbitsBottomRadius);
    }
};

struct MapWayPointData {
    int id = 0;
    int type = 0;  // 2: obstacle position
    // DataManager has no look-up for way points and hands out the whole table, so callers filter
    // by map and type themselves.
    int mapId = 0;
    int obstacleId = 0;
    float x = 0;
    float y = 0;
    float z = 0;
    float rotationX = 0;
    float rotationY = 0;
    float rotationZ = 0;

    template <class V>
    void Fields(V& v) {
        DATA_FIELD(v, id);
        DATA_FIELD(v, type);
        DATA_FIELD(v, mapId);
        DATA_FIELD(v, obstacleId);
        DATA_FIELD(v, x);
        DATA_FIELD(v, y);
        DATA_FIELD(v, z);
        DATA_FIELD(v, rotationX);
        DATA_FIELD(v, rotationY);
        DATA_FIELD(v, rotationZ);
    }
};

struct SelectScenePositionData {
    // DataManager has a method with the same name as this type, which hides the type inside that
    // class; that is why it is written there with a leading "::".
    int id = 0;
    int type = 0;  // 1: robot model, 2: its map
    int characterId = 0;
    int mapId = 0;
    float x = 0;
    float y = 0;
    float z = 0;
    float rotationX = 0;
    float rotationY = 0;
    float rotationZ = 0;
    float size = 0;

    template <class V>
    void Fields(V& v) {
        DATA_FIELD(v, id);
        DATA_FIELD(v, type);
        DATA_FIELD(v, characterId);
        DATA_FIELD(v, mapId);
        DATA_FIELD(v, x);
        DATA_FIELD(v, y);
        DATA_FIELD(v, z);
        DATA_FIELD(v, rotationX);
        DATA_FIELD(v, rotationY);
        DATA_FIELD(v, rotationZ);
        DATA_FIELD(v, size);
    }
};

// The close-up camera of one obstacle.
struct VcamOffsetData {
    // The look-up key, matched against ObstacleData.id. With more than one row for an obstacle,
    // the first is used.
    int obstacleId = 0;
    int mapId = 0;
    float camPosX = 0;
    float camPosY = 0;
    float camPosZ = 0;
    // Two angles are stored for the camera and one for the character; there is no field for the
    // others.
    float camRotationX = 0;
    float camRotationY = 0;
    float characterPosX = 0;
    float characterPosY = 0;
    float characterPosZ = 0;
    float characterRotationY = 0;

    template <class V>
    void Fields(V& v) {
        DATA_FIELD(v, obstacleId);
        DATA_FIELD(v, mapId);
        DATA_FIELD(v, camPosX);
        DATA_FIELD(v, camPosY);
        DATA_FIELD(v, camPosZ);
        DATA_FIELD(v, camRotationX);
        DATA_FIELD(v, camRotationY);
        DATA_FIELD(v, characterPosX);
        DATA_FIELD(v, characterPosY);
        DATA_FIELD(v, characterPosZ);
        DATA_FIELD(v, characterRotationY);
    }
};

// A collectible part found in play.
struct CharacterPartsCollectionData {
    // One robot can have many rows; they are fetched together as a list, which is empty for a
    // robot without collectible parts.
    int characterId = 0;
    int priceId = 0;
    // The missing-parts warning counts a row as owned by asking the user's data for this id.
    int itemId = 0;  // id under which the piece is owned
    std::string prefabName;

    template <class V>
    void Fields(V& v) {
        DATA_FIELD(v, characterId);
        DATA_FIELD(v, priceId);
        DATA_FIELD(v, itemId);
        DATA_FIELD(v, prefabName);
    }
};

// An ad slot: the name the tables use and the ad network's unit ids.
struct AdUnitData {
    // Text, unlike the numeric ids of the other records, and of the same type as their adUnitId
    // fields. In a default record it is empty.
    std::string id;
    // A plain number, so a value outside the listed ones is not refused by the record itself.
    int adType = 0;  // 0 None, 1 Reward, 2 Interstitial, 3 AppOpen, 4 Banner
    std::string androidId;
    std::string iOSId;

    template <class V>
    void Fields(V& v) {
        DATA_FIELD(v, id);
        DATA_FIELD(v, adType);
        DATA_FIELD(v, androidId);
        DATA_FIELD(v, iOSId);
    }
};
