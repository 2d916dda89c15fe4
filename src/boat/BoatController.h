// The player's boat: buoyancy at a wave-shifted point, motor and rudder, hull drag, steering torque,
// the engine sound, the anchor's braking and the end-point check.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

#include <string>

namespace eng {
class Rigidbody;
class AudioSource;
class Transform;
} // namespace eng
class WaterSurface;
class SteeringWheel;

class BoatController : public eng::Behaviour {
public:
    static inline eng::Ref<BoatController> instance;

    bool canControl = true;
    bool isAnchorDown = false;
    float mass = 3000.0f;
    float motorForce = 10000.0f;
    int rudderSensivity = 45;
    float angularDrag = 0.8f;
    float cogY = -0.5f;
    int volume = 9000;
    eng::Vec3 size{3.0f, 3.0f, 6.0f};
    std::string engineSound;
    eng::Ref<eng::Transform> engineSpume;
    eng::Ref<SteeringWheel> _steerControl;
    eng::Vec3 startPos{0.0f};
    float dist = 0.0f;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerStay(eng::Collider* inOther) override;

    // What the last physics step computed and applied (for tests, the dump and tuning).
    struct StepReport {
        bool inWater = false; // a water volume was recorded: forces were applied
        float top = 0.0f; // the volume's highest y
        float k = 0.0f; // submerged fraction
        float dragFactor = 1.0f;
        eng::Vec3 buoyancy{0.0f};
        eng::Vec3 buoyancyPoint{0.0f};
        bool motor = false; // the stern was under water, so the motor pushed
        eng::Vec3 thrust{0.0f}; // motor force at the stern (already reversed by the anchor)
        eng::Vec3 torque{0.0f}; // steering torque
    };
    const StepReport& LastStep() const { return lastStep; }

    float RpmPitch() const { return rpmPitch; }
    WaterSurface* RecordedWater() const;
    eng::Vec3 Drag() const { return drag; }

private:
    eng::Vec3 drag{6.0f, 4.0f, 0.2f};
    float rpmPitch = 0.0f;
    StepReport lastStep;
    eng::Ref<WaterSurface> waterSurface;
    eng::Ref<eng::Rigidbody> body;
    eng::Ref<eng::AudioSource> audioSource;
};
