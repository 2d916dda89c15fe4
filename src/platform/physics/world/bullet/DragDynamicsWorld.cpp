// Bullet's discrete world with the engine's drag applied before positions are integrated,
// and only solid pairs detected before the solver, and only when they may have changed.
#include "platform/physics/world/bullet/DragDynamicsWorld.h"

#include <algorithm>
#include <cassert>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace eng {
namespace {

// Before the solver only pairs that push each other need contacts: trigger pairs are read
// after the step, at the poses the step ends with.
void SolidPairsOnly(btBroadphasePair& ioPair, btCollisionDispatcher& ioDispatcher, const btDispatcherInfo& inInfo)
{
    const auto* o0 = static_cast<const btCollisionObject*>(ioPair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(ioPair.m_pProxy1->m_clientObject);
    if (!o0->hasContactResponse() || !o1->hasContactResponse())
        return;
    btCollisionDispatcher::defaultNearCallback(ioPair, ioDispatcher, inInfo);
}

} // namespace

void DragDynamicsWorld::internalSingleStepSimulation(btScalar inTimeStep)
{
    assert(dynamic_cast<btCollisionDispatcher*>(getDispatcher()) && "the world needs a btCollisionDispatcher");
    auto* dispatcher = static_cast<btCollisionDispatcher*>(getDispatcher());
    const btNearCallback previous = dispatcher->getNearCallback();
    dispatcher->setNearCallback(SolidPairsOnly);
    mBeforeSolve = true;
    btDiscreteDynamicsWorld::internalSingleStepSimulation(inTimeStep);
    mBeforeSolve = false;
    dispatcher->setNearCallback(previous);
}

void DragDynamicsWorld::performDiscreteCollisionDetection()
{
    if (mBeforeSolve && mSolidContactsCurrent)
        return;
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
}

void DragDynamicsWorld::integrateTransforms(btScalar inTimeStep)
{
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        const auto* drag = static_cast<const DragFactors*>(body->getUserPointer());
        if (drag == nullptr || body->isStaticOrKinematicObject())
            continue;
        if (drag->linear != 0)
            body->setLinearVelocity(body->getLinearVelocity() * std::max(btScalar(0), 1 - drag->linear * inTimeStep));
        if (drag->angular != 0)
            body->setAngularVelocity(body->getAngularVelocity() * std::max(btScalar(0), 1 - drag->angular * inTimeStep));
    }
    btDiscreteDynamicsWorld::integrateTransforms(inTimeStep);
}

} // namespace eng
