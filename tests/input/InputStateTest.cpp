// Frame view of touches, keys and the pointer, read through the game-facing Input calls.
#include "InputFixture.h"

#include "platform/input/Input.h"

#include <string>
#include <vector>

using eng::Input;
using eng::Key;
using eng::TouchPhase;
using eng::Vec2;

// Queues touch, key and mouse events, steps frames and checks what the game-facing Input calls
// report. Events change nothing until world.Frames() applies them, and the reads that follow
// describe that one frame. A press and its release are never applied in the same frame: the
// release waits, and whatever is queued behind it waits too. State carries over between frames, so
// the rows of the tables here are consecutive frames of one story and cannot be reordered.
TEST_F(InputTest, TouchGoesThroughBeganMovedStationaryEndedAndEndedLastsOneFrame)
{
    struct Row {
        std::function<void(InputTest&)> events;
        int count;
        TouchPhase phase;
        Vec2 position;
        Vec2 delta;
    };
    // The delta is measured from the position of the previous frame, not from the last event: two
    // moves from (100, 50) by way of (110, 50) to (120, 60) give (20, 10). A release carries a
    // position as well, so lifting at (125, 60) still gives a delta of (5, 0).
    const std::vector<Row> rows = {
        {[](InputTest& t) { t.world.PointerDown(100, 50); }, 1, TouchPhase::Began, {100, 50}, {0, 0}},
        {[](InputTest&) {}, 1, TouchPhase::Stationary, {100, 50}, {0, 0}},
        {[](InputTest& t) {
             t.world.PointerMove(110, 50);
             t.world.PointerMove(120, 60);
         },
            1, TouchPhase::Moved, {120, 60}, {20, 10}},
        {[](InputTest& t) { t.world.PointerMove(120, 60); }, 1, TouchPhase::Stationary, {120, 60},
            {0, 0}}, // no change of position
        {[](InputTest& t) { t.world.PointerUp(125, 60); }, 1, TouchPhase::Ended, {125, 60}, {5, 0}},
        {[](InputTest&) {}, 0, TouchPhase::Began, {}, {}},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        rows[i].events(*this);
        world.Frames();
        ASSERT_EQ(Input::touchCount(), rows[i].count);
        // With no touch listed there is nothing to read at index 0, so the other columns of the
        // row are unused.
        if (rows[i].count == 0)
            continue;
        eng::Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.phase, rows[i].phase);
        EXPECT_EQ(t.position, rows[i].position);
        EXPECT_EQ(t.deltaPosition, rows[i].delta);
        EXPECT_EQ(t.fingerId, 0);
    }
}

TEST_F(InputTest, TapInOneFrameIsSeenAsBeganThenEnded)
{
    world.PointerDown(10, 10);
    world.PointerUp(10, 10);
    world.KeyDown(Key::Space); // queued behind the release: waits with it, in order
    world.Frames();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Space has no conflict of its own, but the queue stops at the first event that must wait,
    // which keeps events in the order they were pushed.
    EXPECT_FALSE(Input::GetKey(Key::Space));
    world.Frames();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    world.Frames();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingersAreListedInTheOrderTheyWentDown)
{
    // Finger 3 goes down before finger 0 and so stays first in the list: the index follows the
    // order of pressing, not the id.
    world.PointerDown(1, 1, 3);
    world.Frames();
    world.PointerDown(2, 2, 0);
    world.Frames();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    world.PointerUp(1, 1, 3);
    world.Frames();
    // The first frame still lists finger 3 as ended, the second drops it. Finger 0 then moves from
    // index 1 to index 0, so a touch must be followed by its fingerId and not by its index.
    world.Frames();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, StrayMovesAndReleasesOfFingersThatAreNotDownAreIgnored)
{
    world.PointerUp(5, 5, 1);
    world.PointerMove(6, 6, 1);
    world.Frames();
    EXPECT_EQ(Input::touchCount(), 0);
    // The stray events are used up rather than left waiting for a finger that may never come down.
    EXPECT_EQ(world.Input().QueuedEvents(), 0u);
}

TEST_F(InputTest, KeyEdgesLastOneFrameAndHeldLastsUntilRelease)
{
    struct Row {
        std::function<void(InputTest&)> events;
        bool held, down, up;
    };
    // The key stays held from the first row until the release in the fourth. The repeat in the
    // second row must not raise the down edge again, and the last release must not raise an up
    // edge, as the key is already up.
    const std::vector<Row> rows = {
        {[](InputTest& t) { t.world.KeyDown(Key::W); }, true, true, false},
        {[](InputTest& t) { t.world.KeyDown(Key::W); }, true, false, false}, // a repeat is no new press
        {[](InputTest&) {}, true, false, false}, {[](InputTest& t) { t.world.KeyUp(Key::W); }, false, false, true},
        {[](InputTest&) {}, false, false, false},
        {[](InputTest& t) { t.world.KeyUp(Key::W); }, false, false, false}, // releasing a key not held
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        rows[i].events(*this);
        world.Frames();
        EXPECT_EQ(Input::GetKey(Key::W), rows[i].held);
        EXPECT_EQ(Input::GetKeyDown(Key::W), rows[i].down);
        EXPECT_EQ(Input::GetKeyUp(Key::W), rows[i].up);
        EXPECT_FALSE(Input::GetKey(Key::S));
    }
}

TEST_F(InputTest, KeyPressedAndReleasedInOneFrameIsHeldForOneFrame)
{
    world.KeyDown(Key::Escape);
    world.KeyUp(Key::Escape);
    world.Frames();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    // The release waited for this frame, so even the shortest press can be seen by code that
    // checks the key once per frame.
    world.Frames();
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}

TEST_F(InputTest, MouseIsTheFirstFingerAndHoverOnlyMovesThePointer)
{
    // A hover moves mousePosition without making a touch or pressing a button, unlike PointerDown
    // below, which does both for finger 0.
    world.Input().Push(eng::InputEvent::Pointer(eng::InputEvent::Type::MouseMove, 0, Vec2(30, 40)));
    world.Frames();
    EXPECT_EQ(Input::mousePosition(), Vec2(30, 40));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);

    world.PointerDown(50, 60);
    world.Frames();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    world.PointerMove(70, 80);
    world.Frames();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(70, 80));
    world.PointerUp(75, 85);
    world.Frames();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The release brings its own position, so the pointer ends at (75, 85) and not at the last
    // move, (70, 80).
    EXPECT_EQ(Input::mousePosition(), Vec2(75, 85));
    world.PointerMove(90, 95); // no finger down: only the pointer moves
    world.Frames();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Vec2(90, 95));
}

TEST_F(InputTest, ReleaseAllCancelsFingersAndLiftsKeys)
{
    world.PointerDown(1, 1);
    world.KeyDown(Key::A);
    world.Frames();
    world.PointerMove(2, 2); // dropped with the queue
    world.Input().ReleaseAll();
    world.Frames();
    // The finger is still listed for this one frame, as Canceled instead of Ended, so the game can
    // tell a lost touch from a lifted one. Its position is still (1, 1), which shows that the
    // queued move was not applied.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(1, 1));
    // Keys have no cancelled state: the game sees an ordinary release.
    EXPECT_TRUE(Input::GetKeyUp(Key::A));
    EXPECT_FALSE(Input::GetKey(Key::A));
}

TEST_F(InputTest, ListenersGetTheAppliedPointerEventsInOrderWithTheFrameStateReady)
{
    struct Listener : eng::PointerListener {
        std::vector<std::string> seen;
        void OnPointerEvent(const eng::InputEvent& inEvent) override
        {
            // Reads touchCount inside the callback on purpose: a count of 1 already on the press
            // shows that the frame state is updated before listeners are called.
            seen.push_back(std::to_string(int(inEvent.type)) + "@" + std::to_string(int(inEvent.position.x))
                + " touches=" + std::to_string(Input::touchCount()));
        }
    } l;
    world.Input().AddPointerListener(&l);
    world.PointerUp(9, 9); // not down: not applied, not told
    world.PointerDown(1, 1);
    world.PointerDown(2, 2); // already down: a move
    world.KeyDown(Key::D);
    world.PointerUp(3, 3); // waits for the next frame
    world.Frames();
    // Four pointer events were pushed but two are told in this frame: the press (type 0) and the
    // second press, turned into a move (type 1). The key event is not a pointer event and is not
    // passed on.
    EXPECT_EQ(l.seen, (std::vector<std::string>{"0@1 touches=1", "1@2 touches=1"}));
    world.Frames();
    EXPECT_EQ(l.seen.size(), 3u);
    // The count is still 1 because a finger that has just ended stays listed for that frame.
    EXPECT_EQ(l.seen.back(), "2@3 touches=1");
    // The listener is a local variable, so it has to be taken off the list before it goes out of
    // scope.
    world.Input().RemovePointerListener(&l);
    world.PointerDown(4, 4);
    world.Frames();
    EXPECT_EQ(l.seen.size(), 3u);
}

// Uses TEST without the fixture, so no world and no input system exist; the static reads must then
// give idle values instead of failing.
TEST(InputWithoutSystem, ReadsAsIdle)
{
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(Key::W));
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(Input::mousePosition(), Vec2(0, 0));
}

TEST(KeyNames, RoundTripAndUnknownIsNone)
{
    // Goes through the key values from 1 up to, but not including, Count, so a new key whose name
    // does not lead back to it fails here.
    for (int k = 1; k < int(Key::Count); ++k)
        EXPECT_EQ(eng::KeyFromName(eng::KeyName(Key(k))), Key(k));
    EXPECT_EQ(eng::KeyFromName("Return"), Key::None); // Enter is the name
    EXPECT_EQ(eng::KeyFromName("w"), Key::None); // names are exact
}
