// Registers the play-stage world's components (obstacles, destruction, map placement, special
// obstacle behaviours) with the document reader.
#pragma once

void RegisterWorldComponents();
