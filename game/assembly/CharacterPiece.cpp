// The part view's material forwarding, layers, pool return and build burst.
#include "game/assembly/CharacterPiece.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Document.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "game/select/CameraController.h"
#include "game/sound/SoundManager.h"

// Controls the look of one robot part by passing calls on to the material holders found beneath
// it, and plays a burst from a cloned template. Awake gathers the holders and layer numbers that
// the forwarding methods rely on, so until it has run they have nothing current to work with.
// Target highlighting combines shader, blend mode, alpha and layer in a fixed order. Empty holder
// references are skipped.
void CharacterPiece::Methods(engine::MethodTable& t) {
    t.Add("SetStandardShader", &CharacterPiece::SetStandardShader);
    t.Add("SetDiffuseShader", &CharacterPiece::SetDiffuseShader);
    t.Add("OverUI", &CharacterPiece::OverUI);
    t.Add("OnUI", &CharacterPiece::OnUI);
    t.Add("Hide", &CharacterPiece::Hide);
    t.Add("ShowBuildEffect", &CharacterPiece::ShowBuildEffect);
}

void CharacterPiece::Awake() {
    charactermats.clear();
    // Passing true also takes in holders on inactive children, so a mesh that is hidden now still
    // follows later material changes.
    for (CharacterMats* mats : GetComponentsInChildren<CharacterMats>(true)) charactermats.emplace_back(mats);
    if (!characterPieceItem) characterPieceItem = GetComponent<CharacterPieceItem>();
    useLayerUI = engine::LayerMask::NameToLayer("UI");
    useLayerName = engine::LayerMask::NameToLayer("OverUI");
    notUseLayerName = engine::LayerMask::NameToLayer("Default");
}

void CharacterPiece::SetStandardShader() {
    engine::Shader* shader = engine::Shader::Find(standardShader);
    for (auto& mats : charactermats)
        if (mats) mats->SetStandardShader(shader);
}

void CharacterPiece::SetDiffuseShader() {
    engine::Shader* diffuse = engine::Shader::Find(diffuseShader);
    engine::Shader* alphaBlended = engine::Shader::Find(alphaBlendedShader);
    for (auto& mats : charactermats)
        if (mats) mats->SetDiffuseShader(diffuse, alphaBlended);
}

void CharacterPiece::SetOpaque() {
    for (auto& mats : charactermats)
        if (mats) mats->SetOpaque();
}

void CharacterPiece::SetTransparent() {
    for (auto& mats : charactermats)
        if (mats) mats->SetTransparent();
}

void CharacterPiece::SetOpacity(float opacity) {
    for (auto& mats : charactermats)
        if (mats) mats->SetOpacity(opacity);
}

void CharacterPiece::SetChangeColor() {
    for (auto& mats : charactermats)
        if (mats) mats->SetChangeColor();
}

// SetStandardShader returns see-through materials to opaque, so SetTransparent has to follow it;
// the pulse then writes this frame's alpha over whatever alpha was there.
void CharacterPiece::PulseAsTarget() {
    SetStandardShader();
    SetTransparent();
    SetChangeColor();
    ChildrenToLayer(useLayerName);
}

// Uses the order of PulseAsTarget with alpha fixed at 0. A later pulse computes its alpha from the
// clock, so the 0 left here does not hold it back.
void CharacterPiece::ClearAsTarget() {
    SetStandardShader();
    SetTransparent();
    SetOpacity(0.0f);
    ChildrenToLayer(engine::LayerMask::NameToLayer("Default"));
}

// Reaches direct children only, whereas SetLayer goes to the holders' own objects at whatever
// depth they sit. A negative layer number changes nothing.
void CharacterPiece::ChildrenToLayer(int layer) {
    if (layer < 0) return;
    engine::Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->layer = layer;
}

void CharacterPiece::ShadowOff() {
    for (auto& mats : charactermats)
        if (mats) mats->ShadowOff();
}

void CharacterPiece::SetLayer(int layer) {
    if (layer < 0) return;
    for (auto& mats : charactermats)
        if (mats) mats->gameObject()->layer = layer;
}

void CharacterPiece::OverUI() {
    SetLayer(useLayerName);
}
void CharacterPiece::OnUI() {
    SetLayer(useLayerUI);
}

void CharacterPiece::Hide() {
    if (!characterPieceItem) characterPieceItem = GetComponent<CharacterPieceItem>();
    if (characterPieceItem) characterPieceItem->Hide();
}

void CharacterPiece::ShowBuildEffect() {
    engine::GameObject* prefab = buildEffectPrefab.get();
    if (!prefab) return;
    // The scale goes onto the template before cloning, so the clone starts with it; the template
    // keeps it too.
    prefab->transform()->SetLocalScale(buildEffectSize);
    effectRoot = transform()->position();
    // The identity rotation stays in use when there is no camera rig.
    engine::Quaternion turn = engine::Quat::identity();
    if (CameraController* rig = CameraController::Instance.get()) turn = rig->transform()->rotation();
    engine::GameObject* clone = engine::Instantiate(prefab, effectRoot, turn);
    if (!clone) return;
    // The template waits inactive in its scene; its clone plays.
    clone->SetActive(true);
    effect = clone;
    if (SoundManager* sound = SoundManager::Instance.get()) {
        for (engine::AudioSource* source : clone->GetComponentsInChildren<engine::AudioSource>(true))
            if (source->clip) sound->SFXPlay(source->clip);
    }
    // The destruction is delayed by `time`, 1 second by default, so `effect` refers to a live
    // clone only for that long.
    engine::Object::Destroy(clone, time);
}
