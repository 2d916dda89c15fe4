// Settings of a PhysicsWorld; the defaults are the game's. Runtime problems (bad mesh data, bad
// values) are reported once each through base::ReportOnce.
#pragma once

#include <glm/vec3.hpp>

namespace eng {

struct WorldSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float fixedStep = 0.02f; // seconds simulated by one Step
};

} // namespace eng
