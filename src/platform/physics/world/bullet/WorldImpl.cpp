// Body records and their Bullet side: building, adding to and removing from Bullet's world,
// placing bodies and the bodies that follow them.
#include "platform/physics/world/bullet/WorldImpl.h"

#include <algorithm>

namespace eng {
namespace {

// Broadphase groups: one bit per (type, trigger) kind, so the masks can say exactly which
// kinds meet. Bullet's default filter never pairs kinematic with kinematic or static.
int GroupOf(BodyType inType, bool inTrigger) { return 1 << (int(inType) * 2 + (inTrigger ? 1 : 0)); }

bool KindsMeet(BodyType inA, bool inTriggerA, BodyType inB, bool inTriggerB)
{
    if (inA == BodyType::Dynamic || inB == BodyType::Dynamic)
        return true;
    if (inA == BodyType::Static && inB == BodyType::Static)
        return false;
    return inTriggerA || inTriggerB; // kinematic movers meet static and kinematic things through triggers only
}

int MaskOf(BodyType inType, bool inTrigger)
{
    int mask = 0;
    for (BodyType other : {BodyType::Static, BodyType::Dynamic, BodyType::Kinematic})
        for (bool otherTrigger : {false, true})
            if (KindsMeet(inType, inTrigger, other, otherTrigger))
                mask |= GroupOf(other, otherTrigger);
    return mask;
}

} // namespace

PhysicsWorld::Impl::Impl(const WorldSettings& inSettings)
    : settings(inSettings)
{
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

PhysicsWorld::Impl::~Impl()
{
    bodies.ForEach([this](BodyId, std::unique_ptr<Body>& ioBody) { ReleaseBullet(*ioBody); });
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
}

void PhysicsWorld::Impl::Place(Body& ioBody, const Pose& inPose, bool inJump)
{
    ioBody.current = inPose;
    if (inJump)
        ioBody.previous = inPose;
    // Bullet's side of a body out of the world that does not move by itself is brought there
    // when it joins (a shark's own shapeless body never does).
    if (ioBody.inWorld || ioBody.type == BodyType::Dynamic)
        PlaceInBullet(ioBody);
    MoveChildren(ioBody, inJump);
}

void PhysicsWorld::Impl::PlaceInBullet(Body& ioBody)
{
    if (!ioBody.trigger)
        solidsMoved = true;
    const btTransform t = ComTransform(ioBody, ioBody.current);
    btRigidBody& rb = *ioBody.body;
    switch (ioBody.type) {
    case BodyType::Dynamic:
        rb.setCenterOfMassTransform(t);
        break;
    // Bullet derives the kinematic velocity from the last step's transform to this one.
    case BodyType::Kinematic:
        rb.setWorldTransform(t);
        break;
    case BodyType::Static:
        rb.setWorldTransform(t);
        rb.setInterpolationWorldTransform(t);
        if (ioBody.inWorld)
            world->updateSingleAabb(&rb);
        break;
    }
}

void PhysicsWorld::Impl::MoveChildren(Body& ioParent, bool inJump)
{
    // Place may reach grandchildren, never this list: attachments form no cycles.
    size_t kept = 0;
    for (size_t i = 0; i < ioParent.children.size(); ++i) {
        Body* child = Find(ioParent.children[i]);
        if (!child || child->parent != ioParent.id)
            continue;
        ioParent.children[kept++] = ioParent.children[i];
        // A follower on its parent's own object (a shark's trigger) sits exactly where it does.
        const bool same
            = child->offset.position == glm::vec3(0.0f) && child->offset.rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        const Pose pose = same ? ioParent.current
                               : Pose{ioParent.current.position + ioParent.current.rotation * child->offset.position,
                                   glm::normalize(ioParent.current.rotation * child->offset.rotation)};
        Place(*child, pose, inJump);
    }
    ioParent.children.resize(kept);
}

void PhysicsWorld::Impl::RefreshMovers()
{
    if (!moversDirty)
        return;
    movers.clear();
    bodies.ForEach([this](BodyId, std::unique_ptr<Body>& ioBody) {
        if (ioBody->type != BodyType::Static || !ioBody->parent.IsNull())
            movers.push_back(ioBody.get());
    });
    moversDirty = false;
}

void PhysicsWorld::Impl::BuildBullet(Body& b)
{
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
    info.m_linearDamping = 0; // drag is ours (DragDynamicsWorld)
    info.m_angularDamping = 0;
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *b.body;

    int flags = rb.getCollisionFlags();
    if (b.type == BodyType::Kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags);
    rb.setFlags(rb.getFlags()
        & ~(BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD
            | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY));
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

void PhysicsWorld::Impl::AddToWorld(Body& ioBody)
{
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

void PhysicsWorld::Impl::RemoveFromWorld(Body& b)
{
    if (!b.inWorld)
        return;
    world->removeRigidBody(b.body.get());
    b.inWorld = false;
    solidsMoved = true;
    ForgetPairs(b.id.index);
}

void PhysicsWorld::Impl::ReleaseBullet(Body& ioBody)
{
    if (ioBody.inWorld) {
        world->removeRigidBody(ioBody.body.get());
        solidsMoved = true;
    }
    ioBody.inWorld = false;
    ioBody.body.reset();
    ioBody.shape.Clear();
}

void PhysicsWorld::Impl::Rebuild(Body& b, bool inWasDynamic)
{
    moversDirty = true;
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

void PhysicsWorld::Impl::ForgetPairs(uint32_t inIndex)
{
    auto touches = [inIndex](uint64_t key) { return KeyFirst(key) == inIndex || KeySecond(key) == inIndex; };
    std::erase_if(triggerKeys, touches);
    std::erase_if(solidKeys, touches);
}

} // namespace eng
