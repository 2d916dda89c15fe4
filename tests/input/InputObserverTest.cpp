// What a watcher of the input (a recording) is told: every event the input step applies, in the order applied,
// the one-edge-per-frame waits included, the releases made up for a lost focus, and axis overrides.
#include "InputFixture.h"

#include "platform/input/Input.h"

#include <string>
#include <vector>

using eng::Axis;
using eng::InputEvent;
using eng::Key;

namespace {

class Watcher : public eng::InputObserver {
public:
    std::vector<std::string> seen;
    void OnInputApplied(const InputEvent& inEvent) override
    {
        using T = InputEvent::Type;
        switch (inEvent.type) {
        case T::PointerDown:
            seen.push_back("down " + std::to_string(inEvent.fingerId));
            break;
        case T::PointerMove:
            seen.push_back("move " + std::to_string(inEvent.fingerId));
            break;
        case T::PointerUp:
            seen.push_back("up " + std::to_string(inEvent.fingerId));
            break;
        case T::PointerCancel:
            seen.push_back("cancel " + std::to_string(inEvent.fingerId));
            break;
        case T::MouseMove:
            seen.push_back("hover");
            break;
        case T::KeyDown:
            seen.push_back(std::string("key down ") + eng::KeyName(inEvent.key));
            break;
        case T::KeyUp:
            seen.push_back(std::string("key up ") + eng::KeyName(inEvent.key));
            break;
        case T::AxisMove:
            seen.push_back("pad " + std::to_string(int(inEvent.value * 10.0f)));
            break;
        }
    }
    void OnAxisOverride(Axis, std::optional<float> inValue) override
    {
        seen.push_back(inValue ? "override " + std::to_string(int(*inValue * 10.0f)) : "override released");
    }
    std::vector<std::string> Take() { return std::exchange(seen, {}); }
};

using Seen = std::vector<std::string>;

TEST_F(InputTest, TheObserverSeesEventsInTheFrameTheyAreApplied)
{
    Watcher w;
    world.Input().SetObserver(&w);
    // A tap within one frame: the release waits for the next frame, and so does its report.
    world.Input().Push(InputEvent::Pointer(InputEvent::Type::PointerDown, 0, {10, 10}));
    world.Input().Push(InputEvent::Pointer(InputEvent::Type::PointerUp, 0, {10, 10}));
    EXPECT_EQ(w.Take(), Seen{}) << "nothing is told before the input step";
    world.Frames();
    EXPECT_EQ(w.Take(), Seen{"down 0"});
    world.Frames();
    EXPECT_EQ(w.Take(), Seen{"up 0"});

    world.Input().SetAxisOverride(Axis::Vertical, 0.5f);
    EXPECT_EQ(w.Take(), Seen{"override 5"}) << "an override is told when it is set";
    world.Input().SetAxisOverride(Axis::Vertical, std::nullopt);
    EXPECT_EQ(w.Take(), Seen{"override released"});

    // Focus lost with a finger down, a key held and a stick pushed: all let go, as events.
    world.Input().Push(InputEvent::Pointer(InputEvent::Type::PointerDown, 1, {20, 20}));
    world.Input().Push(InputEvent::KeyEvent(InputEvent::Type::KeyDown, Key::W));
    world.Input().Push(InputEvent::AxisEvent(Axis::Vertical, 0.8f));
    world.Frames();
    EXPECT_EQ(w.Take(), (Seen{"down 1", "key down W", "pad 8"}));
    world.Input().ReleaseAll();
    world.Frames();
    const Seen released = w.Take();
    EXPECT_EQ(released.size(), 3u);
    for (const char* s : {"cancel 1", "key up W", "pad 0"})
        EXPECT_NE(std::find(released.begin(), released.end(), s), released.end()) << s;
    EXPECT_FLOAT_EQ(eng::Input::GetAxis("Vertical"), 0.0f) << "the stick reads centred again";

    world.Input().SetObserver(nullptr);
    world.Input().Push(InputEvent::KeyEvent(InputEvent::Type::KeyDown, Key::A));
    world.Frames();
    EXPECT_EQ(w.Take(), Seen{});
}

} // namespace
