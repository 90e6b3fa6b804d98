// The animator controllers of the obstacles: the patient (sick until "isHeal", then hopping) and the
// seed's plant (still until "isWave", then swaying).
#pragma once

#include "Builders.h"

namespace stages {

Json PatientAnimator();
Json PlantAnimator();

}  // namespace stages
