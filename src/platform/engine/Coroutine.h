// Coroutines that wait in game seconds, for a condition or for the next frame (C++20 coroutines).
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

struct WaitForSeconds {
    double seconds;
};
// Name it before awaiting: `WaitUntil done{[&] { ... }}; co_await done;`. GCC 12 destroys a temporary
// with a destructor twice when a suspended coroutine is destroyed, so awaiting a temporary does not compile.
struct WaitUntil {
    std::function<bool()> condition;
};
struct NextFrame { };

class Coroutine {
public:
    struct promise_type {
        enum class Wait { None, Seconds, Until, Frame };
        Wait wait = Wait::None;
        double due = 0.0; // game time for Wait::Seconds
        std::function<bool()> until;
        uint64_t waitFrame = 0; // frame in which the wait began; waits resume on a later frame

        Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() { }
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(const WaitForSeconds& inWait);
        std::suspend_always await_transform(WaitUntil& inWait);
        std::suspend_always await_transform(WaitUntil&& inWait) = delete;
        std::suspend_always await_transform(NextFrame);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle inHandle)
        : mHandle(inHandle)
    {
    }
    Coroutine(Coroutine&& inOther) noexcept
        : mHandle(std::exchange(inOther.mHandle, {}))
    {
    }
    Coroutine& operator=(Coroutine&& inOther) noexcept
    {
        if (this != &inOther) {
            if (mHandle)
                mHandle.destroy();
            mHandle = std::exchange(inOther.mHandle, {});
        }
        return *this;
    }
    ~Coroutine()
    {
        if (mHandle)
            mHandle.destroy();
    }
    Handle Release() { return std::exchange(mHandle, {}); }

private:
    Handle mHandle;
};

} // namespace eng
