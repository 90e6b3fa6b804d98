// Makes the game-data managers readable from scene documents.
#pragma once

void RegisterDataComponents();
