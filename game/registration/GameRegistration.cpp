/*
 * Runs the registration function of each component group in one fixed sequence: first the engine's
 * groups from rendering to UI, then the shared utility and touch groups, then the game's own from
 * data to hints. It takes no input, returns nothing and keeps no state here; whatever a group
 * registers is held by the code behind its call. Scene and prefab documents depend on these
 * registrations to be read, so the call belongs before the first document is built.
 */
#include "game/registration/GameRegistration.h"

#include "game/assembly/AssemblyComponents.h"
#include "game/assembly/AssemblySceneComponents.h"
#include "game/automation/ScenarioSteps.h"
#include "game/collections/CollectionViewComponents.h"
#include "game/data/DataComponents.h"
#include "game/flow/FlowComponents.h"
#include "game/foundation/SystemUtil.h"
#include "game/hints/HintComponents.h"
#include "game/playmode/PlaySceneComponents.h"
#include "game/playmode/RobotContent.h"
#include "game/rewards/RewardComponents.h"
#include "game/select/CameraRigComponents.h"
#include "game/select/SelectComponents.h"
#include "game/services/ServiceComponents.h"
#include "game/sound/Sound.h"
#include "game/touch/TouchComponents.h"
#include "game/ui/GameUiComponents.h"
#include "game/world/EffectController.h"
#include "game/world/WorldComponents.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMesh.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/ui/UiComponents.h"
#include "engine/vcam/CameraBrain.h"

// A new component group becomes part of the program by getting its own call in this list, together
// with the include that declares it.
void RegisterGameComponents() {
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterNavComponents();
    engine::RegisterAudioComponents();
    engine::RegisterAnimComponents();
    engine::RegisterParticleComponents();
    engine::RegisterVcamComponents();
    engine::RegisterTimelineComponents();
    engine::RegisterUiComponents();
    Pellix::Util::RegisterUtilComponents();
    Pellix::Touch::RegisterTouchComponents();
    RegisterDataComponents();
    RegisterSoundComponents();
    RegisterServiceComponents();
    RegisterFlowComponents();
    RegisterGameUiComponents();
    // The scenario commands are registered in the same pass, between component groups.
    RegisterGameScenarioCommands();
    RegisterRobotContentComponents();
    RegisterEffectComponents();
    RegisterSelectComponents();
    RegisterCollectionViewComponents();
    RegisterCameraRigComponents();
    RegisterAssemblyComponents();
    RegisterAssemblySceneComponents();
    RegisterWorldComponents();
    RegisterRewardComponents();
    RegisterPlaySceneComponents();
    RegisterHintComponents();
}
