// MarkController: making, showing, hiding and removing the stage's marks.
#include "game/rewards/MarkController.h"

#include "engine/core/Debug.h"
#include "engine/core/Document.h"
#include "game/world/MapManager.h"
#include "game/world/ObstacleController.h"

// Builds one mark for each usable carrier in the MapManager's list and handles the marks as a
// group. Init needs the MapManager to exist with its carriers listed. Mark::ClickMark fills mark
// and target, and RemoveMark then uses them to decide whether the used mark goes or stays for
// further hits.
void MarkController::Fields(engine::FieldVisitor& v) {
    Singleton::Fields(v);
    MARVASK_FIELD(v, root);
    MARVASK_FIELD(v, markSetting);
    MARVASK_FIELD(v, markArea);
    MARVASK_FIELD(v, controlAreas);
}

void MarkController::Init() {
    MapManager* map = MapManager::Instance.get();
    if (!map) {
        engine::Debug::LogError("MarkController: no MapManager, so the stage has no marks");
        return;
    }
    engine::Transform* parent = root ? root->transform() : transform();
    // A copy: a carrier may leave the list while its mark is being made.
    std::vector<MarkableRef> carriers = map->markables;
    for (const MarkableRef& carrier : carriers) {
        IMarkable* m = carrier.get();
        if (!m) continue;
        MarkData data = markSetting.GetData(m->Type());
        // A type without a template costs only that carrier its mark; the loop goes on with the
        // others.
        if (!data.prefab) {
            engine::Debug::LogError("MarkController: no mark template for the mark type " +
                                    std::to_string(static_cast<int>(m->Type())) + " of carrier " +
                                    std::to_string(m->Id()));
            continue;
        }
        engine::GameObject* clone = engine::Instantiate(data.prefab.get(), parent);
        clone->name = data.prefab->name + "_" + std::to_string(m->Id());
        clone->SetActive(true);
        Mark* made = clone->GetComponent<Mark>();
        if (!made) {
            engine::Debug::LogError("MarkController: the mark template \"" + data.prefab->name + "\" has no Mark");
            engine::Object::Destroy(clone);
            continue;
        }
        made->Init(carrier, markArea.get());
        marks.emplace_back(made);
    }
}

// Switches the parent object as a whole, whereas ShowMarks and HideMarks work on each mark's
// button and animation.
void MarkController::ActiveMark(bool isActive) {
    if (root) root->SetActive(isActive);
}

void MarkController::RemoveMark() {
    engine::Transform* carrier = target.get();
    ObstacleController* obstacle = carrier ? carrier->gameObject()->GetComponent<ObstacleController>() : nullptr;
    Mark* used = mark.get();
    if (!used) {
        isRemove = false;
        return;
    }
    // A target without an ObstacleController gives 0 and 0, which are equal, so its mark goes
    // after one use. An obstacle with breakCount 3 and currentCount 1 keeps its mark.
    int breakCount = obstacle ? obstacle->breakCount : 0;
    int currentCount = obstacle ? obstacle->currentCount : 0;
    if (breakCount == currentCount) {
        // Set before the carrier is called, so that Mark::ClickMark ignores clicks until the
        // removal is done.
        isRemove = true;
        // The carrier is told first, while the mark that holds the reference to it still exists.
        used->MarkableRegist();
        used->RemoveMark();
        isRemove = false;
    } else {
        isRemove = false;
        used->MarkableRegist();
    }
}

void MarkController::ShowMarks() {
    // Walks a copy, because Mark::RemoveMark erases from marks and would upset a running loop;
    // empty references are skipped.
    for (const auto& m : std::vector<engine::Ref<Mark>>(marks))
        if (m) m->Show();
}

void MarkController::HideMarks() {
    for (const auto& m : std::vector<engine::Ref<Mark>>(marks))
        if (m) m->Hide();
}
