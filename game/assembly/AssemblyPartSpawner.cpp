// The puzzle's builder: the model, the stage's tray cells and the stage's part copies, all pooled.
#include "game/assembly/AssemblyPartSpawner.h"

#include "engine/core/Debug.h"
#include "engine/core/Document.h"
#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "game/assembly/AssemblyRay.h"
#include "game/assembly/CharacterCheck.h"
#include "game/assembly/CharacterPiece.h"
#include "game/assembly/CharacterPuzzleManager.h"
#include "game/assembly/PartIMGConverter.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/flow/AddressablesSelectLoadData.h"
#include "game/playmode/CharacterBehaviour.h"

// Builds one stage of the puzzle in three steps: Init gets the robot's model from a pool, fills
// the tray with a cell per data row, then opens the stage's group and makes a copy of each slot in
// it. Slots, copies and cells end up in three lists that belong together by index, so their order
// matters. Pools are kept in maps, by asset for models and by slot for copies, and are also listed
// with CharacterPuzzleManager. CreatePuzzle relies on the model and the cells being there already.
void AssemblyPartSpawner::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, scrollView);
    MARVASK_FIELD(v, characterPieceIMGPool);
    MARVASK_FIELD(v, characterPiecePoolPrefab);
    MARVASK_FIELD(v, characterClonePoolPrefab);
    MARVASK_FIELD(v, buildEffectPrefab);
}

// Depth 0 is passed to the camera and the resulting z is dropped, since the pools place their
// instances by x and y.
engine::Vector2 AssemblyPartSpawner::PointerWorldPoint() {
    engine::Vector3 p = AssemblyScreenToWorld(engine::Input::pointerPosition(), 0.0f);
    return {p.x, p.y};
}

// Takes direct children only, in sibling order, which is what fixes the index of each stage group
// and slot. A null parent gives an empty list.
std::vector<engine::Ref<engine::GameObject>> AssemblyPartSpawner::GetObjChildren(engine::GameObject* parent) {
    std::vector<engine::Ref<engine::GameObject>> children;
    if (!parent) return children;
    engine::Transform* t = parent->transform();
    for (int i = 0; i < t->childCount(); ++i) children.emplace_back(t->GetChild(i)->gameObject());
    return children;
}

void AssemblyPartSpawner::Init(const CharacterData& characterData, int currentStage) {
    // Cleared first, so a robot in the wrong mode or a missing DataManager leads to an empty tray
    // and not to the rows of the stage before.
    characterPieceDatas.clear();
    if (characterData.modeNum == Statics::CharacterModeId) {
        // Stages count from 0 here and from 1 in the data: currentStage 0 asks for stage 1,
        // currentStage 2 for stage 3.
        if (DataManager* data = DataManager::Instance.get())
            characterPieceDatas = data->GetPuzzlePieceIdByStageId(Statics::CharacterId, currentStage + 1,
                                                                  Statics::CharacterModeId);
        std::shared_ptr<engine::Json> asset;
        if (AddressablesSelectLoadData* loader = AddressablesSelectLoadData::Instance.get())
            asset = loader->GetAssetByKey<engine::Json>(characterData.prefabName);
        if (asset)
            CharacterCloneSpawn(asset, PointerWorldPoint());
        else
            engine::Debug::LogError("AssemblyPartSpawner: the assembly model \"" + characterData.prefabName +
                                    "\" is not loaded");
    } else {
        engine::Debug::LogError("AssemblyPartSpawner: robot " + std::to_string(characterData.id) +
                                " is in mode " + std::to_string(characterData.modeNum) +
                                ", not the chosen mode " + std::to_string(Statics::CharacterModeId) +
                                "; nothing to assemble");
    }
    CreateIMGPiece(characterPieceDatas);
    CreatePuzzle(currentStage);
}

void AssemblyPartSpawner::CharacterCloneSpawn(const std::shared_ptr<engine::Json>& asset,
                                              engine::Vector2 position) {
    if (!asset) return;
    engine::Ref<CharacterClonePool> pool;
    // The key is the loaded document's pointer, not its content, so the same model loaded again as
    // a new object gets a pool of its own. An entry whose pool is gone counts as not found and is
    // built anew.
    if (auto it = characterClonePools.find(asset); it != characterClonePools.end()) pool = it->second;
    if (!pool) {
        std::string name = engine::JsonText(*asset, "name", "Model");
        engine::GameObject* poolObject =
            characterClonePoolPrefab ? engine::Instantiate(characterClonePoolPrefab.get(), transform())
                                     : engine::GameObject::Create(name, transform());
        poolObject->SetActive(true);
        poolObject->name = name;
        CharacterClonePool* made = poolObject->GetComponent<CharacterClonePool>();
        if (!made) made = poolObject->AddComponent<CharacterClonePool>();
        // The template is built once under a hidden holder, so it never wakes itself.
        engine::GameObject* holder = engine::GameObject::Create("Template", poolObject->transform());
        holder->SetActive(false);
        engine::DocumentResult built = engine::Documents::BuildObject(*asset, holder->transform(), name);
        for (const std::string& error : built.errors)
            engine::Debug::LogError("AssemblyPartSpawner: " + error);
        if (built.roots.empty()) return;
        engine::GameObject* model = built.roots.front();
        if (!model->GetComponent<CharacterCloneItem>()) model->AddComponent<CharacterCloneItem>();
        // The behaviour is linked to the item on the template, after the item is sure to exist and
        // before anything is popped.
        if (auto* behaviour = model->GetComponent<CharacterBehaviour>())
            behaviour->characterCloneItem = model->GetComponent<CharacterCloneItem>();
        made->poolTemplate = model;
        pool = made;
        // Recorded only once the template is complete, so a document that yields no root is tried
        // again on the next call.
        characterClonePools[asset] = pool;
        if (CharacterPuzzleManager* manager = CharacterPuzzleManager::Instance.get())
            manager->characterClonePools.push_back(pool);
    }
    ::CharacterCloneObject* popped = pool->Pop(position);
    characterCloneObject = popped ? popped->instance : engine::Ref<engine::GameObject>();
    engine::GameObject* model = characterCloneObject.get();
    if (!model) return;
    // Set up while every part is still active (the display shader reaches each stage's first part),
    // then every stage group is hidden until its stage is built.
    if (auto* behaviour = model->GetComponent<CharacterBehaviour>()) behaviour->Init();
    // The model's direct children are the stage groups. A pooled model may come back with an
    // earlier stage still showing, and this hides it as well.
    for (auto& group : GetObjChildren(model)) group->SetActive(false);
}

void AssemblyPartSpawner::CreateIMGPiece(const std::vector<CharacterPieceData>& rows) {
    // The list holds the current stage's cells only; the numbering below starts from its size.
    characterPieceIMGChildObjects.clear();
    CharacterPieceIMGPool* pool = characterPieceIMGPool.get();
    if (!pool) return;
    engine::Vector3 here = transform()->position();
    for (const CharacterPieceData& row : rows) {
        CharacterPieceIMGObject* cell = pool->Pop(engine::Vector2(here.x, here.y));
        engine::GameObject* object = cell ? cell->instance.get() : nullptr;
        // A cell that could not be popped takes no number and no place in the list, so names stay
        // gapless: with two cells listed, the next one is "Cell_3".
        if (!object) continue;
        // Stable names for whoever drives the tray: the k-th cell of the stage is "Cell_k".
        object->name = "Cell_" + std::to_string(characterPieceIMGChildObjects.size() + 1);
        if (auto* converter = object->GetComponent<PartIMGConverter>())
            converter->Init(row, pool->gameObject());
        characterPieceIMGChildObjects.emplace_back(object);
    }
}

void AssemblyPartSpawner::CreatePuzzle(int currentStage) {
    engine::GameObject* model = characterCloneObject.get();
    if (!model) return;
    engine::Transform* root = model->transform();
    // The stage is a child index of the model: with three groups, 0 to 2 pass and 3 is refused
    // before GetChild is reached. The lists of slots and copies are then left as they were.
    if (currentStage < 0 || currentStage >= root->childCount()) {
        engine::Debug::LogError("AssemblyPartSpawner: \"" + model->name + "\" has no stage " +
                                std::to_string(currentStage + 1));
        return;
    }
    engine::GameObject* group = root->GetChild(currentStage)->gameObject();
    // Init hid each group, so the one being built has to be shown again before its slots are used.
    group->SetActive(true);
    characterClonePartObject = group;
    characterClonePartChildObjects = GetObjChildren(group);
    CharacterPuzzleManager* manager = CharacterPuzzleManager::Instance.get();
    if (manager) manager->MovetoCamera(group);
    auto* behaviour = model->GetComponent<CharacterBehaviour>();
    // The camera turn is optional: a model with fewer steps than stage groups keeps the rotation
    // it has for the later stages. The range was checked above, so the cast to size_t cannot meet
    // a negative number.
    if (manager && behaviour && currentStage < static_cast<int>(behaviour->steps.size())) {
        const CharacterBehaviour::Step& step = behaviour->steps[static_cast<size_t>(currentStage)];
        manager->RotateCamera(step.rotate, step.rotateX);
    }
    // CharacterPieceSpawn appends to this list, so it must be empty before the loop runs.
    characterPieceObjects.clear();
    for (auto& slot : characterClonePartChildObjects) CharacterPieceSpawn(slot.get(), PointerWorldPoint());
    // Runs after the copies are made, so a copy first made in the loop above duplicates its slot
    // before the slot turns transparent. At opacity 0 the slots stay active but cannot be seen.
    for (auto& slot : characterClonePartChildObjects) {
        if (auto* piece = slot->GetComponent<CharacterPiece>()) {
            piece->SetStandardShader();
            piece->SetTransparent();
            piece->SetOpacity(0.0f);
        }
    }
    // A mismatch means slot k and cell k no longer surely belong together. It is reported and the
    // build goes on.
    if (characterClonePartChildObjects.size() != characterPieceIMGChildObjects.size())
        engine::Debug::LogError("AssemblyPartSpawner: stage " + std::to_string(currentStage + 1) + " of \"" +
                                model->name + "\" has " +
                                std::to_string(characterClonePartChildObjects.size()) + " slots for " +
                                std::to_string(characterPieceIMGChildObjects.size()) + " parts");
    // The check is given the number of copies really made, not the number of data rows: five slots
    // with one failed pop give 4.
    if (auto* check = GetComponent<CharacterCheck>())
        check->SetNumber(static_cast<int>(characterPieceObjects.size()));
}

void AssemblyPartSpawner::CharacterPieceSpawn(engine::GameObject* slot, engine::Vector2 position) {
    if (!slot) return;
    engine::Ref<CharacterPiecePool> pool;
    // Each slot has its own pool, keyed by its address, so building the same stage of the same
    // model again reuses the copies.
    if (auto it = characterPiecePools.find(slot); it != characterPiecePools.end()) pool = it->second;
    if (!pool) {
        engine::GameObject* poolObject =
            characterPiecePoolPrefab ? engine::Instantiate(characterPiecePoolPrefab.get(), transform())
                                     : engine::GameObject::Create(slot->name, transform());
        poolObject->SetActive(true);
        poolObject->name = slot->name;
        CharacterPiecePool* made = poolObject->GetComponent<CharacterPiecePool>();
        if (!made) made = poolObject->AddComponent<CharacterPiecePool>();
        // Every copy is a duplicate of its slot and finds its way back through this item.
        if (!slot->GetComponent<CharacterPieceItem>()) slot->AddComponent<CharacterPieceItem>();
        // Done before the first pop, so the copies are duplicated with the effect in place. A slot
        // with its own effect keeps it.
        if (auto* piece = slot->GetComponent<CharacterPiece>(); piece && !piece->buildEffectPrefab)
            piece->buildEffectPrefab = buildEffectPrefab;
        // The slot in the model serves as the template itself; no separate hidden one is built as
        // for the model.
        made->poolTemplate = slot;
        pool = made;
        characterPiecePools[slot] = pool;
        if (CharacterPuzzleManager* manager = CharacterPuzzleManager::Instance.get())
            manager->characterPiecePools.push_back(pool);
    }
    CharacterPieceObject* popped = pool->Pop(position);
    engine::GameObject* copy = popped ? popped->instance.get() : nullptr;
    if (!copy) return;
    if (auto* piece = copy->GetComponent<CharacterPiece>()) {
        // Set on each pop, because a reused copy may come back with the look it had when it was
        // last in play.
        piece->SetDiffuseShader();
        piece->Hide();
    }
    // Appended in slot order, so copy k belongs to slot k as long as no earlier slot failed to
    // give one.
    characterPieceObjects.emplace_back(copy);
}
