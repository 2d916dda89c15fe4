// A service that takes part in the frame loop (physics, input, tweens, rendering, ads).
#pragma once

namespace eng {

class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Before FixedUpdate of each fixed step (kinematic bodies follow their transforms here).
    virtual void BeforeFixedStep() { }
    // After FixedUpdate: advance the simulation one step and deliver its callbacks.
    virtual void FixedStep() { }
    // After the fixed steps, before Update: the frame's pointer, key and touch events, the poses
    // interpolated between steps, and services polled once a frame (ads).
    virtual void BeforeUpdate() { }
    // After LateUpdate, with unscaled frame time (tweens keep playing while the game is paused).
    virtual void AfterLateUpdate(double inUnscaledFrameTime) { }
    virtual void Render() { }
    // End of the frame, after destruction and scene replacement.
    virtual void EndOfFrame() { }
    // A scene replaced the old one; objects of the old scene are gone.
    virtual void SceneChanged() { }
};

} // namespace eng
