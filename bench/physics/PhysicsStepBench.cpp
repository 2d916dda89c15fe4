// One fixed physics step of the standard level world, and of it tiled and made denser: on raw
// Bullet calls (stepSimulation plus the manifold scan), through PhysicsWorld, and through the
// engine's components (ComponentStepBench.cpp), to see what each layer costs.
// The variants of one scale run the same number of steps from the same start, so they do the
// same work. The machine is often shared: compare with
//   bench_physics --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
//                 --benchmark_report_aggregates_only=true
// and read the medians as ratios. The poses and events counters are checksums of every boat's
// pose and every event of the run: equal values mean two builds simulated the same thing.
#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>

#include "LevelWorld.h"
#include "platform/physics/world/PhysicsWorld.h"

namespace bench {

const LevelWorld& Level()
{
    static const LevelWorld world = LoadLevelWorld(BG_LEVEL_WORLD_CSV);
    return world;
}

void BM_ComponentStep(benchmark::State& ioState, const WorldScale& inScale); // ComponentStepBench.cpp

namespace {

glm::quat Yaw(float inRadians) { return glm::angleAxis(inRadians, glm::vec3(0.0f, 1.0f, 0.0f)); }

void AddPose(Checksum& ioSum, const glm::vec3& inPosition, const glm::quat& inRotation)
{
    for (int i = 0; i < 3; ++i)
        ioSum.Add(inPosition[i]);
    for (int i = 0; i < 4; ++i)
        ioSum.Add(inRotation[i]);
}

// ---- Through the physics layer ----

void BM_PhysicsWorldStep(benchmark::State& ioState, const WorldScale& inScale)
{
    const LevelWorld level = Scaled(Level(), inScale);
    if (!level.error.empty()) {
        ioState.SkipWithError(level.error.c_str());
        return;
    }
    const std::vector<std::vector<glm::vec3>> waypoints = SharkWaypoints(level);
    std::vector<size_t> sharksInTile(waypoints.size(), 0);

    eng::PhysicsWorld world;
    std::vector<eng::BodyId> boats, nets;
    std::vector<eng::BodyId> sharkIds;
    std::vector<SharkSteering> sharks;
    for (const LevelObject& object : level.objects) {
        eng::BodyDesc desc;
        desc.position = object.position;
        desc.rotation = Yaw(object.yaw);
        eng::ShapeDesc box;
        box.halfExtents = object.halfExtents;
        if (object.kind == "boat") {
            desc.type = eng::BodyType::Dynamic;
            box.halfExtents = cBoatHalfExtents;
            desc.mass = cBoatMass;
            desc.drag = cBoatDrag;
            desc.angularDrag = cBoatAngularDrag;
            desc.centerOfMass = cBoatCenterOfMass;
            desc.shapes.push_back(box);
            boats.push_back(world.CreateBody(desc));
            eng::BodyDesc netDesc;
            netDesc.type = eng::BodyType::Kinematic;
            netDesc.isTrigger = true;
            netDesc.position = object.position + desc.rotation * cNetOffset;
            netDesc.rotation = desc.rotation;
            eng::ShapeDesc netBox;
            netBox.halfExtents = cNetHalfExtents;
            netDesc.shapes.push_back(netBox);
            nets.push_back(world.CreateBody(netDesc));
            continue;
        }
        desc.shapes.push_back(box);
        if (object.kind == "trigger") {
            desc.isTrigger = true;
        } else if (object.kind == "shark") {
            desc.type = eng::BodyType::Kinematic;
            desc.isTrigger = true;
            const auto tile = size_t(object.tile);
            sharks.emplace_back(object, waypoints[tile], sharksInTile[tile]++);
            sharkIds.push_back(world.CreateBody(desc));
            continue;
        }
        world.CreateBody(desc);
    }

    size_t pairs = 0, enters = 0, contacts = 0;
    Checksum poses, events;
    for (auto _ : ioState) {
        for (size_t i = 0; i < sharks.size(); ++i) {
            sharks[i].Advance(cStep);
            world.SetPose(sharkIds[i], sharks[i].Position(), Yaw(sharks[i].Yaw()));
        }
        for (size_t i = 0; i < boats.size(); ++i) {
            const glm::vec3 p = world.GetPosition(boats[i]);
            const glm::quat r = world.GetRotation(boats[i]);
            world.AddForceAtPosition(boats[i], glm::vec3(0.0f, BuoyancyForce(p.y, world.GetGravity().y), 0.0f), p);
            world.SetPose(nets[i], p + r * cNetOffset, r);
        }
        world.Step();
        pairs += world.TriggerPairs().size();
        for (const eng::TriggerPair& pair : world.TriggerPairs()) {
            enters += pair.entered ? 1 : 0;
            if (pair.entered)
                events.Add(uint64_t(pair.trigger.index) << 32 | pair.other.index);
        }
        contacts += world.ContactBegins().size();
        for (const eng::BodyId boat : boats)
            AddPose(poses, world.GetPosition(boat), world.GetRotation(boat));
        benchmark::DoNotOptimize(pairs);
    }
    ioState.counters["pairs/step"] = double(pairs) / double(ioState.iterations());
    ioState.counters["enters"] = double(enters);
    ioState.counters["contacts"] = double(contacts);
    ioState.counters["boatY"] = world.GetPosition(boats.at(0)).y;
    ioState.counters["poses"] = poses.Value();
    ioState.counters["events"] = events.Value();
}

// ---- The same world on raw Bullet ----

enum RawGroup : int { cStaticSolid = 1, cStaticTrigger = 2, cDynamic = 4, cKinematicTrigger = 8 };

class RawWorld {
public:
    RawWorld()
        : mDispatcher(&mConfig)
        , mWorld(&mDispatcher, &mBroadphase, &mSolver, &mConfig)
    {
        mWorld.setGravity(btVector3(0, btScalar(-9.81), 0));
    }
    ~RawWorld()
    {
        for (auto& body : mBodies)
            mWorld.removeRigidBody(body.get());
    }

    btRigidBody* Add(std::unique_ptr<btCollisionShape> inShape, const btTransform& inTransform, btScalar inMass,
        const btVector3& inInertia, int inFlags, int inGroup, int inMask)
    {
        auto motion = std::make_unique<btDefaultMotionState>(inTransform);
        btRigidBody::btRigidBodyConstructionInfo info(inMass, motion.get(), inShape.get(), inInertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setCollisionFlags(body->getCollisionFlags() | inFlags);
        body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        if (inMass > 0 || (inFlags & btCollisionObject::CF_KINEMATIC_OBJECT))
            body->setActivationState(DISABLE_DEACTIVATION);
        body->setUserIndex(int(mBodies.size()));
        mWorld.addRigidBody(body.get(), inGroup, inMask);
        btRigidBody* raw = body.get();
        mShapes.push_back(std::move(inShape));
        mMotions.push_back(std::move(motion));
        mBodies.push_back(std::move(body));
        return raw;
    }
    void Keep(std::unique_ptr<btCollisionShape> inShape) { mShapes.push_back(std::move(inShape)); }

    btDiscreteDynamicsWorld& World() { return mWorld; }
    btCollisionDispatcher& Dispatcher() { return mDispatcher; }

private:
    btDefaultCollisionConfiguration mConfig;
    btCollisionDispatcher mDispatcher;
    btDbvtBroadphase mBroadphase;
    btSequentialImpulseConstraintSolver mSolver;
    btDiscreteDynamicsWorld mWorld;
    // Destroyed before the world; a compound's child is kept here after its compound.
    std::vector<std::unique_ptr<btCollisionShape>> mShapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> mMotions;
    std::vector<std::unique_ptr<btRigidBody>> mBodies;
};

btTransform RawPose(const glm::vec3& inPosition, float inYaw)
{
    return btTransform(btQuaternion(btVector3(0, 1, 0), inYaw), btVector3(inPosition.x, inPosition.y, inPosition.z));
}

void BM_RawBulletStep(benchmark::State& ioState, const WorldScale& inScale)
{
    const LevelWorld level = Scaled(Level(), inScale);
    if (!level.error.empty()) {
        ioState.SkipWithError(level.error.c_str());
        return;
    }
    const std::vector<std::vector<glm::vec3>> waypoints = SharkWaypoints(level);
    std::vector<size_t> sharksInTile(waypoints.size(), 0);
    const int all = cStaticSolid | cStaticTrigger | cDynamic | cKinematicTrigger;
    const int noResponse = btCollisionObject::CF_NO_CONTACT_RESPONSE;
    const int kinematic = btCollisionObject::CF_KINEMATIC_OBJECT | noResponse;
    const btVector3 com(cBoatCenterOfMass.x, cBoatCenterOfMass.y, cBoatCenterOfMass.z);
    const btVector3 netOffset(cNetOffset.x, cNetOffset.y, cNetOffset.z);
    const btVector3 zero(0, 0, 0);

    RawWorld raw;
    std::vector<btRigidBody*> boats, nets;
    std::vector<btRigidBody*> sharkBodies;
    std::vector<SharkSteering> sharks;
    for (const LevelObject& object : level.objects) {
        const btVector3 half(object.halfExtents.x, object.halfExtents.y, object.halfExtents.z);
        const btTransform pose = RawPose(object.position, object.yaw);
        if (object.kind == "boat") {
            // The centre of mass is lowered by putting the hull into a compound, shifted up.
            auto hull = std::make_unique<btBoxShape>(btVector3(cBoatHalfExtents.x, cBoatHalfExtents.y, cBoatHalfExtents.z));
            auto compound = std::make_unique<btCompoundShape>(false, 1);
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), -com), hull.get());
            btVector3 inertia;
            hull->calculateLocalInertia(cBoatMass, inertia);
            btTransform comPose = pose;
            comPose.setOrigin(pose * com);
            boats.push_back(raw.Add(std::move(compound), comPose, cBoatMass, inertia, 0, cDynamic, all));
            raw.Keep(std::move(hull));
            btTransform netPose = pose;
            netPose.setOrigin(pose * netOffset);
            nets.push_back(
                raw.Add(std::make_unique<btBoxShape>(btVector3(cNetHalfExtents.x, cNetHalfExtents.y, cNetHalfExtents.z)), netPose,
                    0, zero, kinematic, cKinematicTrigger, all));
        } else if (object.kind == "obstacle") {
            raw.Add(std::make_unique<btBoxShape>(half), pose, 0, zero, 0, cStaticSolid, cDynamic | cKinematicTrigger);
        } else if (object.kind == "trigger") {
            raw.Add(std::make_unique<btBoxShape>(half), pose, 0, zero, noResponse, cStaticTrigger, cDynamic | cKinematicTrigger);
        } else if (object.kind == "shark") {
            const auto tile = size_t(object.tile);
            sharks.emplace_back(object, waypoints[tile], sharksInTile[tile]++);
            sharkBodies.push_back(raw.Add(std::make_unique<btBoxShape>(half), pose, 0, zero, kinematic, cKinematicTrigger, all));
        }
    }

    btDiscreteDynamicsWorld& world = raw.World();
    btCollisionDispatcher& dispatcher = raw.Dispatcher();
    std::vector<uint64_t> touching, previous;
    size_t pairs = 0, enters = 0, contacts = 0;
    for (auto _ : ioState) {
        for (size_t i = 0; i < sharks.size(); ++i) {
            sharks[i].Advance(cStep);
            sharkBodies[i]->getMotionState()->setWorldTransform(RawPose(sharks[i].Position(), sharks[i].Yaw()));
        }
        for (size_t i = 0; i < boats.size(); ++i) {
            btRigidBody* boat = boats[i];
            const btTransform& comPose = boat->getWorldTransform();
            btTransform visible = comPose;
            visible.setOrigin(comPose * (-com));
            const btScalar lift = BuoyancyForce(float(visible.getOrigin().y()), float(world.getGravity().y()));
            boat->applyForce(btVector3(0, lift, 0), visible.getOrigin() - comPose.getOrigin());
            btTransform netPose = visible;
            netPose.setOrigin(visible * netOffset);
            nets[i]->getMotionState()->setWorldTransform(netPose);
        }

        world.stepSimulation(cStep, 0);
        for (btRigidBody* boat : boats) {
            boat->setLinearVelocity(boat->getLinearVelocity() * (1 - cBoatDrag * cStep));
            boat->setAngularVelocity(boat->getAngularVelocity() * (1 - cBoatAngularDrag * cStep));
        }

        touching.clear();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            bool touches = false;
            for (int j = 0; j < manifold->getNumContacts() && !touches; ++j)
                touches = manifold->getContactPoint(j).getDistance() <= 0;
            const bool trigger = !manifold->getBody0()->hasContactResponse() || !manifold->getBody1()->hasContactResponse();
            if (touches) {
                const auto a = uint32_t(manifold->getBody0()->getUserIndex());
                const auto b = uint32_t(manifold->getBody1()->getUserIndex());
                touching.push_back((uint64_t(std::min(a, b)) << 32) | std::max(a, b));
                if (!trigger)
                    ++contacts;
            }
            if (trigger)
                manifold->clearManifold();
        }
        std::sort(touching.begin(), touching.end());
        touching.erase(std::unique(touching.begin(), touching.end()), touching.end());
        for (uint64_t key : touching)
            enters += std::binary_search(previous.begin(), previous.end(), key) ? 0 : 1;
        pairs += touching.size();
        std::swap(touching, previous);
        benchmark::DoNotOptimize(pairs);
    }
    ioState.counters["pairs/step"] = double(pairs) / double(ioState.iterations());
    ioState.counters["enters"] = double(enters);
    ioState.counters["solidTouching"] = double(contacts);
    btTransform visible = boats.at(0)->getWorldTransform();
    ioState.counters["boatY"] = double((visible * (-com)).y());
}

} // namespace
} // namespace bench

// Each scale's three variants side by side: raw Bullet, our physics layer, the whole engine frame.
int main(int argc, char** argv)
{
    for (const bench::WorldScale& scale : bench::Scales()) {
        const std::string suffix = std::string("/") + scale.name;
        const int steps = bench::StepsFor(scale);
        benchmark::RegisterBenchmark(("RawBulletStep" + suffix).c_str(), bench::BM_RawBulletStep, scale)
            ->Iterations(steps)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("PhysicsWorldStep" + suffix).c_str(), bench::BM_PhysicsWorldStep, scale)
            ->Iterations(steps)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("ComponentStep" + suffix).c_str(), bench::BM_ComponentStep, scale)
            ->Iterations(steps)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
