// The rigid-body world's calls: checked ids, validated values, the fixed step.
#include "platform/physics/world/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Finite.h"
#include "platform/physics/world/bullet/WorldImpl.h"

namespace eng {
namespace {

using base::IsFinite;

} // namespace

PhysicsWorld::PhysicsWorld(const WorldSettings& inSettings)
    : mImpl(std::make_unique<Impl>(inSettings))
{
    if (!(mImpl->settings.fixedStep > 0.0f) || !IsFinite(mImpl->settings.fixedStep)) {
        Impl::Report(
            "WorldSettings: fixed step " + std::to_string(mImpl->settings.fixedStep) + " is not a positive time; using 0.02");
        mImpl->settings.fixedStep = 0.02f;
    }
    if (!IsFinite(mImpl->settings.gravity)) {
        Impl::Report("WorldSettings: gravity is not finite; using (0, -9.81, 0)");
        SetGravity(glm::vec3(0.0f, -9.81f, 0.0f));
    }
}

PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::CreateBody(const BodyDesc& inDesc)
{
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
    w.moversDirty = true;
    return id;
}

void PhysicsWorld::DestroyBody(BodyId inId)
{
    Impl& w = *mImpl;
    Impl::Body* b = w.Find(inId);
    if (!b)
        return;
    w.RemoveFromWorld(*b);
    w.ReleaseBullet(*b);
    w.bodies.Remove(inId);
    w.moversDirty = true;
}

bool PhysicsWorld::IsValid(BodyId inId) const { return mImpl->Find(inId) != nullptr; }

size_t PhysicsWorld::GetBodyCount() const { return mImpl->bodies.Size(); }

void PhysicsWorld::SetEnabled(BodyId inId, bool inEnabled)
{
    Impl::Body* b = mImpl->Find(inId);
    if (!b || b->enabled == inEnabled)
        return;
    b->enabled = inEnabled;
    if (inEnabled)
        mImpl->AddToWorld(*b);
    else
        mImpl->RemoveFromWorld(*b);
}

bool PhysicsWorld::IsEnabled(BodyId inId) const
{
    const Impl::Body* b = mImpl->Find(inId);
    return b && b->enabled;
}

void PhysicsWorld::SetType(BodyId inId, BodyType inType)
{
    Impl::Body* b = mImpl->Find(inId);
    if (!b || b->type == inType)
        return;
    const bool wasDynamic = b->type == BodyType::Dynamic;
    b->type = inType;
    mImpl->Rebuild(*b, wasDynamic);
}

void PhysicsWorld::SetTrigger(BodyId inId, bool inIsTrigger)
{
    Impl::Body* b = mImpl->Find(inId);
    if (!b || b->trigger == inIsTrigger)
        return;
    b->trigger = inIsTrigger;
    mImpl->Rebuild(*b, b->type == BodyType::Dynamic);
}

BodyType PhysicsWorld::GetType(BodyId inId) const
{
    const Impl::Body* b = mImpl->Find(inId);
    return b ? b->type : BodyType::Static;
}

bool PhysicsWorld::IsTrigger(BodyId inId) const
{
    const Impl::Body* b = mImpl->Find(inId);
    return b && b->trigger;
}

void PhysicsWorld::SetPose(BodyId inId, glm::vec3 inPosition, glm::quat inRotation)
{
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

void PhysicsWorld::Attach(BodyId inChild, BodyId inParent, glm::vec3 inLocalPosition, glm::quat inLocalRotation)
{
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
    w.moversDirty = true;
    child->offset = Pose{inLocalPosition, glm::normalize(inLocalRotation)};
    w.Place(*child,
        Pose{parent->current.position + parent->current.rotation * child->offset.position,
            glm::normalize(parent->current.rotation * child->offset.rotation)},
        true);
}

void PhysicsWorld::Detach(BodyId inChild)
{
    // The parent's list forgets it when it next moves its children.
    if (Impl::Body* child = mImpl->Find(inChild)) {
        child->parent = {};
        mImpl->moversDirty = true;
    }
}

BodyId PhysicsWorld::GetParent(BodyId inChild) const
{
    const Impl::Body* child = mImpl->Find(inChild);
    return child && mImpl->Find(child->parent) ? child->parent : BodyId{};
}

glm::vec3 PhysicsWorld::GetPosition(BodyId inId) const
{
    const Impl::Body* b = mImpl->Find(inId);
    return b ? b->current.position : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::GetRotation(BodyId inId) const
{
    const Impl::Body* b = mImpl->Find(inId);
    return b ? b->current.rotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void PhysicsWorld::GetInterpolatedPose(BodyId inId, float inAlpha, glm::vec3& outPosition, glm::quat& outRotation) const
{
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

void PhysicsWorld::SetMass(BodyId inId, float inMass)
{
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

float PhysicsWorld::GetMass(BodyId inId) const
{
    const Impl::Body* b = mImpl->Find(inId);
    return b ? b->mass : 0.0f;
}

void PhysicsWorld::SetDrag(BodyId inId, float inDrag)
{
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

float PhysicsWorld::GetDrag(BodyId inId) const
{
    const Impl::Body* b = mImpl->Find(inId);
    return b ? float(b->drag.linear) : 0.0f;
}

void PhysicsWorld::SetAngularDrag(BodyId inId, float inAngularDrag)
{
    Impl& w = *mImpl;
    Impl::Body* b = w.Find(inId);
    if (!b)
        return;
    if (!IsFinite(inAngularDrag) || inAngularDrag < 0.0f) {
        Impl::Report(w.Where("SetAngularDrag", *b) + ": angular drag " + std::to_string(inAngularDrag) + " is negative; ignored");
        return;
    }
    b->drag.angular = inAngularDrag;
}

float PhysicsWorld::GetAngularDrag(BodyId inId) const
{
    const Impl::Body* b = mImpl->Find(inId);
    return b ? float(b->drag.angular) : 0.0f;
}

void PhysicsWorld::SetCenterOfMass(BodyId inId, glm::vec3 inLocal)
{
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

glm::vec3 PhysicsWorld::GetCenterOfMass(BodyId inId) const
{
    const Impl::Body* b = mImpl->Find(inId);
    return b ? b->centerOfMass : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::GetWorldCenterOfMass(BodyId inId) const
{
    const Impl::Body* b = mImpl->Find(inId);
    return b ? b->current.position + b->current.rotation * b->centerOfMass : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::GetVelocity(BodyId inId) const
{
    const Impl::Body* b = mImpl->Find(inId);
    return b ? ToGlm(b->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetVelocity(BodyId inId, glm::vec3 inVelocity)
{
    Impl::Body* b = mImpl->Find(inId);
    if (!b || b->type != BodyType::Dynamic || !IsFinite(inVelocity))
        return;
    b->body->setLinearVelocity(ToBt(inVelocity));
}

glm::vec3 PhysicsWorld::GetAngularVelocity(BodyId inId) const
{
    const Impl::Body* b = mImpl->Find(inId);
    return b ? ToGlm(b->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyId inId, glm::vec3 inAngularVelocity)
{
    Impl::Body* b = mImpl->Find(inId);
    if (!b || b->type != BodyType::Dynamic || !IsFinite(inAngularVelocity))
        return;
    b->body->setAngularVelocity(ToBt(inAngularVelocity));
}

void PhysicsWorld::AddForce(BodyId inId, glm::vec3 inForce)
{
    Impl::Body* b = mImpl->Find(inId);
    if (!b || b->type != BodyType::Dynamic || !b->inWorld || !IsFinite(inForce))
        return;
    b->body->applyCentralForce(ToBt(inForce));
}

void PhysicsWorld::AddForceAtPosition(BodyId inId, glm::vec3 inForce, glm::vec3 inWorldPoint)
{
    Impl::Body* b = mImpl->Find(inId);
    if (!b || b->type != BodyType::Dynamic || !b->inWorld || !IsFinite(inForce) || !IsFinite(inWorldPoint))
        return;
    b->body->applyForce(ToBt(inForce), ToBt(inWorldPoint) - b->body->getCenterOfMassPosition());
}

void PhysicsWorld::AddTorque(BodyId inId, glm::vec3 inWorldTorque)
{
    Impl::Body* b = mImpl->Find(inId);
    if (!b || b->type != BodyType::Dynamic || !b->inWorld || !IsFinite(inWorldTorque))
        return;
    b->body->applyTorque(ToBt(inWorldTorque));
}

Aabb PhysicsWorld::GetBounds(BodyId inId) const
{
    const Impl::Body* b = mImpl->Find(inId);
    if (!b)
        return Aabb{};
    btVector3 lo, hi;
    if (!b->shape.GetWorldAabb(Impl::ComTransform(*b, b->current), lo, hi))
        return Aabb{b->current.position, b->current.position};
    return Aabb{ToGlm(lo), ToGlm(hi)};
}

uint64_t PhysicsWorld::GetUserData(BodyId inId) const
{
    const Impl::Body* b = mImpl->Find(inId);
    return b ? b->userData : 0;
}

glm::vec3 PhysicsWorld::GetGravity() const { return ToGlm(mImpl->world->getGravity()); }

void PhysicsWorld::SetGravity(glm::vec3 inGravity)
{
    if (!IsFinite(inGravity)) {
        Impl::Report("SetGravity: gravity is not finite; ignored");
        return;
    }
    mImpl->settings.gravity = inGravity;
    // Bullet updates the bodies in the world; the ones out of it get it when they come back.
    mImpl->world->setGravity(ToBt(inGravity));
}

float PhysicsWorld::GetFixedStep() const { return mImpl->settings.fixedStep; }

void PhysicsWorld::Step()
{
    Impl& w = *mImpl;
    w.RefreshMovers();
    for (Impl::Body* b : w.movers)
        b->previous = b->current;

    // maxSubSteps 0: exactly one step of this length, whatever the call's timing.
    w.world->SetSolidContactsCurrent(!w.solidsMoved);
    w.world->stepSimulation(btScalar(w.settings.fixedStep), 0);

    // Followers go with their moved parents before the events are read, so they are not a step behind.
    for (Impl::Body* b : w.movers)
        if (b->inWorld && b->type == BodyType::Dynamic) {
            b->current = Impl::VisiblePose(*b, b->body->getWorldTransform());
            w.MoveChildren(*b, false);
        }
    // Bring bounds, pairs and manifolds to the poses the step ends with: the step's events. Solid
    // pairs are detected again before the next solve, where kinematic and moved bodies count.
    w.world->performDiscreteCollisionDetection();
    w.solidsMoved = false;
    w.ScanEvents();
}

const std::vector<TriggerPair>& PhysicsWorld::TriggerPairs() const { return mImpl->triggerPairs; }

const std::vector<ContactBegin>& PhysicsWorld::ContactBegins() const { return mImpl->contactBegins; }

} // namespace eng
