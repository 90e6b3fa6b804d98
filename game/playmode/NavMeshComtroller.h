// NavMeshComtroller: picks the walkable surface of the stage for the robot's approach by the robot
// (four navigation data sets, one per stage layout) when the scene starts.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavMesh.h"

class NavMeshComtroller : public engine::Behaviour {
public:
    // By character id: 1 or 5 -> entry 0, 2 or 6 -> 1, 3 or 7 -> 2, 4 or 8 -> 3.
    std::vector<engine::NavMeshDataPtr> navMehDatas;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

    // The entry for a character id, or -1 for an id that keeps the scene's navigation data.
    static int EntryFor(int characterId);
    // Removes every navigation data set and adds the chosen one. False only while the chosen set
    // has not been built: it is not swapped in then (the robot would have nowhere to walk).
    bool Apply(int characterId);

private:
    // The stage builds its surface as it is laid out: waits for it to the end of the first frame.
    engine::Coroutine IApply(int characterId);
};
