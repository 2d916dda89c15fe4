// Interpolated poses between steps, for the bodies that ask for them.
//
// Between steps the transforms of interpolating bodies hold the pose between their last two steps, so
// what is drawn, and what the camera follows, moves smoothly whatever the frame rate. Game code that
// sets such a transform still moves the body there at the next step.
#include "platform/engine/Transform.h"
#include "platform/physics/BodySync.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/world/PhysicsWorld.h"

namespace eng {

void BodySync::ShowInterpolatedPoses()
{
    for (Rigidbody* r : mRigidbodies) {
        Rigidbody::Sync& s = r->mSync;
        if (!r->interpolate || r->isKinematic || s.body.IsNull())
            continue;
        Transform* t = s.transform;
        if (t->localPosition != s.syncedLocalPosition || t->localRotation != s.syncedLocalRotation)
            continue;
        Vec3 position;
        Quat rotation;
        if (!r->GetRenderPose(position, rotation))
            continue;
        t->SetPosition(position);
        t->SetRotation(rotation);
        s.syncedLocalPosition = t->localPosition;
        s.syncedLocalRotation = t->localRotation;
        s.showsInterpolated = true;
    }
}

// Before a step FixedUpdate reads, and forces act on, the simulated pose.
void BodySync::RestoreSimulatedPoses()
{
    for (Rigidbody* r : mRigidbodies) {
        Rigidbody::Sync& s = r->mSync;
        if (!s.showsInterpolated)
            continue;
        s.showsInterpolated = false;
        Transform* t = s.transform;
        if (s.body.IsNull() || t->localPosition != s.syncedLocalPosition || t->localRotation != s.syncedLocalRotation)
            continue;
        t->SetPosition(mWorld.GetPosition(s.body));
        t->SetRotation(mWorld.GetRotation(s.body));
        s.syncedLocalPosition = t->localPosition;
        s.syncedLocalRotation = t->localRotation;
    }
}

} // namespace eng
