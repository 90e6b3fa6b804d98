// The robot's state, shared by the robot, its controls and the transform.
#pragma once

enum class States { Idle = 0, Move = 1, Transform = 2, Action = 3, Exception = 4, AutoMove = 5 };
