// Test world and journal for the physics component tests.
#include "PhysicsComponentsFixture.h"

#include <fstream>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/string_cast.hpp>

#include "platform/engine/Clock.h"
#include "platform/engine/SceneManager.h"

using eng::Vec3;

// Records physics callbacks as text in one process-wide list and builds the world they come from.
// Each Probe callback goes through Note, which appends a line; the trigger callbacks then run the
// test's own hook if one is set. Lines returns the list itself, not a copy, and Restart empties
// it, so a test that compares two runs must copy the lines first. The constructor makes the folder
// before calling Restart, which hands it to the engine as its assets root.
std::vector<std::string>& CallbackJournal::Lines()
{
    static std::vector<std::string> sLines;
    return sLines;
}

std::vector<std::string> CallbackJournal::Of(const std::string& inObject)
{
    std::vector<std::string> out;
    // The dot ends the name, so "Crate1" does not pick up lines of "Crate10".
    for (const std::string& line : Lines())
        if (line.rfind(inObject + ".", 0) == 0)
            out.push_back(line);
    return out;
}

void Probe::Note(const char* inHook, const eng::Collider* inOther)
{
    const std::string other = inOther ? inOther->gameObject()->name : "null";
    // The count does not yet include the running step: during the first one it is 0 and the line
    // ends in "@1".
    const uint64_t step = eng::Engine::Get().GetClock().fixedStepCount + 1; // the step being run
    CallbackJournal::Lines().push_back(gameObject()->name + "." + inHook + "(" + other + ")@" + std::to_string(step));
}

void Probe::OnTriggerEnter(eng::Collider* inOther)
{
    // Noted before the hook runs, so this line precedes whatever the hook causes.
    Note("Enter", inOther);
    if (onEnter)
        onEnter(*this, inOther);
}

void Probe::OnTriggerStay(eng::Collider* inOther)
{
    Note("Stay", inOther);
    if (onStay)
        onStay(*this, inOther);
}

void Probe::OnTriggerExit(eng::Collider* inOther)
{
    Note("Exit", inOther);
    if (onExit)
        onExit(*this, inOther);
}

void Probe::OnCollisionEnter(const eng::Collision& inCollision)
{
    Note("Collision", inCollision.collider);
    collisions.push_back(inCollision);
}

PhysicsTest::PhysicsTest()
{
    dir = FreshTestFolder("physcomp");
    Restart();
}

PhysicsTest::~PhysicsTest()
{
    // The world goes first because its assets root is this folder.
    world.reset();
    std::filesystem::remove_all(dir);
}

void PhysicsTest::Restart()
{
    // Drops the old world before the new one is built, so the two never coexist.
    world.reset();
    TestWorldSettings settings;
    settings.engine.assetsRoot = dir;
    settings.physics = true;
    world = std::make_unique<TestWorld>(settings);
    // Comes last, so lines written while the old world is torn down are dropped too.
    CallbackJournal::Lines().clear();
}

eng::GameObject* PhysicsTest::Make(const std::string& inName, Vec3 inPosition, eng::Transform* inParent)
{
    eng::GameObject* o = eng::GameObject::Create(inName, inParent);
    o->transform()->localPosition = inPosition;
    return o;
}

eng::BoxCollider* PhysicsTest::AddBox(eng::GameObject* ioObject, Vec3 inSize, bool inTrigger)
{
    auto* box = ioObject->AddComponent<eng::BoxCollider>();
    box->size = inSize;
    box->isTrigger = inTrigger;
    return box;
}

eng::Rigidbody* PhysicsTest::AddFloatingBody(eng::GameObject* ioObject, Vec3 inVelocity)
{
    auto* body = ioObject->AddComponent<eng::Rigidbody>();
    body->useGravity = false;
    body->SetVelocity(inVelocity);
    return body;
}

void PhysicsTest::WriteScene(const std::string& inName, const std::string& inJson)
{
    std::ofstream out(dir / "scenes" / (inName + ".json"));
    out << inJson;
    // A failed assertion only leaves this function; the calling test runs on.
    ASSERT_TRUE(out.flush()) << "could not write the scene " << inName;
}

::testing::AssertionResult Near(const Vec3& inActual, const Vec3& inExpected, float inTolerance)
{
    // Compares per axis, not by distance; a NaN component fails the comparison.
    if (glm::all(glm::lessThanEqual(glm::abs(inActual - inExpected), Vec3(inTolerance))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << glm::to_string(inActual) << " is not within " << inTolerance << " of "
                                         << glm::to_string(inExpected);
}
