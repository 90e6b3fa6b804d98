// CharacterPiece: the view of one robot part (every assembly slot and its dragged copy): material
// modes of its meshes, layers and the build burst.
#pragma once

#include <string>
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

    // The piece on a slot object (none for an empty reference).
    static CharacterPiece* Of(const engine::Ref<engine::GameObject>& object) {
        return object ? object->GetComponent<CharacterPiece>() : nullptr;
    }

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
    static void Methods(engine::MethodTable& t);

    // Finds the material holders below, the pool back link and the three layer numbers.
    void Awake() override;

    // Each applies the holders' operation of the same name, in hierarchy order.
    void SetStandardShader();
    void SetDiffuseShader();
    void SetOpaque();
    void SetTransparent();
    void SetOpacity(float opacity);
    void SetChangeColor();
    // The slot as the target of a drag: drawn see-through over the interface and pulsing (call it
    // every frame it shows); and back to invisible on the default layer.
    void PulseAsTarget();
    void ClearAsTarget();
    void ShadowOff();
    // Every holder's object on layer "OverUI" / "UI".
    void OverUI();
    void OnUI();
    // Returns a pooled copy to its pool (a slot, which is not pooled, stays).
    void Hide();
    // The burst when the part sits: a clone of the template at the part, turned like the rig, with
    // its sounds played once, removed after `time` seconds.
    void ShowBuildEffect();

    int UseLayerUI() const { return useLayerUI; }
    int UseLayerName() const { return useLayerName; }
    int NotUseLayerName() const { return notUseLayerName; }

private:
    void SetLayer(int layer);
    void ChildrenToLayer(int layer);
};
