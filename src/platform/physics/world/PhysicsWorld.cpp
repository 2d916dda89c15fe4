// The rigid-body world on Bullet: body records behind checked ids, the fixed step, and the
// trigger and contact events read from the dispatcher's manifolds after each step.
#include "platform/physics/world/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <tuple>
#include <utility>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/base/Finite.h"
#include "platform/base/Report.h"
#include "platform/physics/world/bullet/BodyShape.h"
#include "platform/physics/world/bullet/BulletMath.h"
#include "platform/physics/world/bullet/DragDynamicsWorld.h"

namespace eng {
namespace {

using base::IsFinite;

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Broadphase groups: one bit per (type, trigger) kind, so the masks can say exactly which
// kinds meet. Bullet's default filter never pairs kinematic with kinematic or static.
int GroupOf(BodyType inType, bool inTrigger) { return 1 << (int(inType) * 2 + (inTrigger ? 1 : 0)); }

bool KindsMeet(BodyType inA, bool inTriggerA, BodyType inB, bool inTriggerB) {
    if (inA == BodyType::Dynamic || inB == BodyType::Dynamic)
        return true;
    if (inA == BodyType::Static && inB == BodyType::Static)
        return false;
    return inTriggerA || inTriggerB;  // kinematic movers meet static and kinematic things through triggers only
}

int MaskOf(BodyType inType, bool inTrigger) {
    int mask = 0;
    for (BodyType other : {BodyType::Static, BodyType::Dynamic, BodyType::Kinematic})
        for (bool otherTrigger : {false, true})
            if (KindsMeet(inType, inTrigger, other, otherTrigger))
                mask |= GroupOf(other, otherTrigger);
    return mask;
}

uint64_t PairKey(uint32_t inFirst, uint32_t inSecond) { return (uint64_t(inFirst) << 32) | inSecond; }
uint32_t KeyFirst(uint64_t inKey) { return uint32_t(inKey >> 32); }
uint32_t KeySecond(uint64_t inKey) { return uint32_t(inKey & 0xffffffffu); }

}  // namespace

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
        DragFactors drag;  // Bullet's user pointer points here, so records never move
        Pose previous;
        Pose current;
        BodyId parent;                // the body it follows, if any
        Pose offset;                  // its pose in the parent's frame
        std::vector<BodyId> children;  // bodies that follow it (some may have left: checked on use)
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

    explicit Impl(const WorldSettings& inSettings) : settings(inSettings) {
        config = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<DragDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
        // Before any body is added: addRigidBody copies the world's gravity into the body.
        world->setGravity(ToBt(settings.gravity));
        // Static bodies move only through SetPose, which refreshes their bounds itself.
        world->setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        bodies.ForEach([this](BodyId, std::unique_ptr<Body>& ioBody) { ReleaseBullet(*ioBody); });
        world.reset();
        solver.reset();
        broadphase.reset();
        dispatcher.reset();
        config.reset();
    }

    // Each distinct problem once: the message names the call and the body.
    static void Report(const std::string& inMessage) {
        const std::string line = "physics: " + inMessage;
        base::ReportOnce(line, line);
    }

    std::string Where(const char* inCall, const Body& inBody) const {
        return std::string(inCall) + " (body userData " + std::to_string(inBody.userData) + ")";
    }

    Body* Find(BodyId inId) const {
        const std::unique_ptr<Body>* body = bodies.Get(inId);
        return body ? body->get() : nullptr;
    }

    // Bullet's objects carry their body's id: the index and the generation.
    static BodyId IdOf(const btCollisionObject& inObject) {
        return BodyId{uint32_t(inObject.getUserIndex()), uint32_t(inObject.getUserIndex2())};
    }

    // The centre-of-mass frame only matters for dynamic bodies; the others use the pose as is.
    static glm::vec3 ComOffset(const Body& inBody) {
        return inBody.type == BodyType::Dynamic ? inBody.centerOfMass : glm::vec3(0.0f);
    }

    static btTransform ComTransform(const Body& inBody, const Pose& inPose) {
        btTransform t = ToBt(inPose.position, inPose.rotation);
        t.setOrigin(t * ToBt(ComOffset(inBody)));
        return t;
    }

    static Pose VisiblePose(const Body& inBody, const btTransform& inComTransform) {
        Pose pose;
        pose.rotation = ToGlm(inComTransform.getRotation());
        pose.position = ToGlm(inComTransform * (-ToBt(ComOffset(inBody))));
        return pose;
    }

    // Puts the body at a pose. A jump also moves the pose it is drawn from (no interpolation across it).
    void Place(Body& ioBody, const Pose& inPose, bool inJump) {
        ioBody.current = inPose;
        if (inJump)
            ioBody.previous = inPose;
        // Bullet's side of a body out of the world that does not move by itself is brought there
        // when it joins (a shark's own shapeless body never does).
        if (ioBody.inWorld || ioBody.type == BodyType::Dynamic)
            PlaceInBullet(ioBody);
        MoveChildren(ioBody, inJump);
    }

    void PlaceInBullet(Body& ioBody) {
        if (!ioBody.trigger)
            solidsMoved = true;
        const btTransform t = ComTransform(ioBody, ioBody.current);
        btRigidBody& rb = *ioBody.body;
        switch (ioBody.type) {
            case BodyType::Dynamic: rb.setCenterOfMassTransform(t); break;
            // Bullet derives the kinematic velocity from the last step's transform to this one.
            case BodyType::Kinematic: rb.setWorldTransform(t); break;
            case BodyType::Static:
                rb.setWorldTransform(t);
                rb.setInterpolationWorldTransform(t);
                if (ioBody.inWorld)
                    world->updateSingleAabb(&rb);
                break;
        }
    }

    // The bodies that follow ioParent go to their offsets from its pose; ones that left are forgotten.
    void MoveChildren(Body& ioParent, bool inJump) {
        if (ioParent.children.empty())
            return;
        std::erase_if(ioParent.children, [&](BodyId inChild) {
            const Body* child = Find(inChild);
            return !child || child->parent != ioParent.id;
        });
        // Place may reach grandchildren, never this list: attachments form no cycles.
        for (const BodyId id : ioParent.children) {
            Body& child = *Find(id);
            const Pose pose{ioParent.current.position + ioParent.current.rotation * child.offset.position,
                            glm::normalize(ioParent.current.rotation * child.offset.rotation)};
            Place(child, pose, inJump);
        }
    }

    // Builds the Bullet side of a record from its description fields and adds it if enabled.
    void BuildBullet(Body& b) {
        const bool dynamic = b.type == BodyType::Dynamic;
        BodyShape::BuildSettings shapeSettings;
        shapeSettings.staticMesh = b.type == BodyType::Static;
        shapeSettings.alwaysCompound = dynamic;
        shapeSettings.offset = -ToBt(ComOffset(b));
        b.shape.Build(b.shapes, shapeSettings, Where("CreateBody", b), [](const std::string& m) { Report(m); });

        const btScalar mass = dynamic ? btScalar(b.mass) : btScalar(0);
        const btVector3 inertia = dynamic ? b.shape.CalculateLocalInertia(mass) : btVector3(0, 0, 0);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.GetRoot(), inertia);
        info.m_startWorldTransform = ComTransform(b, b.current);
        info.m_linearDamping = 0;  // drag is ours (DragDynamicsWorld)
        info.m_angularDamping = 0;
        b.body = std::make_unique<btRigidBody>(info);
        btRigidBody& rb = *b.body;

        int flags = rb.getCollisionFlags();
        if (b.type == BodyType::Kinematic)
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.trigger)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        rb.setCollisionFlags(flags);
        rb.setFlags(rb.getFlags() & ~(BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                                      BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY));
        if (!b.useGravity)
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // applyForce does not wake a sleeping body, so moving bodies never sleep.
        if (b.type != BodyType::Static)
            rb.setActivationState(DISABLE_DEACTIVATION);
        rb.setUserIndex(int(b.id.index));
        rb.setUserIndex2(int(b.id.generation));
        rb.setUserPointer(&b.drag);
        AddToWorld(b);
    }

    void AddToWorld(Body& ioBody) {
        if (ioBody.inWorld || !ioBody.enabled || !ioBody.body)
            return;
        // Nothing can meet a body without shapes: one that does not move by itself stays out of
        // Bullet's world, a dynamic one is simulated there but pairs with nothing.
        const bool shapeless = ioBody.shape.IsEmpty();
        if (shapeless && ioBody.type != BodyType::Dynamic)
            return;
        // A world that fills again from empty (the next scene, a retry) starts as a new one would:
        // the broadphase tree and the solver keep no trace of earlier bodies.
        if (world->getNumCollisionObjects() == 0) {
            broadphase->resetPool(dispatcher.get());
            solver->reset();
        }
        ioBody.body->clearForces();
        // A kinematic body moved while out of the world arrives there, it does not fly there.
        if (ioBody.type != BodyType::Dynamic) {
            PlaceInBullet(ioBody);
            ioBody.body->setInterpolationWorldTransform(ioBody.body->getWorldTransform());
        }
        world->addRigidBody(ioBody.body.get(), shapeless ? 0 : GroupOf(ioBody.type, ioBody.trigger),
                            shapeless ? 0 : MaskOf(ioBody.type, ioBody.trigger));
        ioBody.inWorld = true;
        solidsMoved = true;
    }

    void RemoveFromWorld(Body& b) {
        if (!b.inWorld)
            return;
        world->removeRigidBody(b.body.get());
        b.inWorld = false;
        solidsMoved = true;
        ForgetPairs(b.id.index);
    }

    void ReleaseBullet(Body& ioBody) {
        if (ioBody.inWorld) {
            world->removeRigidBody(ioBody.body.get());
            solidsMoved = true;
        }
        ioBody.inWorld = false;
        ioBody.body.reset();
        ioBody.shape.Clear();
    }

    // Rebuilds the Bullet body after a change of kind, keeping pose and (if still dynamic) velocity.
    void Rebuild(Body& b, bool inWasDynamic) {
        const btVector3 velocity = b.body->getLinearVelocity();
        const btVector3 angular = b.body->getAngularVelocity();
        RemoveFromWorld(b);
        ReleaseBullet(b);
        BuildBullet(b);
        if (inWasDynamic && b.type == BodyType::Dynamic) {
            b.body->setLinearVelocity(velocity);
            b.body->setAngularVelocity(angular);
        }
        b.previous = b.current;
    }

    // An overlap that resumes after the body comes back must be entered again.
    void ForgetPairs(uint32_t inIndex) {
        auto touches = [inIndex](uint64_t key) { return KeyFirst(key) == inIndex || KeySecond(key) == inIndex; };
        std::erase_if(triggerKeys, touches);
        std::erase_if(solidKeys, touches);
    }

    void ScanEvents() {
        newTriggers.clear();
        newSolid.clear();
        const int count = dispatcher->getNumManifolds();
        for (int i = 0; i < count; ++i) {
            btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
            const btCollisionObject* o0 = manifold->getBody0();
            const btCollisionObject* o1 = manifold->getBody1();
            int touching = -1;
            for (int j = 0; j < manifold->getNumContacts(); ++j) {
                if (manifold->getContactPoint(j).getDistance() <= 0) {
                    touching = j;
                    break;
                }
            }
            const BodyId id0 = IdOf(*o0);
            const BodyId id1 = IdOf(*o1);
            assert(bodies.Contains(id0) && bodies.Contains(id1) && "every collision object in the world is one of ours");
            // A compound's child index is on the point; the shape it came from is the body's to say.
            auto shapesOf = [&](int inPoint) {
                const btManifoldPoint& p = manifold->getContactPoint(inPoint);
                return std::pair{Find(id0)->shape.DescIndexOf(p.m_index0), Find(id1)->shape.DescIndexOf(p.m_index1)};
            };
            // Triggers are the bodies without contact response.
            const bool t0 = !o0->hasContactResponse();
            const bool t1 = !o1->hasContactResponse();
            if (t0 || t1) {
                if (touching >= 0) {
                    const bool firstIsTrigger = t0 && (!t1 || id0.index < id1.index);
                    const auto [s0, s1] = shapesOf(touching);
                    if (firstIsTrigger)
                        newTriggers.push_back({PairKey(id0.index, id1.index), id0, id1, s0, s1});
                    else
                        newTriggers.push_back({PairKey(id1.index, id0.index), id1, id0, s1, s0});
                }
                // A stale point would hold the overlap one step past its end.
                manifold->clearManifold();
                continue;
            }
            if (touching < 0)
                continue;
            const btManifoldPoint& point = manifold->getContactPoint(touching);
            // Bullet's normal points from body1 to body0; ours from b to a, with a the lower index.
            const float separation = float(point.getDistance());
            const auto [s0, s1] = shapesOf(touching);
            if (id0.index < id1.index)
                newSolid.push_back({PairKey(id0.index, id1.index), id0, id1, ToGlm(point.getPositionWorldOnB()),
                                    ToGlm(point.m_normalWorldOnB), separation, s0, s1});
            else
                newSolid.push_back({PairKey(id1.index, id0.index), id1, id0, ToGlm(point.getPositionWorldOnA()),
                                    -ToGlm(point.m_normalWorldOnB), separation, s1, s0});
        }

        // One overlap per pair of bodies (a compound has a manifold per child), naming its lowest shapes.
        std::sort(newTriggers.begin(), newTriggers.end(), [](const TriggerTouch& l, const TriggerTouch& r) {
            return std::tie(l.key, l.triggerShape, l.otherShape) < std::tie(r.key, r.triggerShape, r.otherShape);
        });
        newTriggers.erase(std::unique(newTriggers.begin(), newTriggers.end(),
                                      [](const TriggerTouch& l, const TriggerTouch& r) { return l.key == r.key; }),
                          newTriggers.end());
        triggerPairs.clear();
        newKeys.clear();
        for (const TriggerTouch& touch : newTriggers) {
            const bool entered = !std::binary_search(triggerKeys.begin(), triggerKeys.end(), touch.key);
            triggerPairs.push_back({touch.trigger, touch.other, entered, touch.triggerShape, touch.otherShape});
            newKeys.push_back(touch.key);
        }
        std::swap(triggerKeys, newKeys);

        // A compound has one manifold per child: keep the first of each pair.
        std::stable_sort(newSolid.begin(), newSolid.end(),
                         [](const SolidTouch& l, const SolidTouch& r) { return l.key < r.key; });
        newSolid.erase(std::unique(newSolid.begin(), newSolid.end(),
                                   [](const SolidTouch& l, const SolidTouch& r) { return l.key == r.key; }),
                       newSolid.end());
        contactBegins.clear();
        newKeys.clear();
        for (const SolidTouch& touch : newSolid) {
            newKeys.push_back(touch.key);
            if (!std::binary_search(solidKeys.begin(), solidKeys.end(), touch.key))
                contactBegins.push_back(
                    {touch.a, touch.b, touch.point, touch.normal, touch.separation, touch.shapeA, touch.shapeB});
        }
        std::swap(solidKeys, newKeys);
    }
};

PhysicsWorld::PhysicsWorld(const WorldSettings& inSettings) : mImpl(std::make_unique<Impl>(inSettings)) {
    if (!(mImpl->settings.fixedStep > 0.0f) || !IsFinite(mImpl->settings.fixedStep)) {
        Impl::Report("WorldSettings: fixed step " + std::to_string(mImpl->settings.fixedStep) +
                      " is not a positive time; using 0.02");
        mImpl->settings.fixedStep = 0.02f;
    }
    if (!IsFinite(mImpl->settings.gravity)) {
        Impl::Report("WorldSettings: gravity is not finite; using (0, -9.81, 0)");
        SetGravity(glm::vec3(0.0f, -9.81f, 0.0f));
    }
}

PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::CreateBody(const BodyDesc& inDesc) {
    Impl& w = *mImpl;
    const BodyId id = w.bodies.Add(std::make_unique<Impl::Body>());
    Impl::Body& b = *w.Find(id);
    b.id = id;
    b.type = inDesc.type;
    b.trigger = inDesc.isTrigger;
    b.enabled = true;
    b.shapes = inDesc.shapes;
    b.userData = inDesc.userData;
    b.useGravity = inDesc.useGravity;

    b.mass = inDesc.mass;
    if (!IsFinite(b.mass) || b.mass <= 0.0f) {
        Impl::Report(w.Where("CreateBody", b) + ": mass " + std::to_string(inDesc.mass) + " is not positive; using 1");
        b.mass = 1.0f;
    }
    b.drag.linear = inDesc.drag;
    b.drag.angular = inDesc.angularDrag;
    if (!IsFinite(inDesc.drag) || inDesc.drag < 0.0f || !IsFinite(inDesc.angularDrag) || inDesc.angularDrag < 0.0f) {
        Impl::Report(w.Where("CreateBody", b) + ": drag or angular drag is negative or not finite; using 0");
        if (!IsFinite(inDesc.drag) || inDesc.drag < 0.0f)
            b.drag.linear = 0;
        if (!IsFinite(inDesc.angularDrag) || inDesc.angularDrag < 0.0f)
            b.drag.angular = 0;
    }
    b.centerOfMass = inDesc.centerOfMass;
    if (!IsFinite(b.centerOfMass)) {
        Impl::Report(w.Where("CreateBody", b) + ": centre of mass is not finite; using the origin");
        b.centerOfMass = glm::vec3(0.0f);
    }
    b.current = Pose{inDesc.position, inDesc.rotation};
    if (!IsFinite(inDesc.position) || !IsFinite(inDesc.rotation) || glm::length(inDesc.rotation) < 1e-6f) {
        Impl::Report(w.Where("CreateBody", b) + ": pose is not finite; placed at the origin");
        b.current = Pose{};
    }
    b.current.rotation = glm::normalize(b.current.rotation);
    b.previous = b.current;

    w.BuildBullet(b);
    return id;
}

void PhysicsWorld::DestroyBody(BodyId inId) {
    Impl& w = *mImpl;
    Impl::Body* b = w.Find(inId);
    if (!b)
        return;
    w.RemoveFromWorld(*b);
    w.ReleaseBullet(*b);
    w.bodies.Remove(inId);
}

bool PhysicsWorld::IsValid(BodyId inId) const { return mImpl->Find(inId) != nullptr; }

size_t PhysicsWorld::GetBodyCount() const { return mImpl->bodies.Size(); }

void PhysicsWorld::SetEnabled(BodyId inId, bool inEnabled) {
    Impl::Body* b = mImpl->Find(inId);
    if (!b || b->enabled == inEnabled)
        return;
    b->enabled = inEnabled;
    if (inEnabled)
        mImpl->AddToWorld(*b);
    else
        mImpl->RemoveFromWorld(*b);
}

bool PhysicsWorld::IsEnabled(BodyId inId) const {
    const Impl::Body* b = mImpl->Find(inId);
    return b && b->enabled;
}

void PhysicsWorld::SetType(BodyId inId, BodyType inType) {
    Impl::Body* b = mImpl->Find(inId);
    if (!b || b->type == inType)
        return;
    const bool wasDynamic = b->type == BodyType::Dynamic;
    b->type = inType;
    mImpl->Rebuild(*b, wasDynamic);
}

void PhysicsWorld::SetTrigger(BodyId inId, bool inIsTrigger) {
    Impl::Body* b = mImpl->Find(inId);
    if (!b || b->trigger == inIsTrigger)
        return;
    b->trigger = inIsTrigger;
    mImpl->Rebuild(*b, b->type == BodyType::Dynamic);
}

BodyType PhysicsWorld::GetType(BodyId inId) const {
    const Impl::Body* b = mImpl->Find(inId);
    return b ? b->type : BodyType::Static;
}

bool PhysicsWorld::IsTrigger(BodyId inId) const {
    const Impl::Body* b = mImpl->Find(inId);
    return b && b->trigger;
}

void PhysicsWorld::SetPose(BodyId inId, glm::vec3 inPosition, glm::quat inRotation) {
    Impl& w = *mImpl;
    Impl::Body* b = w.Find(inId);
    if (!b)
        return;
    if (!IsFinite(inPosition) || !IsFinite(inRotation) || glm::length(inRotation) < 1e-6f) {
        Impl::Report(w.Where("SetPose", *b) + ": pose is not finite; ignored");
        return;
    }
    w.Place(*b, Pose{inPosition, glm::normalize(inRotation)}, true);
}

void PhysicsWorld::Attach(BodyId inChild, BodyId inParent, glm::vec3 inLocalPosition, glm::quat inLocalRotation) {
    Impl& w = *mImpl;
    Impl::Body* child = w.Find(inChild);
    Impl::Body* parent = w.Find(inParent);
    if (!child || !parent)
        return;
    if (!IsFinite(inLocalPosition) || !IsFinite(inLocalRotation) || glm::length(inLocalRotation) < 1e-6f) {
        Impl::Report(w.Where("Attach", *child) + ": offset is not finite; ignored");
        return;
    }
    for (const Impl::Body* up = parent; up; up = w.Find(up->parent))
        if (up == child) {
            Impl::Report(w.Where("Attach", *child) + ": the parent follows this body already; ignored");
            return;
        }
    if (child->parent != inParent)
        parent->children.push_back(inChild);
    child->parent = inParent;
    child->offset = Pose{inLocalPosition, glm::normalize(inLocalRotation)};
    w.Place(*child,
            Pose{parent->current.position + parent->current.rotation * child->offset.position,
                 glm::normalize(parent->current.rotation * child->offset.rotation)},
            true);
}

void PhysicsWorld::Detach(BodyId inChild) {
    // The parent's list forgets it when it next moves its children.
    if (Impl::Body* child = mImpl->Find(inChild))
        child->parent = {};
}

BodyId PhysicsWorld::GetParent(BodyId inChild) const {
    const Impl::Body* child = mImpl->Find(inChild);
    return child && mImpl->Find(child->parent) ? child->parent : BodyId{};
}

glm::vec3 PhysicsWorld::GetPosition(BodyId inId) const {
    const Impl::Body* b = mImpl->Find(inId);
    return b ? b->current.position : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::GetRotation(BodyId inId) const {
    const Impl::Body* b = mImpl->Find(inId);
    return b ? b->current.rotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void PhysicsWorld::GetInterpolatedPose(BodyId inId, float inAlpha, glm::vec3& outPosition,
                                       glm::quat& outRotation) const {
    const Impl::Body* b = mImpl->Find(inId);
    if (!b) {
        outPosition = glm::vec3(0.0f);
        outRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    const float alpha = std::clamp(IsFinite(inAlpha) ? inAlpha : 1.0f, 0.0f, 1.0f);
    outPosition = glm::mix(b->previous.position, b->current.position, alpha);
    outRotation = glm::slerp(b->previous.rotation, b->current.rotation, alpha);
}

void PhysicsWorld::SetMass(BodyId inId, float inMass) {
    Impl& w = *mImpl;
    Impl::Body* b = w.Find(inId);
    if (!b)
        return;
    if (!IsFinite(inMass) || inMass <= 0.0f) {
        Impl::Report(w.Where("SetMass", *b) + ": mass " + std::to_string(inMass) + " is not positive; ignored");
        return;
    }
    b->mass = inMass;
    if (b->type != BodyType::Dynamic)
        return;
    b->body->setMassProps(inMass, b->shape.CalculateLocalInertia(inMass));
    b->body->updateInertiaTensor();
}

float PhysicsWorld::GetMass(BodyId inId) const {
    const Impl::Body* b = mImpl->Find(inId);
    return b ? b->mass : 0.0f;
}

void PhysicsWorld::SetDrag(BodyId inId, float inDrag) {
    Impl& w = *mImpl;
    Impl::Body* b = w.Find(inId);
    if (!b)
        return;
    if (!IsFinite(inDrag) || inDrag < 0.0f) {
        Impl::Report(w.Where("SetDrag", *b) + ": drag " + std::to_string(inDrag) + " is negative; ignored");
        return;
    }
    b->drag.linear = inDrag;
}

float PhysicsWorld::GetDrag(BodyId inId) const {
    const Impl::Body* b = mImpl->Find(inId);
    return b ? float(b->drag.linear) : 0.0f;
}

void PhysicsWorld::SetAngularDrag(BodyId inId, float inAngularDrag) {
    Impl& w = *mImpl;
    Impl::Body* b = w.Find(inId);
    if (!b)
        return;
    if (!IsFinite(inAngularDrag) || inAngularDrag < 0.0f) {
        Impl::Report(w.Where("SetAngularDrag", *b) + ": angular drag " + std::to_string(inAngularDrag) +
                 " is negative; ignored");
        return;
    }
    b->drag.angular = inAngularDrag;
}

float PhysicsWorld::GetAngularDrag(BodyId inId) const {
    const Impl::Body* b = mImpl->Find(inId);
    return b ? float(b->drag.angular) : 0.0f;
}

void PhysicsWorld::SetCenterOfMass(BodyId inId, glm::vec3 inLocal) {
    Impl& w = *mImpl;
    Impl::Body* b = w.Find(inId);
    if (!b)
        return;
    if (!IsFinite(inLocal)) {
        Impl::Report(w.Where("SetCenterOfMass", *b) + ": centre of mass is not finite; ignored");
        return;
    }
    const glm::vec3 oldOffset = Impl::ComOffset(*b);
    b->centerOfMass = inLocal;
    if (b->type != BodyType::Dynamic)
        return;
    btRigidBody& rb = *b->body;
    // Moving the centre changes its velocity on a turning body; points of the body keep theirs.
    const btVector3 shift = quatRotate(ToBt(b->current.rotation), ToBt(inLocal - oldOffset));
    const btVector3 velocity = rb.getLinearVelocity() + rb.getAngularVelocity().cross(shift);

    b->shape.SetOffset(-ToBt(inLocal));
    rb.setMassProps(b->mass, b->shape.CalculateLocalInertia(b->mass));
    const btTransform t = Impl::ComTransform(*b, b->current);
    rb.setCenterOfMassTransform(t);
    rb.updateInertiaTensor();
    w.solidsMoved = true;
    rb.setLinearVelocity(velocity);
    if (b->inWorld)
        w.world->updateSingleAabb(&rb);
}

glm::vec3 PhysicsWorld::GetCenterOfMass(BodyId inId) const {
    const Impl::Body* b = mImpl->Find(inId);
    return b ? b->centerOfMass : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::GetWorldCenterOfMass(BodyId inId) const {
    const Impl::Body* b = mImpl->Find(inId);
    return b ? b->current.position + b->current.rotation * b->centerOfMass : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::GetVelocity(BodyId inId) const {
    const Impl::Body* b = mImpl->Find(inId);
    return b ? ToGlm(b->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetVelocity(BodyId inId, glm::vec3 inVelocity) {
    Impl::Body* b = mImpl->Find(inId);
    if (!b || b->type != BodyType::Dynamic || !IsFinite(inVelocity))
        return;
    b->body->setLinearVelocity(ToBt(inVelocity));
}

glm::vec3 PhysicsWorld::GetAngularVelocity(BodyId inId) const {
    const Impl::Body* b = mImpl->Find(inId);
    return b ? ToGlm(b->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyId inId, glm::vec3 inAngularVelocity) {
    Impl::Body* b = mImpl->Find(inId);
    if (!b || b->type != BodyType::Dynamic || !IsFinite(inAngularVelocity))
        return;
    b->body->setAngularVelocity(ToBt(inAngularVelocity));
}

void PhysicsWorld::AddForce(BodyId inId, glm::vec3 inForce) {
    Impl::Body* b = mImpl->Find(inId);
    if (!b || b->type != BodyType::Dynamic || !b->inWorld || !IsFinite(inForce))
        return;
    b->body->applyCentralForce(ToBt(inForce));
}

void PhysicsWorld::AddForceAtPosition(BodyId inId, glm::vec3 inForce, glm::vec3 inWorldPoint) {
    Impl::Body* b = mImpl->Find(inId);
    if (!b || b->type != BodyType::Dynamic || !b->inWorld || !IsFinite(inForce) || !IsFinite(inWorldPoint))
        return;
    b->body->applyForce(ToBt(inForce), ToBt(inWorldPoint) - b->body->getCenterOfMassPosition());
}

void PhysicsWorld::AddTorque(BodyId inId, glm::vec3 inWorldTorque) {
    Impl::Body* b = mImpl->Find(inId);
    if (!b || b->type != BodyType::Dynamic || !b->inWorld || !IsFinite(inWorldTorque))
        return;
    b->body->applyTorque(ToBt(inWorldTorque));
}

Aabb PhysicsWorld::GetBounds(BodyId inId) const {
    const Impl::Body* b = mImpl->Find(inId);
    if (!b)
        return Aabb{};
    btVector3 lo, hi;
    if (!b->shape.GetWorldAabb(Impl::ComTransform(*b, b->current), lo, hi))
        return Aabb{b->current.position, b->current.position};
    return Aabb{ToGlm(lo), ToGlm(hi)};
}

uint64_t PhysicsWorld::GetUserData(BodyId inId) const {
    const Impl::Body* b = mImpl->Find(inId);
    return b ? b->userData : 0;
}

glm::vec3 PhysicsWorld::GetGravity() const { return ToGlm(mImpl->world->getGravity()); }

void PhysicsWorld::SetGravity(glm::vec3 inGravity) {
    if (!IsFinite(inGravity)) {
        Impl::Report("SetGravity: gravity is not finite; ignored");
        return;
    }
    mImpl->settings.gravity = inGravity;
    // Bullet updates the bodies in the world; the ones out of it get it when they come back.
    mImpl->world->setGravity(ToBt(inGravity));
}

float PhysicsWorld::GetFixedStep() const { return mImpl->settings.fixedStep; }

void PhysicsWorld::Step() {
    Impl& w = *mImpl;
    w.bodies.ForEach([](BodyId, std::unique_ptr<Impl::Body>& ioBody) { ioBody->previous = ioBody->current; });

    // maxSubSteps 0: exactly one step of this length, whatever the call's timing.
    w.world->SetSolidContactsCurrent(!w.solidsMoved);
    w.world->stepSimulation(btScalar(w.settings.fixedStep), 0);

    // Followers go with their moved parents before the events are read, so they are not a step behind.
    w.bodies.ForEach([&w](BodyId, std::unique_ptr<Impl::Body>& ioBody) {
        if (ioBody->inWorld && ioBody->type == BodyType::Dynamic) {
            ioBody->current = Impl::VisiblePose(*ioBody, ioBody->body->getWorldTransform());
            w.MoveChildren(*ioBody, false);
        }
    });
    // Bring bounds, pairs and manifolds to the poses the step ends with: the step's events. Solid
    // pairs are detected again before the next solve, where kinematic and moved bodies count.
    w.world->performDiscreteCollisionDetection();
    w.solidsMoved = false;
    w.ScanEvents();
}

const std::vector<TriggerPair>& PhysicsWorld::TriggerPairs() const { return mImpl->triggerPairs; }

const std::vector<ContactBegin>& PhysicsWorld::ContactBegins() const { return mImpl->contactBegins; }

}  // namespace eng
