// One ad event: a list of handlers, each reached through the token its subscription returned.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// Identifies one subscription; unique across all events of the process, 0 is never handed out.
using AdSubscription = std::uint64_t;

inline AdSubscription NextAdSubscription()
{
    static std::atomic<AdSubscription> sNext{1};
    return sNext.fetch_add(1);
}

template <class... Args> class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    // Receives one line per handler that threw.
    using ErrorSink = std::function<void(const std::string& inLine)>;

    explicit AdEvent(std::string inName)
        : mName(std::move(inName))
    {
    }
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    const std::string& Name() const { return mName; }

    // Handlers live until unsubscribed, across scene changes: capture handles, not raw pointers to objects.
    AdSubscription Subscribe(Handler inHandler)
    {
        if (!inHandler)
            return 0;
        auto slot = std::make_shared<Slot>();
        slot->mToken = NextAdSubscription();
        slot->mHandler = std::move(inHandler);
        mSlots.push_back(slot);
        return slot->mToken;
    }

    // False when the token is not (or no longer) subscribed to this event.
    bool Unsubscribe(AdSubscription inToken)
    {
        for (auto it = mSlots.begin(); it != mSlots.end(); ++it) {
            if ((*it)->mToken != inToken)
                continue;
            (*it)->mActive = false;
            mSlots.erase(it);
            return true;
        }
        return false;
    }

    size_t HandlerCount() const { return mSlots.size(); }

    // For backends. Calls every handler subscribed when the call began, in subscription order.
    // Handlers may subscribe (called next time) or unsubscribe (not called from then on), so the list
    // is copied first; a handler that throws is reported and the others still run.
    void Invoke(const ErrorSink& inOnError, Args... inArgs)
    {
        const std::vector<std::shared_ptr<Slot>> slots = mSlots;
        for (const auto& slot : slots) {
            if (!slot->mActive)
                continue;
            try {
                slot->mHandler(inArgs...);
            } catch (const std::exception& e) {
                Report(inOnError, e.what());
            } catch (...) {
                Report(inOnError, "unknown exception");
            }
        }
    }

private:
    struct Slot {
        AdSubscription mToken = 0;
        bool mActive = true;
        Handler mHandler;
    };

    void Report(const ErrorSink& inOnError, const char* inWhat) const
    {
        if (inOnError)
            inOnError("a handler of " + mName + " threw: " + inWhat);
    }

    std::string mName;
    std::vector<std::shared_ptr<Slot>> mSlots;
};

} // namespace eng
