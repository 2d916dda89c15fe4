// What the autopilot's planning shares with its driving: whether a point lies inside an obstacle.
#pragma once

#include "app/Autopilot.h"

namespace autopilot {

bool Contains(const Autopilot::Obstacle& inOb, eng::Vec2 inP);

} // namespace autopilot
