// The animator: state choice from parameters, clip evaluation on named parts, cross-fades.
#include "platform/anim/Animator.h"

#include "platform/anim/AnimLibrary.h"
#include "platform/base/Report.h"
#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

#include <algorithm>

namespace eng {

namespace {
bool IsRest(const Vec3& inPosition, const Quat& inRotation) { return inPosition == Vec3(0.0f) && inRotation == Quat(1, 0, 0, 0); }
} // namespace

void Animator::ReportOnce(const std::string& inKey, const std::string& inLine) const
{
    // Once per run and mistake, however many copies of a model share it.
    base::ReportOnce("anim " + inKey, "Animator on '" + (gameObject() ? gameObject()->name : std::string()) + "': " + inLine);
}

void Animator::Awake() { Bind(); }

void Animator::Bind()
{
    // A controller switched by code: put what the old one moved back at rest first.
    for (auto& [path, part] : mParts)
        if (Transform* t = part.transform.Get(); t && part.moved) {
            t->localPosition = part.restPosition;
            t->localRotation = part.restRotation;
        }
    mParts.clear();
    mMissingParts.clear();
    mState.clear();
    mClip = nullptr;
    mStateTime = 0.0;
    mBlend = 1.0f;
    mInFallbackSinceBind = false;
    mBound = true;
    mBoundController = controller;
    mDesc = controller.empty() ? nullptr : AnimLibrary::FindController(controller);
    if (!mDesc) {
        if (!controller.empty())
            ReportOnce("controller " + controller, "no animation controller named \"" + controller + "\"; it stays still");
        return;
    }
    for (const std::string& p : mDesc->parameters)
        mParameters.try_emplace(p, false);
}

bool Animator::HasParameter(const std::string& inName) const
{
    // The controller named now, even before this animator has bound it.
    auto desc = mBound && controller == mBoundController ? mDesc : AnimLibrary::FindController(controller);
    return desc && std::find(desc->parameters.begin(), desc->parameters.end(), inName) != desc->parameters.end();
}

void Animator::SetBool(const std::string& inName, bool inValue)
{
    if (!mBound || controller != mBoundController)
        Bind();
    if (mDesc && !HasParameter(inName))
        ReportOnce(
            "parameter " + mDesc->name + "/" + inName, "controller \"" + mDesc->name + "\" has no parameter \"" + inName + "\"");
    mParameters[inName] = inValue;
}

bool Animator::GetBool(const std::string& inName) const
{
    auto it = mParameters.find(inName);
    return it != mParameters.end() && it->second;
}

const AnimState* Animator::ChooseState() const
{
    const AnimState* fallback = nullptr;
    for (const AnimState& s : mDesc->states) {
        if (s.when.empty()) {
            if (!fallback)
                fallback = &s;
        } else if (GetBool(s.when)) {
            return &s;
        }
    }
    return fallback;
}

void Animator::EnterState(const AnimState* inState)
{
    // The first state after binding shows at once, and so does the first flagged one that replaces the
    // fallback within a tenth of a second (flags a scene sets in its first frames); later changes fade from
    // wherever the parts are.
    const bool bound = mState.empty() && !mClip;
    const bool first = bound || (mInFallbackSinceBind && mStateTime <= cSettleSeconds);
    mInFallbackSinceBind = bound && inState && inState->when.empty();
    mState = inState ? inState->name : std::string();
    mClip = nullptr;
    if (inState) {
        mClip = AnimLibrary::FindClip(inState->clip);
        if (!mClip)
            ReportOnce("clip " + mDesc->name + "/" + inState->clip,
                "controller \"" + mDesc->name + "\" has no clip named \"" + inState->clip + "\" for state \"" + inState->name
                    + "\"");
    }
    mStateTime = 0.0;
    mBlend = first || mDesc->blendSeconds <= 0.0f ? 1.0f : 0.0f;
    for (auto& [path, part] : mParts) {
        part.fromPosition = part.offsetPosition;
        part.fromRotation = part.offsetRotation;
    }
}

Animator::Part* Animator::FindPart(const std::string& inPath)
{
    if (auto it = mParts.find(inPath); it != mParts.end())
        return &it->second;
    if (mMissingParts.count(inPath))
        return nullptr;
    Transform* t = inPath.empty() ? transform() : transform()->Find(inPath);
    if (!t) {
        mMissingParts.insert(inPath);
        ReportOnce("part " + mDesc->name + "/" + inPath,
            "controller \"" + mDesc->name + "\" moves \"" + inPath + "\", which the object does not have");
        return nullptr;
    }
    Part p;
    p.transform = t;
    p.moved = true; // written at least once: a copy may start away from the controller's rest pose
    p.restPosition = t->localPosition;
    p.restRotation = t->localRotation;
    for (const AnimRestPose& r : mDesc->rest)
        if (r.part == inPath) {
            p.restPosition = r.position;
            p.restRotation = math::FromEuler(r.rotation);
        }
    return &mParts.emplace(inPath, p).first->second;
}

void Animator::ApplyPose()
{
    for (auto& [path, part] : mParts) {
        part.targetPosition = Vec3(0.0f);
        part.targetRotation = Quat(1, 0, 0, 0);
    }
    if (mClip)
        for (const AnimChannel& c : mClip->channels) {
            Part* p = FindPart(c.part);
            if (!p)
                continue;
            const Vec3 v = c.Evaluate(float(mStateTime));
            if (c.property == AnimProperty::Rotation)
                p->targetRotation = p->targetRotation * math::FromEuler(v);
            else
                p->targetPosition += v;
        }
    for (auto& [path, part] : mParts) {
        Transform* t = part.transform.Get();
        if (!t)
            continue;
        if (!part.moved && IsRest(part.targetPosition, part.targetRotation) && IsRest(part.fromPosition, part.fromRotation))
            continue;
        part.offsetPosition = glm::mix(part.fromPosition, part.targetPosition, mBlend);
        part.offsetRotation = math::Slerp(part.fromRotation, part.targetRotation, mBlend);
        t->localPosition = part.restPosition + part.offsetPosition;
        t->localRotation = part.restRotation * part.offsetRotation;
        part.moved = !IsRest(part.offsetPosition, part.offsetRotation);
    }
}

void Animator::Update()
{
    if (!mBound || controller != mBoundController)
        Bind();
    if (!mDesc)
        return;
    const double dt = Time::deltaTime();
    const AnimState* s = ChooseState();
    if ((s ? s->name : std::string()) != mState || (!s && mClip)) {
        EnterState(s);
    } else {
        mStateTime += dt;
        if (mBlend < 1.0f)
            mBlend = std::min(1.0f, mBlend + float(dt) / mDesc->blendSeconds);
    }
    ApplyPose();
}

void Animator::DumpState(nlohmann::json& ioOut) const
{
    nlohmann::json on = nlohmann::json::array();
    for (const auto& [name, value] : mParameters)
        if (value)
            on.push_back(name);
    ioOut["animation"] = {{"state", mState}, {"on", on}};
}

ENG_REFLECT(Animator, eng::Behaviour) { r.Field("controller", &Animator::controller); }

} // namespace eng
