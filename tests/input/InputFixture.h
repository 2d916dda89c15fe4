// The test world with input, and a probe that calls a test function from FixedUpdate.
#pragma once

#include "TestWorld.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputSystem.h"

#include <gtest/gtest.h>

#include <functional>

// Calls a test function from FixedUpdate.
class FixedProbe : public eng::Behaviour {
public:
    std::function<void()> onFixed;
    void FixedUpdate() override
    {
        if (onFixed)
            onFixed();
    }
};

// The test world with input: tests push events and step frames through world.
class InputTest : public ::testing::Test {
public: // table rows reach the world
    TestWorld world{{.input = true}};
};
