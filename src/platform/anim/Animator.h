// Plays a code-made controller on an object: boolean parameters choose the state, its clip moves the
// object's named parts with game time (still under pause), cross-fading when the state changes.
// This folder is bg_anim: this component, the clips and controllers it plays (AnimClip.h, AnimController.h)
// and the library the art fills with them by name (AnimLibrary.h).
#pragma once

#include "platform/anim/AnimController.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Transform.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace eng {

struct AnimClip;

class Animator : public Behaviour {
public:
    std::string controller; // name of a controller in the AnimLibrary

    // Unknown names are kept too (a controller added later may declare them) and reported once.
    void SetBool(const std::string& inName, bool inValue);
    bool GetBool(const std::string& inName) const; // false for a parameter never set
    bool HasParameter(const std::string& inName) const;

    // The state playing now; empty when the controller is unknown or no state applies.
    const std::string& CurrentState() const { return mState; }
    double StateTime() const { return mStateTime; }

    void Awake() override;
    void Update() override;
    // The dump shows "animation": {"state": ..., "on": [the parameters set true]}.
    void DumpState(nlohmann::json& ioOut) const override;

private:
    struct Part {
        Ref<Transform> transform;
        Vec3 restPosition{0.0f};
        Quat restRotation{1, 0, 0, 0};
        // Offsets from rest: the last ones applied, and those the running cross-fade started from.
        Vec3 offsetPosition{0.0f};
        Quat offsetRotation{1, 0, 0, 0};
        Vec3 fromPosition{0.0f};
        Quat fromRotation{1, 0, 0, 0};
        Vec3 targetPosition{0.0f}; // this frame's clip value, scratch
        Quat targetRotation{1, 0, 0, 0};
        bool moved = false; // away from rest, so it is written until it is back
    };

    void Bind();
    void ReportOnce(const std::string& inKey, const std::string& inLine) const;
    const AnimState* ChooseState() const;
    void EnterState(const AnimState* inState);
    Part* FindPart(const std::string& inPath);
    void ApplyPose();

    std::shared_ptr<const AnimControllerDesc> mDesc;
    std::map<std::string, bool> mParameters;
    std::map<std::string, Part> mParts;
    std::set<std::string> mMissingParts; // reported once, not looked for again

    bool mBound = false;
    std::string mBoundController;
    std::string mState;
    std::shared_ptr<const AnimClip> mClip;
    double mStateTime = 0.0;
    float mBlend = 1.0f; // 0 at a change, 1 when the new state has taken over
    bool mInFallbackSinceBind = false; // no flag has chosen a state since the controller was bound
    static constexpr double cSettleSeconds = 0.1;
};

} // namespace eng
