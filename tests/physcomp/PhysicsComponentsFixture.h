// The test world for the physics components: a fresh one with physics per test, helpers
// to build boxes, and a behaviour that journals every physics callback it receives.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestWorld.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

// Lines "<object>.<Hook>(<other object>)@<fixed step>", in call order.
struct CallbackJournal {
    static std::vector<std::string>& Lines();
    // Lines that start with the given object name.
    static std::vector<std::string> Of(const std::string& inObject);
};

class Probe : public eng::Behaviour {
public:
    std::function<void(Probe&, eng::Collider*)> onEnter;
    std::function<void(Probe&, eng::Collider*)> onStay;
    std::function<void(Probe&, eng::Collider*)> onExit;
    std::vector<eng::Collision> collisions;

    void OnTriggerEnter(eng::Collider* inOther) override;
    void OnTriggerStay(eng::Collider* inOther) override;
    void OnTriggerExit(eng::Collider* inOther) override;
    void OnCollisionEnter(const eng::Collision& inCollision) override;

private:
    void Note(const char* inHook, const eng::Collider* inOther);
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest();
    ~PhysicsTest() override;

    // A fresh test world with physics, for a second run from scratch (the old objects go with the old world).
    void Restart();
    uint64_t StepCount() { return world->Engine().GetClock().fixedStepCount; }

    static eng::GameObject* Make(const std::string& inName, eng::Vec3 inPosition, eng::Transform* inParent = nullptr);
    static eng::BoxCollider* AddBox(eng::GameObject* ioObject, eng::Vec3 inSize, bool inTrigger = false);
    // A moving body that ignores gravity, for motion the test controls.
    static eng::Rigidbody* AddFloatingBody(eng::GameObject* ioObject, eng::Vec3 inVelocity = eng::Vec3(0.0f));
    size_t BodyCount() { return world->Physics().World().GetBodyCount(); }
    void WriteScene(const std::string& inName, const std::string& inJson);

    std::filesystem::path dir;
    std::unique_ptr<TestWorld> world;
};

::testing::AssertionResult Near(const eng::Vec3& inActual, const eng::Vec3& inExpected, float inTolerance = 1e-4f);
