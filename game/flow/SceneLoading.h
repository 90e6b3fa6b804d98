// Scene loads shared by the intro road and the scene changes: the background load with activation
// allowed at 0.9, and the loading panel's "{0}%" text.
#pragma once

#include <string>

#include "engine/core/Routine.h"

// "{0}%" filled with a whole percentage.
std::string PercentText(int percent);
// The integer part of progress x 100 (what the select and assembly scenes show).
int ProgressPercent(float progress);

// Loads the scene in the background, replacing the current one, and allows its activation once
// the load progress reaches 0.9. Ends when the load is done.
engine::Coroutine ILoadSceneInBackground(std::string sceneName);
