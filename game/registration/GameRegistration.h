// Every component type of the engine and the game, made readable from scene and prefab documents
// in one call: what the program and the whole-content tests both need.
#pragma once

void RegisterGameComponents();
