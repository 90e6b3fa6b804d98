// ObstacleDestruction: cracks, sheds, bursts, burns, extinguishes, cures and germinates.
#include "game/world/ObstacleDestruction.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "game/sound/SoundManager.h"
#include "game/world/EnvironmentMat.h"
#include "game/world/ObstacleDebris.h"
#include "game/world/PatientHealBehaviour.h"
#include "game/world/PlantGrowUpBehaviour.h"
#include "game/world/WorldEffects.h"

namespace {
// How long a burst or heal effect stays before it fades away.
constexpr float kBurstEffectTime = 2.5f;

// A missing clip or sound manager means silence, so callers need no checks of their own.
void PlayOnce(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->SFXPlay(clip);
}
}  // namespace

void ObstacleDestruction::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, isHaveSubEffect);
    MARVASK_FIELD(v, destructionEffect);
    MARVASK_FIELD(v, effectPos);
    MARVASK_FIELD(v, effectScale);
    MARVASK_FIELD(v, crackSound);
    MARVASK_FIELD(v, explosionSound);
    MARVASK_FIELD(v, navMeshObstacle);
}

void ObstacleDestruction::Methods(engine::MethodTable& t) {
    t.Add("PhysicallyExplosion", &ObstacleDestruction::PhysicallyExplosion);
}

// Both lists are rebuilt from scratch, so a repeated call adds no duplicates. Inactive pieces are
// collected too.
void ObstacleDestruction::Awake() {
    obstaclePartsCollider.clear();
    for (engine::Collider* c : gameObject()->GetComponents<engine::Collider>()) obstaclePartsCollider.emplace_back(c);
    obstacleDebrises.clear();
    for (ObstacleDebris* piece : GetComponentsInChildren<ObstacleDebris>(true)) obstacleDebrises.emplace_back(piece);
}

// `body` may be null; Explosion then bursts around the obstacle's own transform. The stored type
// is what Explosion hands to each piece.
void ObstacleDestruction::Init(ObstacleType type, EnvironmentMat* body) {
    obstacleType = type;
    environmentMat = body;
}

// Returns a snapshot of raw pointers, so take a new one after each wait: pieces may have been
// destroyed meanwhile.
std::vector<ObstacleDebris*> ObstacleDestruction::AttachedPieces() const {
    std::vector<ObstacleDebris*> out;
    for (const auto& piece : obstacleDebrises)
        if (piece) out.push_back(piece.get());
    return out;
}

// A count of 1 cracks every attached piece; any other count sheds some of them.
void ObstacleDestruction::CheckCount(int currentCount, int maxDropPiece) {
    if (currentCount == 1) {
        for (ObstacleDebris* piece : AttachedPieces()) piece->SetCrack();
    } else {
        // The upper bound is exclusive, as the index draw in SetDropCounts also relies on: a
        // `maxDropPiece` of 6 sheds 3, 4 or 5 pieces.
        SetDropCounts(engine::Random::Range(3, maxDropPiece));
    }
    PlayOnce(crackSound);
}

void ObstacleDestruction::SetDropCounts(int number) {
    // Destroyed pieces must leave the list first, since the drop loop below uses each chosen piece
    // without a null check.
    std::erase_if(obstacleDebrises, [](const engine::Ref<ObstacleDebris>& piece) { return piece == nullptr; });
    int left = static_cast<int>(obstacleDebrises.size());
    if (number > left) {
        // The draw of distinct pieces could never finish; the building sheds what it still has.
        engine::Debug::Log("ObstacleDestruction: \"" + gameObject()->name + "\" has " + std::to_string(left) +
                           " pieces left for a shed of " + std::to_string(number) + "; all of them drop");
        number = left;
    }
    std::vector<int> chosen;
    // Draws again whenever an index repeats. This ends because `number` is at most `left` by now;
    // with 4 pieces left and 4 wanted, all four indices get chosen.
    while (static_cast<int>(chosen.size()) < number) {
        int index = engine::Random::Range(0, left);
        if (std::find(chosen.begin(), chosen.end(), index) != chosen.end()) continue;
        chosen.push_back(index);
    }
    // The references are copied out before any is erased, because erasing shifts the later
    // indices. With 1 and 3 chosen, removing entry 1 would move entry 3 to place 2.
    std::vector<engine::Ref<ObstacleDebris>> dropped;
    for (int index : chosen) dropped.push_back(obstacleDebrises[static_cast<size_t>(index)]);
    for (const auto& ref : dropped) {
        ObstacleDebris* piece = ref.get();
        piece->DropPart();
        // Once off the list, the piece is passed over by later cracks, sheds and bursts; its own
        // delayed call shrinks it after 5 seconds.
        std::erase(obstacleDebrises, ref);
        piece->Invoke("DebrisScaleDown", 5.0f);
    }
}

// Entry point of the final reaction. The root's colliders go off first, whatever the type, so the
// obstacle stops blocking while its reaction plays. Normal, cloud, building and airborne obstacles
// share the default burst.
void ObstacleDestruction::CheckObstacleType(ObstacleType type) {
    for (const auto& c : obstaclePartsCollider)
        if (c) c->SetEnabled(false);
    switch (type) {
        case ObstacleType::fire: ExtinguishFire(); break;
        case ObstacleType::patient: CurePatient(); break;
        case ObstacleType::plantSeeds: GerminatedSeed(); break;
        default: StartCoroutine(IPhycallyExplosion()); break;
    }
}

// Starts the slower ending, in which the pieces char before they burst.
void ObstacleDestruction::BurnExplosion(engine::GameObject* fire) { StartCoroutine(IBurnExplosion(fire)); }

void ObstacleDestruction::PhysicallyExplosion() { StartCoroutine(IPhycallyExplosion()); }

void ObstacleDestruction::ExtinguishFire() {
    if (auto* sound = GetComponent<engine::AudioSource>()) {
        sound->loop = false;
        sound->clip = explosionSound;
    }
    // Particles already in the air live out their time, so the flames die down instead of
    // vanishing. Each system is stopped without its children because the loop reaches those
    // itself.
    for (engine::ParticleSystem* ps : GetComponentsInChildren<engine::ParticleSystem>())
        ps->Stop(false, engine::ParticleSystemStopBehavior::StopEmitting);
}

// A missing heal component is logged, but the effect and sound still play.
void ObstacleDestruction::CurePatient() {
    if (auto* patient = GetComponent<PatientHealBehaviour>()) patient->GetHealling();
    else engine::Debug::LogError("ObstacleDestruction: the patient \"" + gameObject()->name + "\" has no PatientHealBehaviour");
    ShowDestructionEffect();
    PlayOnce(explosionSound);
}

void ObstacleDestruction::GerminatedSeed() {
    if (auto* plant = GetComponent<PlantGrowUpBehaviour>()) plant->GrowUp();
    else engine::Debug::LogError("ObstacleDestruction: the seed \"" + gameObject()->name + "\" has no PlantGrowUpBehaviour");
}

void ObstacleDestruction::ShowDestructionEffect() {
    // `effectPos` is added along the world axes, so it does not turn with the obstacle.
    ShowTimedEffect(destructionEffect.get(), transform()->position() + effectPos, effectScale, kBurstEffectTime);
}

void ObstacleDestruction::Explosion() {
    if (EnvironmentMat* body = environmentMat.get()) {
        engine::Transform* bodyTransform = body->transform();
        // The children are listed before any is detached, since detaching shortens the list being
        // walked. Walking four children A to D directly by index would free A and C and leave B
        // and D attached.
        std::vector<engine::Transform*> children;
        for (int i = 0; i < bodyTransform->childCount(); ++i) children.push_back(bodyTransform->GetChild(i));
        for (engine::Transform* child : children) child->SetParent(nullptr, true);
        // The pieces are pushed away from the body's position, and no longer hang under it when
        // they fly.
        for (ObstacleDebris* piece : AttachedPieces()) piece->SetGravity(obstacleType, bodyTransform);
    } else {
        for (ObstacleDebris* piece : AttachedPieces()) piece->SetGravity(obstacleType, transform());
    }
    ShowDestructionEffect();
    PlayOnce(explosionSound);
}

void ObstacleDestruction::SwitchNavigationOff() {
    if (engine::NavMeshObstacle* blocker = navMeshObstacle.get()) blocker->SetEnabled(false);
}

// Opens the path and bursts at once, then leaves the pieces flying for 2 seconds before they
// shrink. Pieces shed earlier are not in the list and keep their own timer.
engine::Coroutine ObstacleDestruction::IPhycallyExplosion() {
    SwitchNavigationOff();
    Explosion();
    if (isHaveSubEffect)
        if (auto* ps = GetComponentInChildren<engine::ParticleSystem>()) ps->Stop(true);
    co_await engine::WaitForSeconds(2.0f);
    for (ObstacleDebris* piece : AttachedPieces()) piece->StartCoroutine(piece->IDebrisScaleDown());
}

// Timeline: charring starts at 0 s, the burst follows at 2 s and the shrinking at 4 s. `fire` is
// held as a Ref because the coroutine outlives the call that started it.
engine::Coroutine ObstacleDestruction::IBurnExplosion(engine::Ref<engine::GameObject> fire) {
    if (engine::GameObject* flame = fire.get())
        if (auto* ps = flame->GetComponentInChildren<engine::ParticleSystem>()) {
            // Half speed makes the flame burn slowly.
            ps->main.simulationSpeed = 0.5f;
            ps->Play();
        }
    SwitchNavigationOff();
    // With the default 5 second duration the charring is still running at the burst, but its blend
    // compounds, so the pieces are close to the charred colour by then.
    for (ObstacleDebris* piece : AttachedPieces()) piece->StartCoroutine(piece->ISetBurn());
    co_await engine::WaitForSeconds(2.0f);
    Explosion();
    co_await engine::WaitForSeconds(2.0f);
    for (ObstacleDebris* piece : AttachedPieces()) piece->StartCoroutine(piece->IDebrisScaleDown());
}
