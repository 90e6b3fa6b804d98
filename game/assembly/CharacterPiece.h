// CharacterPiece: the view of one robot part (every assembly slot and its dragged copy): material
// modes of its meshes, layers and the build burst. Holds the part's settings; its behaviour comes
// with the assembly puzzle.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Shader.h"
#include "game/assembly/CharacterMats.h"
#include "game/assembly/CharacterPiecePool.h"

class CharacterPiece : public engine::Behaviour {
public:
    std::vector<engine::Ref<CharacterMats>> charactermats;
    engine::Ref<CharacterPieceItem> characterPieceItem;
    int useLayerUI = 0;
    int useLayerName = 0;
    int notUseLayerName = 0;
    engine::Vector3 buildEffectSize{3.0f, 3.0f, 3.0f};
    engine::Vector3 effectRoot{0.0f};
    engine::Ref<engine::GameObject> effect;
    engine::Ref<engine::GameObject> buildEffectPrefab;
    float time = 1.0f;
    // Shader names handed to the material holders ("Standard", "Diffuse", "Diffuse Alpha Blended").
    std::string standardShader = "Standard";
    std::string diffuseShader = "Diffuse";
    std::string alphaBlendedShader = "Diffuse Alpha Blended";

    void Fields(engine::FieldVisitor& v) override {
        Behaviour::Fields(v);
        MARVASK_FIELD(v, charactermats);
        MARVASK_FIELD(v, characterPieceItem);
        MARVASK_FIELD(v, useLayerUI);
        MARVASK_FIELD(v, useLayerName);
        MARVASK_FIELD(v, notUseLayerName);
        MARVASK_FIELD(v, buildEffectSize);
        MARVASK_FIELD(v, effectRoot);
        MARVASK_FIELD(v, effect);
        MARVASK_FIELD(v, buildEffectPrefab);
        MARVASK_FIELD(v, time);
        MARVASK_FIELD(v, standardShader);
        MARVASK_FIELD(v, diffuseShader);
        MARVASK_FIELD(v, alphaBlendedShader);
    }
};
