// The world's records and their Bullet side, shared by the world's .cpp files only (it names
// Bullet types): PhysicsWorld.cpp (the calls), WorldImpl.cpp (building, adding, placing bodies),
// WorldEvents.cpp (the step's overlaps and contacts from the dispatcher's manifolds).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/base/Report.h"
#include "platform/physics/world/PhysicsWorld.h"
#include "platform/physics/world/bullet/BodyShape.h"
#include "platform/physics/world/bullet/BulletMath.h"
#include "platform/physics/world/bullet/DragDynamicsWorld.h"

namespace eng {

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// A pair of bodies by their slot indices, (trigger, other) or (lower, higher): sorts by the first.
inline uint64_t PairKey(uint32_t inFirst, uint32_t inSecond) { return (uint64_t(inFirst) << 32) | inSecond; }
inline uint32_t KeyFirst(uint64_t inKey) { return uint32_t(inKey >> 32); }
inline uint32_t KeySecond(uint64_t inKey) { return uint32_t(inKey & 0xffffffffu); }

struct PhysicsWorld::Impl {
    struct Body {
        BodyId id;
        BodyType type = BodyType::Static;
        bool trigger = false;
        bool enabled = true;
        bool inWorld = false;
        std::vector<ShapeDesc> shapes;
        float mass = 1.0f;
        glm::vec3 centerOfMass{0.0f};
        bool useGravity = true;
        uint64_t userData = 0;
        DragFactors drag; // Bullet's user pointer points here, so records never move
        Pose previous;
        Pose current;
        BodyId parent; // the body it follows, if any
        Pose offset; // its pose in the parent's frame
        std::vector<BodyId> children; // bodies that follow it (some may have left: checked on use)
        // Destroyed in reverse order: the body before its shapes. No motion state: poses are
        // read from the body, and a kinematic body's new transform is set on it directly.
        BodyShape shape;
        std::unique_ptr<btRigidBody> body;
    };

    struct TriggerTouch {
        uint64_t key;
        BodyId trigger;
        BodyId other;
        int triggerShape;
        int otherShape;
    };
    struct SolidTouch {
        uint64_t key;
        BodyId a;
        BodyId b;
        glm::vec3 point;
        glm::vec3 normal;
        float separation;
        int shapeA;
        int shapeB;
    };

    WorldSettings settings;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<DragDynamicsWorld> world;

    // Records are held by pointer, so they never move: Bullet's user pointer points into them.
    base::Pool<std::unique_ptr<Body>, BodyTag> bodies;

    // Pairs touching in the last step, sorted: (trigger, other) and (lower, higher) indices.
    std::vector<uint64_t> triggerKeys;
    std::vector<uint64_t> solidKeys;
    std::vector<uint64_t> newKeys;
    std::vector<TriggerTouch> newTriggers;
    std::vector<SolidTouch> newSolid;
    std::vector<TriggerPair> triggerPairs;
    std::vector<ContactBegin> contactBegins;
    // Something solid was placed, added, removed or reshaped since the last detection: the solver
    // needs contacts detected afresh.
    bool solidsMoved = true;
    // The bodies a step can move (all but static ones that follow nothing), in slot order; a static
    // body only ever jumps, so its pose before the step is always its pose.
    std::vector<Body*> movers;
    bool moversDirty = true;

    explicit Impl(const WorldSettings& inSettings);
    ~Impl();

    // Each distinct problem once: the message names the call and the body.
    static void Report(const std::string& inMessage)
    {
        const std::string line = "physics: " + inMessage;
        base::ReportOnce(line, line);
    }

    std::string Where(const char* inCall, const Body& inBody) const
    {
        return std::string(inCall) + " (body userData " + std::to_string(inBody.userData) + ")";
    }

    Body* Find(BodyId inId) const
    {
        const std::unique_ptr<Body>* body = bodies.Get(inId);
        return body ? body->get() : nullptr;
    }

    // Bullet's objects carry their body's id: the index and the generation.
    static BodyId IdOf(const btCollisionObject& inObject)
    {
        return BodyId{uint32_t(inObject.getUserIndex()), uint32_t(inObject.getUserIndex2())};
    }

    // The centre-of-mass frame only matters for dynamic bodies; the others use the pose as is.
    static glm::vec3 ComOffset(const Body& inBody)
    {
        return inBody.type == BodyType::Dynamic ? inBody.centerOfMass : glm::vec3(0.0f);
    }

    static btTransform ComTransform(const Body& inBody, const Pose& inPose)
    {
        btTransform t = ToBt(inPose.position, inPose.rotation);
        t.setOrigin(t * ToBt(ComOffset(inBody)));
        return t;
    }

    static Pose VisiblePose(const Body& inBody, const btTransform& inComTransform)
    {
        Pose pose;
        pose.rotation = ToGlm(inComTransform.getRotation());
        pose.position = ToGlm(inComTransform * (-ToBt(ComOffset(inBody))));
        return pose;
    }

    // Puts the body at a pose. A jump also moves the pose it is drawn from (no interpolation across it).
    void Place(Body& ioBody, const Pose& inPose, bool inJump);
    void PlaceInBullet(Body& ioBody);
    // The bodies that follow ioParent go to their offsets from its pose; ones that left are forgotten.
    void MoveChildren(Body& ioParent, bool inJump);

    // Builds the Bullet side of a record from its description fields and adds it if enabled.
    void BuildBullet(Body& b);
    void AddToWorld(Body& ioBody);
    void RemoveFromWorld(Body& b);
    void ReleaseBullet(Body& ioBody);
    // Rebuilds the Bullet body after a change of kind, keeping pose and (if still dynamic) velocity.
    void Rebuild(Body& b, bool inWasDynamic);
    // An overlap that resumes after the body comes back must be entered again.
    void ForgetPairs(uint32_t inIndex);

    void RefreshMovers();

    // Reads the last detection's manifolds into triggerPairs and contactBegins (WorldEvents.cpp).
    void ScanEvents();
};

} // namespace eng
