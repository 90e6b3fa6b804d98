// Registers the stage rewards' components (items, coins, the reward pile) with the document reader.
#pragma once

void RegisterRewardComponents();
