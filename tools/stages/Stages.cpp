// The four play stages: fire station (Max), clinic garden (Perry), sky platform (Storm) and quarry
// (Anky). Each mode's six obstacles stand on the six spots around an open middle, in table order.
#include "Stages.h"

namespace stages {

namespace {

// Six spots in a wide ring around the middle, every two 12 m apart or more, each seen from the start
// camera in a direction of its own (no spot stands behind a nearer one).
std::vector<Spot> RingSpots() { return {{-6, -6}, {6, -6}, {-14, 3}, {14, 3}, {-6, 12}, {6, 12}}; }

// Joins the stage and model names into the key that placements refer to: "FireStation" and
// "TrashFire" give "Obs_FireStation_TrashFire". The stage prefix keeps keys apart when two stages
// share a model name, as the fire station and the sky platform do with CrateStack.
ObstacleDesign Design(const std::string& stage, const std::string& name, Kind kind, const std::string& look, Color main,
                  Color accent) {
    // Filled by position, so the values must follow the field order of ObstacleDesign. The atlas
    // name has the same form as StageDef::AtlasKey(), and the two agree as long as the caller
    // passes the stage's own name.
    return {"Obs_" + stage + "_" + name, kind, look, main, accent, "Obstacle_" + stage};
}

// Sets up the stage field by field; start and startHeading keep their defaults here and in the
// other three stages, so each robot begins at (0, 0, -13).
StageDef FireStation() {
    StageDef s;
    s.id = 1;
    s.name = "FireStation";
    s.devName = "Max";
    // Eleven colours, matched to Palette by position: ground, groundEdge, path, fence, then
    // fenceTop, building, roof, trim, then tree, trunk, far. Swapping two still compiles and
    // merely paints the wrong parts.
    s.colors = {{0.62f, 0.66f, 0.7f, 1},  {0.45f, 0.48f, 0.52f, 1}, {0.85f, 0.82f, 0.74f, 1}, {0.9f, 0.22f, 0.18f, 1},
                {1.0f, 0.85f, 0.2f, 1},   {0.78f, 0.3f, 0.22f, 1},  {0.92f, 0.2f, 0.16f, 1},  {0.96f, 0.93f, 0.86f, 1},
                {0.35f, 0.7f, 0.35f, 1},  {0.55f, 0.36f, 0.22f, 1}, {0.55f, 0.78f, 0.5f, 1}};
    s.skyboxTransition = 0.15f;
    // The model keys are built from this name, but the placements below spell them out in full.
    // Renaming the stage therefore means editing those strings too, or Model() finds nothing for
    // them.
    const std::string n = s.name;
    // Seven models for six spots: BrickWall stands only in the dino mode and ConeBarrier only in
    // the car mode.
    s.models = {Design(n, "TrashFire", Kind::fire, "bin", {0.55f, 0.6f, 0.66f, 1}, {0.3f, 0.3f, 0.32f, 1}),
                Design(n, "HayFire", Kind::fire, "hay", {0.95f, 0.8f, 0.35f, 1}, {0.7f, 0.45f, 0.2f, 1}),
                Design(n, "BarrelFire", Kind::fire, "barrel", {0.9f, 0.3f, 0.2f, 1}, {0.2f, 0.5f, 0.9f, 1}),
                Design(n, "OldShed", Kind::building, "shed", {0.8f, 0.3f, 0.22f, 1}, {0.35f, 0.35f, 0.4f, 1}),
                Design(n, "BrickWall", Kind::building, "brickwall", {0.85f, 0.42f, 0.28f, 1}, {0.9f, 0.9f, 0.85f, 1}),
                Design(n, "CrateStack", Kind::normal, "crates", {0.8f, 0.58f, 0.32f, 1}, {0.35f, 0.25f, 0.15f, 1}),
                Design(n, "ConeBarrier", Kind::normal, "cones", {1.0f, 0.55f, 0.1f, 1}, {0.95f, 0.95f, 0.3f, 1})};
    s.spots = RingSpots();
    // Each row is model key, action number, locked mark and index into spots. BarrelFire with 3,
    // 1, 4 is cleared by action 3, carries the mark and stands on spot 4, at x -6, z 12. In every
    // stage a mode uses each index from 0 to 5 once and marks one row as locked.
    s.modes[0] = {{"Obs_FireStation_TrashFire", 1, 0, 0}, {"Obs_FireStation_HayFire", 3, 0, 1},
                  {"Obs_FireStation_OldShed", 4, 0, 2},   {"Obs_FireStation_CrateStack", 5, 0, 3},
                  {"Obs_FireStation_BarrelFire", 3, 1, 4}, {"Obs_FireStation_BrickWall", 5, 0, 5}};
    // Action numbers belong to the mode, not to the model: OldShed takes action 4 in the dino mode
    // but 2 here.
    s.modes[1] = {{"Obs_FireStation_CrateStack", 2, 0, 0}, {"Obs_FireStation_TrashFire", 4, 0, 1},
                  {"Obs_FireStation_OldShed", 2, 0, 2},    {"Obs_FireStation_HayFire", 4, 0, 3},
                  {"Obs_FireStation_ConeBarrier", 5, 1, 4}, {"Obs_FireStation_BarrelFire", 4, 0, 5}};
    return s;
}

StageDef ClinicGarden() {
    StageDef s;
    s.id = 2;
    s.name = "ClinicGarden";
    s.devName = "Perry";
    s.colors = {{0.5f, 0.8f, 0.42f, 1},   {0.36f, 0.62f, 0.3f, 1}, {0.96f, 0.9f, 0.72f, 1},  {0.97f, 0.97f, 0.95f, 1},
                {0.55f, 0.78f, 0.95f, 1}, {0.97f, 0.97f, 0.95f, 1}, {0.55f, 0.78f, 0.95f, 1}, {0.93f, 0.25f, 0.3f, 1},
                {0.35f, 0.72f, 0.35f, 1}, {0.55f, 0.36f, 0.22f, 1}, {0.6f, 0.82f, 0.5f, 1}};
    s.skyboxTransition = 0.0f;
    const std::string n = s.name;
    s.models = {Design(n, "PatientBunny", Kind::patient, "bunny", {0.96f, 0.92f, 0.88f, 1}, {1.0f, 0.55f, 0.65f, 1}),
                Design(n, "PatientDuck", Kind::patient, "duck", {1.0f, 0.86f, 0.3f, 1}, {1.0f, 0.55f, 0.15f, 1}),
                Design(n, "PatientPuppy", Kind::patient, "puppy", {0.78f, 0.58f, 0.4f, 1}, {0.25f, 0.2f, 0.2f, 1}),
                Design(n, "SeedFlower", Kind::plantSeeds, "flower", {0.55f, 0.38f, 0.22f, 1}, {1.0f, 0.45f, 0.6f, 1}),
                Design(n, "SeedTree", Kind::plantSeeds, "tree", {0.5f, 0.35f, 0.2f, 1}, {0.95f, 0.25f, 0.25f, 1}),
                Design(n, "ThornBush", Kind::normal, "thorns", {0.25f, 0.5f, 0.28f, 1}, {0.6f, 0.35f, 0.55f, 1})};
    s.spots = RingSpots();
    s.modes[0] = {{"Obs_ClinicGarden_PatientBunny", 1, 0, 0}, {"Obs_ClinicGarden_SeedFlower", 4, 0, 1},
                  {"Obs_ClinicGarden_ThornBush", 3, 0, 2},    {"Obs_ClinicGarden_PatientDuck", 5, 0, 3},
                  {"Obs_ClinicGarden_SeedTree", 4, 1, 4},     {"Obs_ClinicGarden_PatientPuppy", 1, 0, 5}};
    // Same models on the same spots as the dino mode; only some action numbers change, and the
    // locked mark moves from SeedTree to PatientPuppy.
    s.modes[1] = {{"Obs_ClinicGarden_PatientBunny", 2, 0, 0}, {"Obs_ClinicGarden_SeedFlower", 4, 0, 1},
                  {"Obs_ClinicGarden_ThornBush", 1, 0, 2},    {"Obs_ClinicGarden_PatientDuck", 2, 0, 3},
                  {"Obs_ClinicGarden_SeedTree", 4, 0, 4},     {"Obs_ClinicGarden_PatientPuppy", 2, 1, 5}};
    return s;
}

StageDef SkyPlatform() {
    StageDef s;
    s.id = 3;
    s.name = "SkyPlatform";
    s.devName = "Storm";
    s.colors = {{0.68f, 0.82f, 0.98f, 1},  {0.4f, 0.62f, 0.95f, 1}, {0.97f, 0.97f, 0.95f, 1}, {0.4f, 0.62f, 0.95f, 1},
                {1.0f, 0.8f, 0.2f, 1},    {0.9f, 0.9f, 0.95f, 1},  {1.0f, 0.35f, 0.3f, 1},   {1.0f, 0.55f, 0.15f, 1},
                {0.45f, 0.78f, 0.45f, 1}, {0.55f, 0.36f, 0.22f, 1}, {1.0f, 1.0f, 1.0f, 1}};
    s.skyboxTransition = 0.05f;
    const std::string n = s.name;
    // The kind decides more than the look: StandingHeight() lifts the cloud and airborne models
    // off the ground, while BlockTower and CrateStack stay at 0.
    s.models = {Design(n, "RainCloud", Kind::cloud, "rain", {0.82f, 0.86f, 0.92f, 1}, {1.0f, 0.85f, 0.2f, 1}),
                Design(n, "StormCloud", Kind::cloud, "storm", {0.62f, 0.66f, 0.74f, 1}, {1.0f, 0.85f, 0.2f, 1}),
                Design(n, "Balloons", Kind::airborne, "balloons", {0.98f, 0.45f, 0.55f, 1}, {0.4f, 0.62f, 0.95f, 1}),
                Design(n, "Kite", Kind::airborne, "kite", {0.4f, 0.62f, 0.95f, 1}, {1.0f, 0.35f, 0.3f, 1}),
                Design(n, "BlockTower", Kind::building, "blocktower", {0.98f, 0.45f, 0.55f, 1}, {0.4f, 0.62f, 0.95f, 1}),
                Design(n, "CrateStack", Kind::normal, "crates", {0.9f, 0.75f, 0.55f, 1}, {0.4f, 0.62f, 0.95f, 1})};
    s.spots = RingSpots();
    // Things in the air stand on the far spots, so that from the start none floats in front of another.
    s.modes[0] = {{"Obs_SkyPlatform_RainCloud", 1, 0, 2}, {"Obs_SkyPlatform_Balloons", 5, 0, 3},
                  {"Obs_SkyPlatform_CrateStack", 3, 0, 0}, {"Obs_SkyPlatform_BlockTower", 5, 0, 1},
                  {"Obs_SkyPlatform_StormCloud", 1, 1, 4}, {"Obs_SkyPlatform_Kite", 4, 0, 5}};
    // Row order is table order and need not follow the spot index. The spots match the dino mode,
    // so the two ground models keep the near spots 0 and 1 here as well.
    s.modes[1] = {{"Obs_SkyPlatform_RainCloud", 2, 0, 2}, {"Obs_SkyPlatform_Balloons", 4, 0, 3},
                  {"Obs_SkyPlatform_CrateStack", 4, 0, 0}, {"Obs_SkyPlatform_BlockTower", 5, 0, 1},
                  {"Obs_SkyPlatform_StormCloud", 2, 0, 4}, {"Obs_SkyPlatform_Kite", 3, 1, 5}};
    // The flying car acts on things on the ground from above them.
    s.standHeight[1] = 3.0f;
    return s;
}

StageDef Quarry() {
    StageDef s;
    s.id = 4;
    s.name = "Quarry";
    s.devName = "Anky";
    s.colors = {{0.93f, 0.76f, 0.48f, 1}, {0.72f, 0.5f, 0.3f, 1},  {0.82f, 0.64f, 0.4f, 1}, {0.95f, 0.75f, 0.15f, 1},
                {0.2f, 0.2f, 0.22f, 1},   {0.7f, 0.55f, 0.4f, 1},  {1.0f, 0.8f, 0.15f, 1},  {0.2f, 0.2f, 0.22f, 1},
                {0.5f, 0.7f, 0.35f, 1},   {0.55f, 0.36f, 0.22f, 1}, {0.85f, 0.68f, 0.45f, 1}};
    s.skyboxTransition = 0.45f;
    const std::string n = s.name;
    // Five models fill six spots because BrushFire is placed twice in each mode.
    s.models = {Design(n, "RockWall", Kind::building, "rockwall", {0.62f, 0.58f, 0.55f, 1}, {0.5f, 0.45f, 0.42f, 1}),
                Design(n, "StonePile", Kind::building, "stonepile", {0.7f, 0.62f, 0.55f, 1}, {0.55f, 0.5f, 0.45f, 1}),
                Design(n, "BrushFire", Kind::fire, "brush", {0.7f, 0.6f, 0.3f, 1}, {0.4f, 0.3f, 0.2f, 1}),
                Design(n, "SeedCactus", Kind::plantSeeds, "cactus", {0.72f, 0.5f, 0.3f, 1}, {1.0f, 0.45f, 0.6f, 1}),
                Design(n, "Boulder", Kind::normal, "boulder", {0.6f, 0.56f, 0.52f, 1}, {0.48f, 0.44f, 0.4f, 1})};
    s.spots = RingSpots();
    // The wide rock wall stands at a side spot and the low seed at the back: nothing hides behind either.
    s.modes[0] = {{"Obs_Quarry_RockWall", 5, 0, 2},  {"Obs_Quarry_BrushFire", 1, 0, 1},
                  {"Obs_Quarry_SeedCactus", 1, 0, 4}, {"Obs_Quarry_Boulder", 3, 0, 3},
                  {"Obs_Quarry_StonePile", 2, 1, 0}, {"Obs_Quarry_BrushFire", 1, 0, 5}};
    // The two BrushFire rows differ in action, 2 on spot 1 and 4 on spot 5, so a model key alone
    // does not identify a placement within a mode.
    s.modes[1] = {{"Obs_Quarry_RockWall", 3, 0, 2},   {"Obs_Quarry_BrushFire", 2, 0, 1},
                  {"Obs_Quarry_SeedCactus", 4, 0, 4}, {"Obs_Quarry_Boulder", 3, 1, 3},
                  {"Obs_Quarry_StonePile", 3, 0, 0},  {"Obs_Quarry_BrushFire", 4, 0, 5}};
    return s;
}

}  // namespace

// Looks a placement's model string up among this stage's designs by exact match and returns null
// when there is none. The pointer leads into the models vector, so it lasts only while this
// StageDef lives and that vector is not changed; do not call it on a temporary and keep the
// result.
const ObstacleDesign* StageDef::Model(const std::string& key) const {
    // The loop variable has to be a reference: with a copy, the returned address would point at a
    // local that is already gone.
    for (const ObstacleDesign& m : models)
        if (m.key == key) return &m;
    return nullptr;
}

// Builds all four anew on every call, in order of id, so index 0 holds id 1. Callers own the
// result and should hold on to it while using pointers from Model().
std::vector<StageDef> Stages() { return {FireStation(), ClinicGarden(), SkyPlatform(), Quarry()}; }

// Kinds without a line of their own stand on the ground at 0, so a new floating kind needs its own
// case here. RainCloud gets 4.8, Kite 4.2 and a patient 0.
float StandingHeight(Kind kind) {
    if (kind == Kind::cloud) return 4.8f;
    if (kind == Kind::airborne) return 4.2f;
    return 0.0f;
}

}  // namespace stages
