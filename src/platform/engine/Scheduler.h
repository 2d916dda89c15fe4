// Delayed named calls and coroutines, both counted in game time and run once per frame after Update.
#pragma once

#include "platform/engine/Coroutine.h"
#include "platform/engine/Object.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng {

class Behaviour;
class Clock;

class Scheduler {
public:
    explicit Scheduler(Clock& inClock)
        : mClock(inClock)
    {
    }
    ~Scheduler();

    void Invoke(Behaviour& inTarget, const std::string& inMethod, double inSeconds);
    void CancelInvoke(const Behaviour& inTarget, const std::string* inMethod);
    bool IsInvoking(const Behaviour& inTarget, const std::string& inMethod) const;
    size_t PendingCalls() const { return mCalls.size(); }

    void Start(Behaviour& inOwner, Coroutine inCoroutine);
    void StopAll(const Behaviour& inOwner);
    size_t RunningCoroutines() const;

    // Runs every delayed call and coroutine that is due this frame.
    void RunDue();
    void Clear();

private:
    struct Call {
        uint64_t frame; // scheduled in this frame: runs on a later one
        Ref<Behaviour> target;
        std::string method;
    };
    struct Routine {
        Ref<Behaviour> owner;
        Coroutine::Handle handle;
        bool cancelled = false;
    };

    bool Resume(Routine& ioRoutine); // false once finished
    bool IsDue(const Coroutine::promise_type& inPromise) const;
    void Sweep();

    Clock& mClock;
    uint64_t mSeq = 0;
    std::map<std::pair<double, uint64_t>, Call> mCalls; // by due time, then scheduling order
    std::vector<Routine> mRoutines;
    std::vector<Call>* mDueNow = nullptr; // the calls RunDue is running, so a cancel reaches them
    int mRunning = 0;
};

} // namespace eng
