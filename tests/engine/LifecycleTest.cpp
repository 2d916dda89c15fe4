// Hook order, activation and end-of-frame destruction, checked through the journal of each hook call.
#include "EngineFixture.h"

#include <algorithm>

using eng::GameObject;
using eng::Ref;
using Lines = std::vector<std::string>;

namespace {

// Gives the position of the first equal line, or SIZE_MAX when there is none. SIZE_MAX is larger
// than a real index, so a missing line fails as the left side of EXPECT_LT but passes as the right
// side. Where that matters, a test has to check the presence of the line separately.
size_t IndexOf(const Lines& inLines, const std::string& inLine)
{
    auto it = std::find(inLines.begin(), inLines.end(), inLine);
    return it == inLines.end() ? SIZE_MAX : size_t(it - inLines.begin());
}

// ---- hook order ----

using HookOrder = EngineTest;

TEST_F(HookOrder, OneObjectFromCreationToDestruction)
{
    // The hooks of a component added to an active object run inside the call, so no frame is
    // needed before the first check. Take also empties the journal, which is why each later
    // expectation lists just the new lines.
    Recorder* a = MakeRecorder("A");
    EXPECT_EQ(Journal::Take(), (Lines{"A.Awake", "A.OnEnable"})) << "Awake and OnEnable run as the component is added";

    // Frames of one fixed step each.
    Frames(1, 0.02);
    EXPECT_EQ(Journal::Take(), (Lines{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    Frames(1, 0.02);
    EXPECT_EQ(Journal::Take(), (Lines{"A.FixedUpdate", "A.Update", "A.LateUpdate"})) << "Start runs once";

    // The call only marks the object. Its hooks come at the end of the next frame, and that frame
    // brings no Update for it although it is still in memory.
    eng::Destroy(a->gameObject());
    Frames(1, 0.02);
    EXPECT_EQ(Journal::Take(), (Lines{"A.OnDisable", "A.OnDestroy"}));
    // One more frame shows that nothing of the object is left behind to be called again.
    Frames(1, 0.02);
    EXPECT_TRUE(Journal::Take().empty());
}

TEST_F(HookOrder, SceneObjectsAllAwakeBeforeAnyStartAndStartBeforeTheFirstStep)
{
    // A1 is a child of A and comes before B, so the expected order is depth first. Awake and
    // OnEnable stay paired per object, rather than all Awakes coming first.
    WriteScene("Pond", R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder"}], "children": [{"name": "A1", "components": [{"type": "Recorder"}]}]},
        {"name": "B", "components": [{"type": "Recorder"}]}]})");
    ASSERT_TRUE(Scenes().LoadSceneNow("Pond"));
    EXPECT_EQ(Journal::Take(), (Lines{"A.Awake", "A.OnEnable", "A1.Awake", "A1.OnEnable", "B.Awake", "B.OnEnable"}));

    // 0.03 s holds one fixed step of 0.02 s, so three objects with Start, FixedUpdate, Update and
    // LateUpdate give the 12 lines checked below. That count also guards the comparisons whose
    // right side would pass on a missing line.
    Frames(1, 0.03);
    Lines frame = Journal::Take();
    ASSERT_EQ(frame.size(), 12u);
    for (const char* name : {"A", "A1", "B"}) {
        std::string n = name;
        size_t start = IndexOf(frame, n + ".Start");
        ASSERT_NE(start, SIZE_MAX) << n;
        // A is first in the scene, so its FixedUpdate stands for the beginning of the step.
        EXPECT_LT(start, IndexOf(frame, "A.FixedUpdate")) << n << " starts before any fixed step";
        EXPECT_LT(IndexOf(frame, n + ".FixedUpdate"), IndexOf(frame, n + ".Update"));
        EXPECT_LT(IndexOf(frame, n + ".Update"), IndexOf(frame, n + ".LateUpdate"));
        // B is last in the scene, so its Update stands for the end of the Update pass.
        EXPECT_LT(IndexOf(frame, "B.Update"), IndexOf(frame, n + ".LateUpdate")) << "every Update before any LateUpdate";
    }
}

TEST_F(HookOrder, ObjectCreatedDuringUpdateStartsAtTheNextStartPoint)
{
    Recorder* a = MakeRecorder("A");
    // Gets A's Start out of the way and leaves 0.01 s on the fixed-step clock, which the frame
    // lengths below build on.
    Frames(1, 0.01);
    a->actions["Update"] = [](Recorder& r) {
        // The action removes itself, otherwise another B would be created in the next frame too
        // and the second expectation would see both.
        r.actions.erase("Update");
        EngineTest::MakeRecorder("B");
    };
    Journal::Clear();
    // The clock reaches 0.015 s, short of the first step at 0.02 s, so a missing B.FixedUpdate
    // here says nothing about B itself.
    Frames(1, 0.005);
    EXPECT_EQ(Journal::Only(Journal::Take(), {"B"}), (Lines{"B.Awake", "B.OnEnable"}))
        << "no Update or LateUpdate in its first frame";

    Frames(1, 0.01); // 0.025 s: the first fixed step
    EXPECT_EQ(Journal::Only(Journal::Take(), {"B"}), (Lines{"B.Start", "B.FixedUpdate", "B.Update", "B.LateUpdate"}));
}

TEST_F(HookOrder, ObjectCreatedDuringLateUpdateGetsNothingMoreThatFrame)
{
    Recorder* a = MakeRecorder("A");
    Frames(1, 0.01);
    // Same set-up as the Update case, but B appears when the Update pass is already over. The
    // frame lengths are the same too: 0.015 s without a step, then 0.025 s with one.
    a->actions["LateUpdate"] = [](Recorder& r) {
        r.actions.erase("LateUpdate");
        EngineTest::MakeRecorder("B");
    };
    Journal::Clear();
    Frames(1, 0.005);
    EXPECT_EQ(Journal::Only(Journal::Take(), {"B"}), (Lines{"B.Awake", "B.OnEnable"}));
    Frames(1, 0.01);
    EXPECT_EQ(Journal::Only(Journal::Take(), {"B"}), (Lines{"B.Start", "B.FixedUpdate", "B.Update", "B.LateUpdate"}));
}

TEST_F(HookOrder, ObjectCreatedDuringFixedUpdateStartsBeforeTheNextStepOfTheSameFrame)
{
    Recorder* a = MakeRecorder("A");
    Frames(1, 0.01);
    // Removing the action matters within this one frame, since A.FixedUpdate runs twice in it.
    a->actions["FixedUpdate"] = [](Recorder& r) {
        r.actions.erase("FixedUpdate");
        EngineTest::MakeRecorder("B");
    };
    Journal::Clear();
    // The clock goes from 0.01 to 0.04 s. B is created in the first step, is started between the
    // two steps and takes part in the second, so it has one FixedUpdate against A's two.
    Frames(1, 0.03); // two fixed steps: 0.02 and 0.04
    EXPECT_EQ(Journal::Take(),
        (Lines{"A.FixedUpdate", "B.Awake", "B.OnEnable", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",
            "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(HookOrder, DisabledBehaviourIsAwakeButWaitsForEnablingToStart)
{
    // The object is active and just the component is switched off, which is why Awake still runs
    // while the rest waits.
    WriteScene("Pond", R"({"objects": [{"name": "Cam", "components": [{"type": "Recorder", "enabled": false}]}]})");
    ASSERT_TRUE(Scenes().LoadSceneNow("Pond"));
    Frames(5, 0.03);
    EXPECT_EQ(Journal::Take(), (Lines{"Cam.Awake"})) << "neither OnEnable nor Start nor any update";

    Recorder* cam = RecorderOf("Cam");
    ASSERT_NE(cam, nullptr);
    EXPECT_FALSE(cam->HasStarted());
    // Enabling calls OnEnable synchronously, before the setter returns, so the journal can be read
    // without a frame.
    cam->set_enabled(true);
    EXPECT_EQ(Journal::Take(), (Lines{"Cam.OnEnable"})) << "OnEnable at once, Start at the next start point";
    Frames(1, 0.03);
    // FixedUpdate is left out because a 0.03 s frame holds one or two steps of 0.02 s, depending
    // on the time left over from earlier frames.
    EXPECT_EQ(Journal::Skip(Journal::Take(), {"FixedUpdate"}), (Lines{"Cam.Start", "Cam.Update", "Cam.LateUpdate"}));

    // Both hooks run inside the setters, even with no frame in between. The component remembers
    // that it has started, so the next frame goes straight to Update.
    cam->set_enabled(false);
    cam->set_enabled(true);
    Frames(1, 0.03);
    EXPECT_EQ(
        Journal::Skip(Journal::Take(), {"FixedUpdate"}), (Lines{"Cam.OnDisable", "Cam.OnEnable", "Cam.Update", "Cam.LateUpdate"}))
        << "no second Start";
}

TEST_F(HookOrder, BehaviourOnInactiveObjectWaitsForActivation)
{
    // View has no active flag of its own set to false. It is held back purely by its inactive
    // parent, so switching Boat on must wake both.
    WriteScene("Pond", R"({"objects": [{"name": "Boat", "active": false, "components": [{"type": "Recorder"}],
                                         "children": [{"name": "View", "components": [{"type": "Recorder"}]}]}]})");
    ASSERT_TRUE(Scenes().LoadSceneNow("Pond"));
    Frames(3, 0.03);
    EXPECT_TRUE(Journal::Take().empty()) << "no hook at all while inactive";

    GameObject* boat = GameObject::Find("Boat");
    EXPECT_EQ(boat, nullptr) << "inactive objects are not found";
    // Roots also lists inactive objects, so it is the way to reach Boat after Find has returned
    // null.
    boat = engine->Roots().front().get();
    // Awake was still outstanding for both objects, so activation runs Awake and OnEnable
    // together, parent before child.
    boat->SetActive(true);
    EXPECT_EQ(Journal::Take(), (Lines{"Boat.Awake", "Boat.OnEnable", "View.Awake", "View.OnEnable"}));
    Frames(1, 0.01);
    // An empty name list in Only lets all objects through, and the second list then selects by
    // hook.
    EXPECT_EQ(Journal::Only(Journal::Take(), {}, {"Start"}), (Lines{"Boat.Start", "View.Start"}));
}

TEST_F(HookOrder, ObjectThatIsNeverActiveNeverStartsNorGetsDestroyHooks)
{
    GameObject* o = GameObject::Create("Ghost");
    // Has to come before AddComponent, because adding a component to an active object runs its
    // Awake at once.
    o->SetActive(false);
    Recorder* r = o->AddComponent<Recorder>();
    Frames(10, 0.03);
    EXPECT_FALSE(r->HasStarted());
    // A component that never had its Awake is removed silently: neither OnDisable nor OnDestroy is
    // called for it.
    eng::Destroy(o);
    Frames();
    EXPECT_TRUE(Journal::Take().empty());
}

TEST_F(HookOrder, DeactivatedBeforeItsStartRunsStartsOnReactivation)
{
    Recorder* a = MakeRecorder("A");
    // Switches A off while its Start is still pending. The pending Start must be held back, not
    // lost.
    a->gameObject()->SetActive(false);
    Frames(2);
    EXPECT_FALSE(a->HasStarted());
    a->gameObject()->SetActive(true);
    Frames(1);
    // The single Take covers the whole test: Awake appears once, OnEnable twice, and Start just
    // after the second OnEnable.
    EXPECT_EQ(Journal::Skip(Journal::Take(), {"FixedUpdate"}),
        (Lines{"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

// Writes each subsystem phase into the journal and runs a test action there.
struct PhaseProbe : eng::Subsystem {
    // One-shot actions keyed by phase name without the "sys." prefix. An entry is removed when its
    // phase is reached.
    std::map<std::string, std::function<void()>> actions;
    // Stays negative until AfterLateUpdate has been called, so a call that never came can't be
    // taken for a frame time of 0.
    double afterLateUpdateTime = -1.0;

    // The phase line is written before the action runs, so whatever the action causes appears
    // after it, as Early.Awake does after sys.BeforeFixedStep.
    void Note(const std::string& inPhase)
    {
        Journal::Lines().push_back("sys." + inPhase);
        if (auto it = actions.find(inPhase); it != actions.end()) {
            // The copy is needed because erase destroys the stored function. Erasing before the
            // call also lets an action register a new one for the same phase without it being
            // removed afterwards.
            auto action = it->second;
            actions.erase(it);
            action();
        }
    }
    void BeforeFixedStep() override { Note("BeforeFixedStep"); }
    void FixedStep() override { Note("FixedStep"); }
    void BeforeUpdate() override { Note("BeforeUpdate"); }
    void AfterLateUpdate(double inUnscaledFrameTime) override
    {
        afterLateUpdateTime = inUnscaledFrameTime;
        Note("AfterLateUpdate");
    }
    void Render() override { Note("Render"); }
    void EndOfFrame() override { Note("EndOfFrame"); }
    void SceneChanged() override { Note("SceneChanged"); }
};

// The body runs up to co_await when the coroutine is started, so the line is written at the
// coroutine point of the following frame. Just the pointer is kept across the wait, so the text
// has to outlive it, as a string literal does.
eng::Coroutine JournalNextFrame(const char* inLine)
{
    co_await eng::NextFrame{};
    Journal::Lines().push_back(inLine);
}

TEST_F(HookOrder, PhasesOfOneFrame)
{
    // The probe lives on the stack and the engine holds its address, so it must be removed again
    // before the test returns.
    PhaseProbe probe;
    engine->AddSubsystem(&probe);
    Recorder* a = MakeRecorder("A");
    Recorder* c = MakeRecorder("C");
    // Objects made by subsystems test the extra start points: Early is created before the fixed
    // step and still takes part in it, and Input is created before Update and still gets its first
    // Update in this frame.
    probe.actions["BeforeFixedStep"] = [] { EngineTest::MakeRecorder("Early"); };
    probe.actions["BeforeUpdate"] = [] { EngineTest::MakeRecorder("Input"); };
    // A delay of 0 doesn't call Ping at once. It waits for the delayed-call point of the frame,
    // after the Update pass.
    a->Invoke("Ping", 0.0);
    a->StartCoroutine(JournalNextFrame("co.Resume"));
    // A comes before C, so C is marked during the LateUpdate pass but ahead of its own turn. It
    // has had its Update and loses its LateUpdate.
    a->actions["LateUpdate"] = [c](Recorder& self) {
        self.actions.erase("LateUpdate");
        eng::Destroy(c->gameObject());
    };
    Journal::Clear();
    Frames(1, 0.02);
    // The full order is compared, not just pairs. Starts are handled three times in this frame: at
    // its beginning, after BeforeFixedStep and after BeforeUpdate. sys.FixedStep comes after the
    // FixedUpdate of the objects.
    const Lines expected = {"A.Start", "C.Start", // starts
        "sys.BeforeFixedStep", "Early.Awake", "Early.OnEnable", // the fixed step
        "Early.Start", "A.FixedUpdate", "C.FixedUpdate", "Early.FixedUpdate", "sys.FixedStep", "sys.BeforeUpdate", "Input.Awake",
        "Input.OnEnable", // input
        "Input.Start", // starts
        "A.Update", "C.Update", "Early.Update", "Input.Update", // Update
        "A.Ping", "co.Resume", // delayed calls, then coroutines
        "A.LateUpdate", "Early.LateUpdate", "Input.LateUpdate", // LateUpdate (C is being destroyed)
        "sys.AfterLateUpdate", "sys.Render", // tweens, render
        "C.OnDisable", "C.OnDestroy", // end of frame
        "sys.EndOfFrame"};
    EXPECT_EQ(Journal::Take(), expected);
    engine->RemoveSubsystem(&probe);
}

TEST_F(HookOrder, SceneReplacementComesAfterDestructionAndBeforeEndOfFrame)
{
    WriteScene("One", R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]}]})");
    WriteScene("Two", R"({"objects": [{"name": "B", "components": [{"type": "Recorder"}]}]})");
    ASSERT_TRUE(Scenes().LoadSceneNow("One"));
    PhaseProbe probe;
    engine->AddSubsystem(&probe);
    Recorder* d = MakeRecorder("D");
    // Keeps D out of the scene replacement, so D.OnDestroy can only come from the explicit Destroy
    // and marks the destruction stage in the journal.
    eng::DontDestroyOnLoad(d->gameObject());
    Frames();
    // Both requests are made in Update, yet neither takes effect there: the frame still renders,
    // then D goes, then the old scene is replaced by the new one.
    RecorderOf("A")->actions["Update"] = [d](Recorder& self) {
        self.actions.erase("Update");
        eng::Destroy(d->gameObject());
        eng::SceneManagement::LoadScene("Two");
    };
    Journal::Clear();
    Frames(1, 0.01);
    // The filter keeps one hook per stage. SceneChanged comes after B.Awake, so a subsystem is
    // told when the new objects are already awake.
    EXPECT_EQ(Journal::Only(Journal::Take(), {}, {"Render", "OnDestroy", "Awake", "SceneChanged", "EndOfFrame"}),
        (Lines{"sys.Render", "D.OnDestroy", "A.OnDestroy", "B.Awake", "sys.SceneChanged", "sys.EndOfFrame"}));
    engine->RemoveSubsystem(&probe);
}

TEST_F(HookOrder, LateSubsystemsGetTheUnscaledFrameTime)
{
    PhaseProbe probe;
    engine->AddSubsystem(&probe);
    // With a scale of 0 no game time passes, so the value handed to the probe has to come from the
    // real frame length.
    eng::Time::SetTimeScale(0.0f);
    Frames(1, 0.05);
    EXPECT_DOUBLE_EQ(probe.afterLateUpdateTime, 0.05) << "tweens keep playing while the game is paused";
    // A long frame is passed on in full, without being cut to a maximum at this length.
    Frames(1, 2.0);
    EXPECT_DOUBLE_EQ(probe.afterLateUpdateTime, 2.0);
    // The fixed-step clock follows game time, so even 2.05 s of real time brings no step.
    EXPECT_TRUE(Journal::Only(Journal::Take(), {"sys"}, {"FixedStep"}).empty());
    engine->RemoveSubsystem(&probe);
}

// ---- activation ----

using Activation = EngineTest;

TEST_F(Activation, ParentToggleSwitchesTheWholeSubtree)
{
    Recorder* p = MakeRecorder("P");
    Recorder* c = MakeRecorder("C", p->transform());
    Recorder* off = MakeRecorder("Off", c->transform());
    // Off has its own flag cleared, whereas C will be inactive just through P. The test depends on
    // this difference.
    off->gameObject()->SetActive(false);
    Frames(1, 0.01);
    Journal::Clear();

    p->gameObject()->SetActive(false);
    // Off gets no second OnDisable, because nothing changes for it.
    EXPECT_EQ(Journal::Take(), (Lines{"P.OnDisable", "C.OnDisable"}));
    // activeSelf is the object's own flag and activeInHierarchy also takes the parents into
    // account. C keeps its flag, and that is how it comes back when P is switched on.
    EXPECT_FALSE(c->gameObject()->activeInHierarchy());
    EXPECT_TRUE(c->gameObject()->activeSelf());
    EXPECT_FALSE(c->IsActiveAndEnabled());
    Frames(3, 0.03);
    EXPECT_TRUE(Journal::Take().empty()) << "no updates while inactive";

    p->gameObject()->SetActive(true);
    EXPECT_EQ(Journal::Take(), (Lines{"P.OnEnable", "C.OnEnable"})) << "a child that is itself inactive stays off";
    Frames(1);
    EXPECT_EQ(Journal::Skip(Journal::Take(), {"FixedUpdate"}), (Lines{"P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"}))
        << "no second Start";
}

TEST_F(Activation, MovingUnderAnInactiveParentDeactivates)
{
    Recorder* shelf = MakeRecorder("Shelf");
    shelf->gameObject()->SetActive(false);
    Recorder* item = MakeRecorder("Item");
    Journal::Clear();
    // Moving an object changes whether it is active in the hierarchy, and the hooks follow inside
    // SetParent.
    item->transform()->SetParent(shelf->transform());
    EXPECT_EQ(Journal::Take(), (Lines{"Item.OnDisable"}));
    // A null parent makes Item a root object again. Its own flag was never cleared, so it is
    // enabled at once.
    item->transform()->SetParent(nullptr);
    EXPECT_EQ(Journal::Take(), (Lines{"Item.OnEnable"}));
}

// Counts before it waits, so the first tick happens inside StartCoroutine. It never returns by
// itself and writes through a reference, so the counter must live until the coroutine is stopped.
eng::Coroutine Ticker(int& ioTicks)
{
    for (;;) {
        ++ioTicks;
        co_await eng::NextFrame{};
    }
}

TEST_F(Activation, DeactivationStopsCoroutinesButDelayedCallsStillRun)
{
    Recorder* a = MakeRecorder("A");
    int ticks = 0;
    a->StartCoroutine(Ticker(ticks));
    a->Invoke("Ping", 0.1);
    Frames(2);
    // One tick inside StartCoroutine and one for each of the two frames.
    EXPECT_EQ(ticks, 3);

    a->gameObject()->SetActive(false);
    // The coroutine is dropped inside SetActive, without waiting for the next frame.
    EXPECT_EQ(engine->GetScheduler().RunningCoroutines(), 0u);
    Frames(10);
    EXPECT_EQ(ticks, 3) << "a stopped coroutine never resumes";
    // Delayed calls are therefore kept apart from coroutines: switching the object off doesn't
    // cancel them.
    EXPECT_EQ(a->pings, 1) << "the delayed call runs on the inactive object";

    a->gameObject()->SetActive(true);
    Frames(3);
    EXPECT_EQ(ticks, 3) << "reactivation does not restart it";
}

// ---- destruction ----

using Destruction = EngineTest;

TEST_F(Destruction, ObjectStaysReadableUntilTheEndOfTheFrame)
{
    Recorder* a = MakeRecorder("A");
    Recorder* b = MakeRecorder("B");
    // Ref can be tested after the object has gone, which the raw pointers a and b can't, so the
    // checks after the frame use the references.
    Ref<GameObject> bRef = b->gameObject();
    Ref<Recorder> bRecorder = b;
    Frames();
    // Starts as false, so the test also fails if the LateUpdate action never runs.
    bool readableInLateUpdate = false;
    std::string nameInLateUpdate;
    a->actions["Update"] = [&](Recorder&) { eng::Destroy(bRef.Get()); };
    a->actions["LateUpdate"] = [&](Recorder&) {
        readableInLateUpdate = bool(bRef) && bool(bRecorder);
        nameInLateUpdate = bRef ? bRef->name : "";
    };
    Journal::Clear();
    Frames();

    EXPECT_TRUE(readableInLateUpdate);
    EXPECT_EQ(nameInLateUpdate, "B");
    EXPECT_FALSE(bRef) << "the reference reads as empty after the frame";
    EXPECT_FALSE(bRecorder);
    EXPECT_EQ(bRef.Get(), nullptr);
    Lines frame = Journal::Take();
    // B.LateUpdate never appears, so the end of the frame is located through A's LateUpdate.
    EXPECT_LT(IndexOf(frame, "A.LateUpdate"), IndexOf(frame, "B.OnDisable")) << "hooks of the frame run first";
    EXPECT_LT(IndexOf(frame, "B.OnDisable"), IndexOf(frame, "B.OnDestroy"));
    EXPECT_EQ(IndexOf(frame, "B.LateUpdate"), SIZE_MAX) << "a destroyed object gets no further per-frame hooks";
}

TEST_F(Destruction, DestroyingAParentRemovesTheSubtreeWithHooksForEach)
{
    Recorder* p = MakeRecorder("P");
    Recorder* c = MakeRecorder("C", p->transform());
    Recorder* gc = MakeRecorder("GC", c->transform());
    Recorder* q = MakeRecorder("Q");
    Ref<Recorder> cRef = c, gcRef = gc;
    Frames();
    Journal::Clear();

    // Q was created last but is destroyed first, so finding it at the front shows that the order
    // of the calls counts, not the order of creation.
    eng::Destroy(q->gameObject());
    eng::Destroy(p->gameObject());
    EXPECT_TRUE(Journal::Take().empty()) << "nothing happens inside the call";
    // C itself was never passed to Destroy. Being below P is enough to hide it from look-ups.
    EXPECT_EQ(GameObject::Find("C"), nullptr) << "look-ups skip objects being destroyed";
    Frames();
    Lines hooks = Journal::Only(Journal::Take(), {}, {"OnDisable", "OnDestroy"});
    // Four objects with two hooks each. The order among P, C and GC is left open, and just the
    // order of the two hooks per object is checked.
    ASSERT_EQ(hooks.size(), 8u);
    EXPECT_EQ(hooks[0], "Q.OnDisable") << "objects go in the order they were destroyed";
    EXPECT_EQ(hooks[1], "Q.OnDestroy");
    for (const char* n : {"P", "C", "GC"})
        EXPECT_LT(IndexOf(hooks, std::string(n) + ".OnDisable"), IndexOf(hooks, std::string(n) + ".OnDestroy")) << n;
    EXPECT_FALSE(cRef);
    EXPECT_FALSE(gcRef);
    EXPECT_TRUE(engine->Roots().empty());
}

TEST_F(Destruction, DestroyingOneComponentKeepsTheObject)
{
    Recorder* a = MakeRecorder("A");
    Marker* m = a->gameObject()->AddComponent<Marker>();
    Ref<Marker> mRef = m;
    Frames();
    Journal::Clear();
    // Passing the component instead of its object limits the removal to that component. It stays
    // readable until the end of the frame, so the next line may still use it.
    eng::Destroy(a);
    EXPECT_EQ(a->gameObject()->GetComponent<Recorder>(), nullptr) << "a component being destroyed is not found";
    Frames();
    EXPECT_EQ(Journal::Take(), (Lines{"A.OnDisable", "A.OnDestroy"}));
    ASSERT_NE(GameObject::Find("A"), nullptr);
    // The other component on the same object is not affected.
    EXPECT_TRUE(mRef);
    EXPECT_EQ(GameObject::Find("A")->GetComponent<Recorder>(), nullptr);
}

TEST_F(Destruction, DelayedDestroyCountsGameTime)
{
    Recorder* a = MakeRecorder("A");
    Ref<GameObject> ref = a->gameObject();
    // The frames below are 0.0625 s long, a power of two that adds up without rounding, so the
    // fourth one reaches exactly 0.25 s.
    eng::Destroy(a->gameObject(), 0.25);
    Frames(3, 0.0625);
    EXPECT_TRUE(ref) << "0.1875 s: not yet";

    eng::Time::SetTimeScale(0.0f);
    // 1.875 s of real time pass here, far more than the delay, but no game time.
    Frames(30, 0.0625);
    EXPECT_TRUE(ref) << "a time scale of 0 holds it";
    eng::Time::SetTimeScale(1.0f);

    Frames(1, 0.0625);
    EXPECT_FALSE(ref) << "gone at the end of the frame that reaches 0.25 s";
    EXPECT_EQ(Journal::Only(Journal::Take(), {}, {"OnDestroy"}), (Lines{"A.OnDestroy"}));
}

TEST_F(Destruction, DestroyCalledTwiceRunsTheHooksOnce)
{
    Recorder* a = MakeRecorder("A");
    Frames();
    Journal::Clear();
    // Three requests end in the same removal: the object twice, then its component, which would go
    // with the object anyway. Repeated requests before the end of the frame must not add hooks.
    eng::Destroy(a->gameObject());
    eng::Destroy(a->gameObject());
    eng::Destroy(a);
    Frames();
    EXPECT_EQ(Journal::Take(), (Lines{"A.OnDisable", "A.OnDestroy"}));
}

} // namespace
