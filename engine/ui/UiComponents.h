// Makes the UI component types readable from scene and prefab documents, and adds the UI's
// scenario steps.
#pragma once

namespace engine {

// Also adds the scenario step "tap-ui PATH" (see RegisterUiScenarioCommands).
void RegisterUiComponents();
// "tap-ui PATH": taps the centre of the named UI element ("Canvas/Panel/Play"); the run stops
// with exit code 3 when no active element has that path.
void RegisterUiScenarioCommands();

}  // namespace engine
