// Bullet's discrete world with the engine's drag: velocities are scaled after the step's
// forces and contacts have acted and before positions move, so drag never fights a force
// that has not been applied yet (Bullet's own damping runs before forces).
// Before the solver only pairs that push each other are detected; the world detects every pair
// again after the step (PhysicsWorld::Step), at the poses the step ends with, for its events.
// When nothing solid has been placed since that detection, its manifolds are the ones the next
// solve needs and the detection before the solver is skipped: collision runs once per step.
#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace eng {

// Each dynamic body's user pointer points at its factors (per second).
struct DragFactors {
    btScalar linear = 0;
    btScalar angular = 0;
};

// The dispatcher must be a btCollisionDispatcher.
class DragDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // True: the manifolds of solid pairs are those of the bodies' current poses.
    void SetSolidContactsCurrent(bool inCurrent) { mSolidContactsCurrent = inCurrent; }
    void performDiscreteCollisionDetection() override;

protected:
    void internalSingleStepSimulation(btScalar inTimeStep) override;
    void integrateTransforms(btScalar inTimeStep) override;

private:
    bool mSolidContactsCurrent = false;
    bool mBeforeSolve = false;
};

} // namespace eng
