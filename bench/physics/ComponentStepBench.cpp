// The level world built from engine objects with Rigidbody and Collider components and stepped
// through the engine (PhysicsSystem as subsystem, one fixed step per frame), beside
// BM_PhysicsWorldStep and BM_RawBulletStep: the difference is what the component layer costs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include "LevelWorld.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace bench {

// Measures stepping the scaled level through the engine while two behaviours drive it and the
// results are folded into counters. The setup turns each LevelObject into a GameObject, giving
// boats a Floater and a child net, and sharks a Swimmer. Every iteration then runs one frame and
// adds the overlap count and each boat's pose to running totals. All Floaters share one Heard, so
// its callback count and event checksum cover every boat together. The loaded level is checked for
// errors and for a boat before timing starts.
const LevelWorld& Level(); // PhysicsStepBench.cpp

namespace {

glm::quat Yaw(float inRadians) { return glm::angleAxis(inRadians, glm::vec3(0.0f, 1.0f, 0.0f)); }

// What every boat heard, for the counters.
struct Heard {
    size_t callbacks = 0;
    // Order matters here: the same events heard in a different order give a different value.
    Checksum events;
};

// The boat's buoyancy, as in the other variants; it also hears the boat's callbacks, as game code would.
class Floater : public eng::Behaviour {
public:
    eng::Rigidbody* body = nullptr;
    eng::PhysicsSystem* physics = nullptr;
    Heard* heard = nullptr;

    void FixedUpdate() override
    {
        // The force acts at the boat's origin, 0.5 above its centre of mass, so it also rights a
        // tilted boat instead of only lifting it.
        const glm::vec3 p = transform()->position();
        body->AddForceAtPosition(glm::vec3(0.0f, BuoyancyForce(p.y, physics->gravity().y), 0.0f), p);
    }
    void OnTriggerEnter(eng::Collider* inOther) override { Hear(1, inOther); }
    // Stays are counted but left out of the checksum, which covers only enters and exits.
    void OnTriggerStay(eng::Collider*) override { ++heard->callbacks; }
    void OnTriggerExit(eng::Collider* inOther) override { Hear(2, inOther); }
    void OnCollisionEnter(const eng::Collision& inCollision) override { Hear(3, inCollision.collider); }

private:
    void Hear(uint64_t inKind, const eng::Collider* inOther)
    {
        ++heard->callbacks;
        // The name carries the object's serial number, so two sharks give different events, while
        // all nets are called "Net". std::hash differs between standard libraries, so the value
        // compares only between builds that share one.
        heard->events.Add(inKind << 32 | std::hash<std::string>{}(inOther->gameObject()->name));
    }
};

// A shark moved by its transform each fixed step, like the kinematic movers of the other variants.
class Swimmer : public eng::Behaviour {
public:
    // Keeps a pointer into the waypoint lists, which must outlive this behaviour.
    std::unique_ptr<SharkSteering> steering;

    void FixedUpdate() override
    {
        steering->Advance(cStep);
        transform()->localPosition = steering->Position();
        transform()->localRotation = Yaw(steering->Yaw());
    }
};

eng::BoxCollider* AddBox(eng::GameObject* ioObject, glm::vec3 inHalfExtents, bool inTrigger)
{
    auto* box = ioObject->AddComponent<eng::BoxCollider>();
    // The collider takes full edge lengths: the boat's half extents 1.5, 1.5, 3 become 3, 3, 6.
    box->size = inHalfExtents * 2.0f;
    box->isTrigger = inTrigger;
    return box;
}

} // namespace

void BM_ComponentStep(benchmark::State& ioState, const WorldScale& inScale)
{
    const LevelWorld level = Scaled(Level(), inScale);
    if (!level.error.empty()) {
        ioState.SkipWithError(level.error.c_str());
        return;
    }
    // Declared before the engine so that it is destroyed after it; each shark's steering points
    // into these lists.
    const std::vector<std::vector<glm::vec3>> waypoints = SharkWaypoints(level);
    std::vector<size_t> sharksInTile(waypoints.size(), 0);

    eng::EngineSettings settings;
    settings.logToStderr = false;
    eng::Engine engine(settings);
    eng::PhysicsSystem physics;
    engine.AddSubsystem(&physics);

    std::vector<eng::GameObject*> boats;
    Heard heard;
    size_t serial = 0;
    for (const LevelObject& object : level.objects) {
        eng::GameObject* o = eng::GameObject::Create(object.kind + std::to_string(serial++));
        o->transform()->localPosition = object.position;
        o->transform()->localRotation = Yaw(object.yaw);
        if (object.kind == "boat") {
            boats.push_back(o);
            AddBox(o, cBoatHalfExtents, false);
            auto* body = o->AddComponent<eng::Rigidbody>();
            body->mass = cBoatMass;
            body->drag = cBoatDrag;
            body->angularDrag = cBoatAngularDrag;
            body->SetCenterOfMass(cBoatCenterOfMass);
            auto* floater = o->AddComponent<Floater>();
            floater->body = body;
            floater->physics = &physics;
            floater->heard = &heard;
            // The catch net: a trigger under the boat that follows it.
            eng::GameObject* net = eng::GameObject::Create("Net", o->transform());
            // With a half height of 1 the net spans 2 to 4 below the boat's origin.
            net->transform()->localPosition = cNetOffset;
            AddBox(net, cNetHalfExtents, true);
        } else if (object.kind == "obstacle") {
            AddBox(o, object.halfExtents, false);
        } else if (object.kind == "trigger") {
            AddBox(o, object.halfExtents, true);
        } else if (object.kind == "shark") {
            AddBox(o, object.halfExtents, true);
            o->AddComponent<eng::Rigidbody>()->isKinematic = true;
            const auto tile = size_t(object.tile);
            // Sharks of one tile start at successive waypoints, 0, 1, 2 and so on, so they don't
            // all head for the same one.
            o->AddComponent<Swimmer>()->steering = std::make_unique<SharkSteering>(object, waypoints[tile], sharksInTile[tile]++);
        }
    }
    if (boats.empty()) {
        ioState.SkipWithError("the level world has no boat");
        return;
    }
    // Done before the loop to keep its cost out of the timing.
    physics.SyncBodies();

    size_t pairs = 0;
    Checksum poses;
    for (auto _ : ioState) {
        // Exactly one fixed step of time per frame; the check after the loop relies on no frame
        // having run earlier.
        engine.Frame(eng::Clock::cFixedStep);
        pairs += physics.OverlapCount();
        for (const eng::GameObject* boat : boats) {
            const glm::vec3 p = boat->transform()->position();
            const glm::quat r = boat->transform()->rotation();
            for (int i = 0; i < 3; ++i)
                poses.Add(p[i]);
            for (int i = 0; i < 4; ++i)
                poses.Add(r[i]);
        }
        benchmark::DoNotOptimize(pairs);
    }
    // More or fewer steps than iterations would make the time per iteration something other than
    // the cost of one step.
    if (engine.GetClock().fixedStepCount != uint64_t(ioState.iterations()))
        ioState.SkipWithError("a frame did not run exactly one fixed step");
    ioState.counters["pairs/step"] = double(pairs) / double(ioState.iterations());
    // This total and the two checksums grow out of the whole run, so compare them only between
    // runs with the same number of iterations.
    ioState.counters["boatCallbacks"] = double(heard.callbacks);
    ioState.counters["boatY"] = boats[0]->transform()->position().y;
    ioState.counters["poses"] = poses.Value();
    ioState.counters["events"] = heard.events.Value();
}

} // namespace bench
