// ObstacleType: the kinds of obstacle on a stage; each kind reacts to a skill's effect its own way.
#pragma once

enum class ObstacleType : int {
    normal = 0,      // bursts at once
    cloud = 1,       // bursts; its pieces float away; the robot flies to it
    building = 2,    // counted hits: cracks, sheds pieces, bursts on the last hit
    airborne = 3,    // bursts at once; the robot flies to it
    fire = 4,        // goes out
    patient = 5,     // is healed
    plantSeeds = 6,  // the plant grows
};
