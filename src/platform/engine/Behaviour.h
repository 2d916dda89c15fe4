// Components with per-frame hooks, delayed named calls and coroutines: the game's classes derive from this.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Coroutine.h"

#include <string>

namespace eng {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    bool enabled() const { return IsEnabled(); }
    void set_enabled(bool inEnabled) { SetEnabled(inEnabled); }

    virtual void Start() { }
    virtual void FixedUpdate() { }
    virtual void Update() { }
    virtual void LateUpdate() { }
    virtual void OnTriggerEnter(Collider* inOther) { }
    virtual void OnTriggerStay(Collider* inOther) { }
    virtual void OnTriggerExit(Collider* inOther) { }
    virtual void OnCollisionEnter(const Collision& inCollision) { }
    virtual void OnApplicationPause(bool inPaused) { }

    // Calls the reflected method inMethod of this behaviour after inSeconds of game time (on a later frame).
    void Invoke(const std::string& inMethod, double inSeconds);
    void CancelInvoke(const std::string& inMethod);
    void CancelInvoke();
    bool IsInvoking(const std::string& inMethod) const;

    // Runs the coroutine at once up to its first wait; it then resumes from the frame loop.
    void StartCoroutine(Coroutine inCoroutine);
    void StopAllCoroutines();

    bool HasStarted() const { return mStarted; }

private:
    friend class Engine;
    bool mStarted = false;
    bool mStartQueued = false;
    int mListIndex = -1;
};

} // namespace eng
