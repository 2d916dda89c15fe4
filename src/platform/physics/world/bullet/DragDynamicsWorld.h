// Bullet's discrete world with the engine's drag: velocities are scaled after the step's
// forces and contacts have acted and before positions move, so drag never fights a force
// that has not been applied yet (Bullet's own damping runs before forces).
// Collision detection also runs once more after the bodies have moved, so the manifolds
// describe the poses the step ends with (the step's events) rather than the ones it began with.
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

protected:
    void internalSingleStepSimulation(btScalar inTimeStep) override;
    void integrateTransforms(btScalar inTimeStep) override;
};

}  // namespace eng
