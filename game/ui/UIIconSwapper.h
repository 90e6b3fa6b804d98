// A marker on icons that content swaps by hand; it has no fields and no behaviour.
#pragma once

#include "engine/core/Behaviour.h"

class UIIconSwapper : public engine::Behaviour {};
