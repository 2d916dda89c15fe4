// Settings of a PhysicsWorld; the defaults are the game's.
#pragma once

#include <functional>
#include <string>

#include <glm/vec3.hpp>

namespace eng {

struct WorldSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float fixedStep = 0.02f;  // seconds simulated by one Step
    // Receives each distinct runtime problem once (bad mesh data, bad values); empty: stderr.
    std::function<void(const std::string&)> reportError;
};

}  // namespace eng
