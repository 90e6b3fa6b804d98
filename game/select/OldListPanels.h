// List classes kept from older scenes that carry no behaviour: their operations do nothing (the
// one that takes four arguments only keeps them).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

// Declares four components that hold data or merely exist as types. Two of them expose object
// links and a name through Fields, and their operations have empty bodies apart from one setter.
// The other two add nothing to Behaviour but a distinct type.
class CharacterScroll : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> characterCreate;
    std::string pieceName;
    void Fields(engine::FieldVisitor& v) override {
        Behaviour::Fields(v);
        MARVASK_FIELD(v, characterCreate);
        MARVASK_FIELD(v, pieceName);
    }
    void Init() {}
    // The parameters are unnamed because the body ignores them; the signature still fixes what
    // callers must pass.
    void ScrollRemove(const std::vector<engine::Ref<engine::GameObject>>&, int) {}
};

class CharacterScrollMap : public engine::Behaviour {
public:
    // Not passed to Fields, unlike the four links below, so the visitor never sees it.
    float lastMosuePosX = 0;
    engine::Ref<engine::GameObject> selectedObject;
    engine::Ref<engine::GameObject> clear;
    engine::Ref<engine::GameObject> setting;
    engine::Ref<engine::GameObject> camerahelper;
    void Fields(engine::FieldVisitor& v) override {
        Behaviour::Fields(v);
        MARVASK_FIELD(v, selectedObject);
        MARVASK_FIELD(v, clear);
        MARVASK_FIELD(v, setting);
        MARVASK_FIELD(v, camerahelper);
    }
    void Init() {}
    void ScrollMap() {}
    // Overwrites all four links on each call; the last argument goes to camerahelper.
    void Initssssssssss(engine::GameObject* selected, engine::GameObject* clearObject, engine::GameObject* settingObject,
                        engine::GameObject* camera) {
        selectedObject = selected;
        clear = clearObject;
        setting = settingObject;
        camerahelper = camera;
    }
};

class UIItemSelectCharacter : public engine::Behaviour {};

class SelectTheme : public engine::Behaviour {};
