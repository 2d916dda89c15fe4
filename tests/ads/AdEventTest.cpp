// Subscription, order and safe delivery of one ad event.
#include "platform/ads/AdEvent.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using eng::AdEvent;
using eng::AdSubscription;

struct EventFixture : ::testing::Test {
    AdEvent<int> event{"Probe"};
    std::vector<std::string> calls;
    std::vector<std::string> errors;

    void Fire(int inValue)
    {
        event.Invoke([this](const std::string& inLine) { errors.push_back(inLine); }, inValue);
    }
    AdSubscription Named(const std::string& inName)
    {
        return event.Subscribe([this, inName](int inValue) { calls.push_back(inName + std::to_string(inValue)); });
    }
};

TEST_F(EventFixture, HandlersRunInSubscriptionOrderUntilUnsubscribed)
{
    const AdSubscription a = Named("a");
    const AdSubscription b = Named("b");
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    Fire(1);
    EXPECT_TRUE(event.Unsubscribe(a));
    EXPECT_FALSE(event.Unsubscribe(a));
    Fire(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_EQ(event.HandlerCount(), 1u);
}

TEST_F(EventFixture, EmptyHandlerAndForeignTokensAreRefused)
{
    EXPECT_EQ(event.Subscribe({}), 0u);
    AdEvent<int> other{"Other"};
    const AdSubscription foreign = other.Subscribe([](int) {});
    Named("a");
    EXPECT_FALSE(event.Unsubscribe(foreign));
    EXPECT_FALSE(event.Unsubscribe(0));
    EXPECT_EQ(event.HandlerCount(), 1u);
    EXPECT_EQ(other.HandlerCount(), 1u);
}

TEST_F(EventFixture, HandlerMayUnsubscribeItself)
{
    AdSubscription self = 0;
    self = event.Subscribe([&](int inValue) {
        calls.push_back("self" + std::to_string(inValue));
        EXPECT_TRUE(event.Unsubscribe(self)); // destroys the list entry of the running handler
        calls.push_back("after"); // its captures must still be alive
    });
    Named("b");
    Fire(1);
    Fire(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"self1", "after", "b1", "b2"}));
}

TEST_F(EventFixture, HandlerUnsubscribingALaterOneStopsItAtOnce)
{
    AdSubscription later = 0;
    event.Subscribe([&](int) { event.Unsubscribe(later); });
    later = Named("later");
    Fire(1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventFixture, HandlerSubscribedDuringDeliveryWaitsForTheNext)
{
    bool added = false;
    event.Subscribe([&](int) {
        if (!added)
            Named("new");
        added = true;
    });
    Fire(1);
    EXPECT_TRUE(calls.empty());
    Fire(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"new2"}));
}

TEST_F(EventFixture, ThrowingHandlerIsReportedAndTheOthersStillRun)
{
    Named("a");
    event.Subscribe([](int) { throw std::runtime_error("boom"); });
    event.Subscribe([](int) { throw 42; });
    Named("b");
    Fire(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
    EXPECT_EQ(
        errors, (std::vector<std::string>{"a handler of Probe threw: boom", "a handler of Probe threw: unknown exception"}));
}

} // namespace
