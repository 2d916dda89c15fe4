// Look-ups by name, path, tag and type, and copying objects with their subtree, fields and references.
#include "EngineFixture.h"

using eng::GameObject;
using eng::Ref;
using Lines = std::vector<std::string>;

namespace {

// Keeps the order of the input, so comparing the result also checks the order in which a look-up
// returned the objects. The pointers must not be null.
std::vector<int> MarkerIds(const std::vector<Marker*>& inMarkers)
{
    std::vector<int> ids;
    for (Marker* m : inMarkers)
        ids.push_back(m->id);
    return ids;
}

// Full paths tell objects with the same name apart, such as the two called Child2.
std::vector<std::string> Paths(const std::vector<GameObject*>& inObjects)
{
    std::vector<std::string> out;
    for (GameObject* o : inObjects)
        out.push_back(o->Path());
    return out;
}

// ---- look-ups ----

class Lookups : public EngineTest {
protected:
    // The ids count up in depth-first order. Child1 is inactive and hides GrandChild, whose own
    // flag is on, Root2 is an inactive root, and Child2 exists both below Root1 and as a root. The
    // load is checked with EXPECT because ASSERT can't be used in a constructor.
    Lookups()
    {
        WriteScene("Bay", R"({"objects": [
            {"name": "Root1", "tag": "T", "components": [{"type": "Marker", "id": 1}], "children": [
                {"name": "Child1", "tag": "T", "active": false, "components": [{"type": "Marker", "id": 2}],
                 "children": [{"name": "GrandChild", "tag": "T", "components": [{"type": "Marker", "id": 3}]}]},
                {"name": "Child2", "tag": "T", "components": [{"type": "Marker", "id": 4}]}]},
            {"name": "Root2", "tag": "T", "active": false, "components": [{"type": "Marker", "id": 5}]},
            {"name": "Child2", "tag": "U", "components": [{"type": "Marker", "id": 6}]}]})");
        EXPECT_TRUE(Scenes().LoadSceneNow("Bay"));
    }
};

TEST_F(Lookups, ByNameAndPathFindActiveObjectsDepthFirst)
{
    struct Case {
        const char* query;
        int markerId; // 0: nothing found
    };
    // A leading slash starts at the roots, so "/Child2" is marker 6, while plain "Child2" meets
    // the one below Root1 first and gives 4. A path without the slash works as well. An inactive
    // object anywhere along the path, or an empty query, gives nothing.
    const Case cases[] = {{"Root1", 1}, {"Child2", 4}, {"/Child2", 6}, {"Root1/Child2", 4}, {"/Root1/Child2", 4}, {"Child1", 0},
        {"GrandChild", 0}, {"Root2", 0}, {"/Root1/Child1/GrandChild", 0}, {"Nothing", 0}, {"", 0}, {"/Root1/Nope", 0}};
    for (const Case& c : cases) {
        GameObject* o = GameObject::Find(c.query);
        // Each object in the scene carries a Marker, so the component can be read without a check.
        int id = o ? o->GetComponent<Marker>()->id : 0;
        EXPECT_EQ(id, c.markerId) << "Find(\"" << c.query << "\")";
    }
}

TEST_F(Lookups, ByTagAndTypeInSceneOrderActiveOnly)
{
    ASSERT_NE(GameObject::FindWithTag("T"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("T")->name, "Root1");
    EXPECT_EQ(GameObject::FindWithTag("Nope"), nullptr);
    EXPECT_EQ(Paths(GameObject::FindGameObjectsWithTag("T")), (Lines{"Root1", "Root1/Child2"}));
    EXPECT_EQ(Paths(GameObject::FindGameObjectsWithTag("U")), (Lines{"Child2"}));
    ASSERT_NE(eng::FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(eng::FindObjectOfType<Marker>()->id, 1);
    // 2 and 3 are missing because of the inactive Child1, and 5 because Root2 is inactive.
    EXPECT_EQ(MarkerIds(eng::FindObjectsOfType<Marker>()), (std::vector<int>{1, 4, 6}));
    EXPECT_EQ(eng::FindObjectOfType<Counter>(), nullptr);

    // Child1 is reached through its parent, since Find would skip it. Switching it on brings back
    // GrandChild as well, while Root2 with id 5 stays hidden.
    engine->Roots()[0]->transform()->GetChild(0)->gameObject()->SetActive(true);
    EXPECT_EQ(Paths(GameObject::FindGameObjectsWithTag("T")),
        (Lines{"Root1", "Root1/Child1", "Root1/Child1/GrandChild", "Root1/Child2"}));
    EXPECT_EQ(MarkerIds(eng::FindObjectsOfType<Marker>()), (std::vector<int>{1, 2, 3, 4, 6}));

    GameObject* late = GameObject::Create("Late");
    late->tag = "T";
    late->AddComponent<Marker>()->id = 7;
    EXPECT_EQ(MarkerIds(eng::FindObjectsOfType<Marker>()), (std::vector<int>{1, 2, 3, 4, 6, 7})) << "created objects come last";
}

TEST_F(Lookups, ObjectsAndComponentsBeingDestroyedAreNotFound)
{
    // Root1 takes markers 1 to 4 with it, 5 is on an inactive object and 6 is destroyed by the
    // next line, so no marker is left to find even before the frame ends.
    eng::Destroy(GameObject::Find("Root1"));
    eng::Destroy(GameObject::Find("/Child2")->GetComponent<Marker>());
    EXPECT_EQ(GameObject::Find("Root1"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("T"), nullptr);
    EXPECT_EQ(eng::FindObjectOfType<Marker>(), nullptr);
    EXPECT_NE(GameObject::Find("/Child2"), nullptr) << "only its component goes";
    Frames();
    EXPECT_EQ(eng::FindObjectOfType<Marker>(), nullptr);
    // Child2 and the inactive Root2 remain.
    EXPECT_EQ(engine->Roots().size(), 2u);
}

// ---- copying ----

class Copying : public EngineTest {
protected:
    // Boat refers to objects inside its subtree and to World outside it, and Hull refers back up
    // to Boat, so a copy has both kinds of reference to resolve. Seat is inactive, yet a reference
    // can still reach it. The frame and the Clear at the end get the originals' Awake and Start
    // out of the journal, so later ones belong to copies.
    Copying()
    {
        WriteScene("Yard", R"({"objects": [
            {"name": "World", "components": [{"type": "Recorder"}]},
            {"name": "Boat", "position": [10, 0, 0], "rotation": [0, 90, 0],
             "components": [{"type": "Recorder", "count": 7, "mood": 5, "numbers": [1, 2], "offset": [0, 1, 0],
                             "other": "Hull", "peer": "Hull", "targets": ["/Boat", "/World", "Hull/Seat"]},
                            {"type": "Marker", "id": 9, "enabled": false}],
             "children": [{"name": "Hull", "tag": "Hull", "position": [0, 0, 2],
                           "components": [{"type": "Recorder", "other": "/World", "peer": "/Boat"}],
                           "children": [{"name": "Seat", "active": false, "components": [{"type": "Recorder"}]}]}]}]})");
        EXPECT_TRUE(Scenes().LoadSceneNow("Yard"));
        boat = GameObject::Find("Boat");
        hull = GameObject::Find("/Boat/Hull");
        world = GameObject::Find("World");
        Frames();
        Journal::Clear();
    }
    // These stay null if the scene fails to load, and the tests use them without checking.
    GameObject* boat = nullptr;
    GameObject* hull = nullptr;
    GameObject* world = nullptr;
};

TEST_F(Copying, CopiesTheSubtreeComponentsAndFieldValues)
{
    GameObject* copy = eng::Instantiate(*boat);
    ASSERT_NE(copy, boat);
    EXPECT_EQ(copy->name, "Boat");
    ASSERT_EQ(copy->transform()->childCount(), 1);
    // The copy has the same names as the original, so its parts are reached through the transforms
    // and not by name.
    GameObject* copyHull = copy->transform()->GetChild(0)->gameObject();
    ASSERT_NE(copyHull, hull);
    EXPECT_EQ(copyHull->tag, "Hull");
    ASSERT_EQ(copyHull->transform()->childCount(), 1);
    GameObject* copySeat = copyHull->transform()->GetChild(0)->gameObject();
    EXPECT_FALSE(copySeat->activeSelf());
    EXPECT_TRUE(Near(copy->transform()->position(), {10, 0, 0}));
    // Hull sits 2 along z below a parent turned by 90 degrees, which makes that +x: 10 + 2 = 12.
    // This checks that the parent's rotation was copied too.
    EXPECT_TRUE(Near(copyHull->transform()->position(), {12, 0, 0}));

    auto* r = copy->GetComponent<Recorder>();
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r, boat->GetComponent<Recorder>());
    EXPECT_EQ(r->count, 7);
    // The scene gives the mood as the number 5.
    EXPECT_EQ(r->mood, Mood::Stormy);
    EXPECT_EQ(r->numbers, (std::vector<int>{1, 2}));
    EXPECT_TRUE(Near(r->offset, {0, 1, 0}));
    auto* marker = copy->GetComponent<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->id, 9);
    EXPECT_FALSE(marker->enabled());
}

TEST_F(Copying, ReferencesInsideTheCopyPointAtTheCopiesOutsideOnesStay)
{
    GameObject* copy = eng::Instantiate(*boat);
    GameObject* copyHull = copy->transform()->GetChild(0)->gameObject();
    GameObject* copySeat = copyHull->transform()->GetChild(0)->gameObject();

    auto* r = copy->GetComponent<Recorder>();
    // The reference is mapped to the object at the same place in the copy. The same holds for
    // component references and for entries in a list, even when the target is the inactive seat.
    EXPECT_EQ(r->other.Get(), copyHull);
    EXPECT_EQ(r->peer.Get(), copyHull->GetComponent<Recorder>());
    ASSERT_EQ(r->targets.size(), 3u);
    EXPECT_EQ(r->targets[0].Get(), copy);
    EXPECT_EQ(r->targets[1].Get(), world);
    EXPECT_EQ(r->targets[2].Get(), copySeat);
    auto* h = copyHull->GetComponent<Recorder>();
    EXPECT_EQ(h->other.Get(), world);
    EXPECT_EQ(h->peer.Get(), copy->GetComponent<Recorder>());

    auto* original = boat->GetComponent<Recorder>();
    EXPECT_EQ(original->other.Get(), hull) << "the original is untouched";
    EXPECT_EQ(original->targets[0].Get(), boat);

    // Copying only the hull: the boat is outside the copy now.
    GameObject* hullCopy = eng::Instantiate(*hull);
    EXPECT_EQ(hullCopy->Parent(), nullptr);
    // The local position was (0, 0, 2), so keeping it without the parent would have moved the
    // hull.
    EXPECT_TRUE(Near(hullCopy->transform()->position(), {12, 0, 0})) << "a copy without parent keeps the world pose";
    // The same field pointed at the copied boat above. What counts is whether the target is part
    // of the subtree being copied.
    EXPECT_EQ(hullCopy->GetComponent<Recorder>()->peer.Get(), boat->GetComponent<Recorder>());
}

TEST_F(Copying, CopyIsAwakeAtOnceAndStartsLater)
{
    GameObject* copy = eng::Instantiate(*boat);
    EXPECT_EQ(Journal::Take(), (Lines{"Boat.Awake", "Boat.OnEnable", "Hull.Awake", "Hull.OnEnable"}))
        << "the inactive seat waits";
    auto* r = copy->GetComponent<Recorder>();
    EXPECT_FALSE(r->HasStarted());
    Frames();
    EXPECT_TRUE(r->HasStarted());
    // The originals started in the constructor's frame, so both lines come from the copy.
    EXPECT_EQ(Journal::Only(Journal::Take(), {}, {"Start"}), (Lines{"Boat.Start", "Hull.Start"}));
}

TEST_F(Copying, CopyMadeDuringUpdateGetsNoUpdateThatFrame)
{
    // Filled from inside the hook and read after the frame, so it has to outlive the action.
    Ref<GameObject> made;
    world->GetComponent<Recorder>()->actions["Update"] = [&](Recorder& self) {
        self.actions.erase("Update");
        // World is the new parent. The action has removed itself first, so the second frame
        // doesn't make another copy.
        made = eng::Instantiate(*hull, self.transform());
    };
    Frames();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Parent(), world);
    EXPECT_TRUE(Near(made->transform()->localPosition, {0, 0, 2})) << "under a parent the local pose is kept";
    // The original hull updates as usual; the copy only wakes.
    EXPECT_EQ(Journal::Skip(Journal::Only(Journal::Take(), {"Hull"}), {"FixedUpdate"}),
        (Lines{"Hull.Awake", "Hull.OnEnable", "Hull.Update", "Hull.LateUpdate"}));
    Frames();
    // Both hulls write the same name, so each line appears twice, except Start, which is due for
    // the copy alone.
    EXPECT_EQ(Journal::Skip(Journal::Only(Journal::Take(), {"Hull"}), {"FixedUpdate"}),
        (Lines{"Hull.Start", "Hull.Update", "Hull.Update", "Hull.LateUpdate", "Hull.LateUpdate"}));
}

TEST_F(Copying, CopyOfAnInactiveObjectStaysAsleep)
{
    GameObject* seat = hull->transform()->GetChild(0)->gameObject();
    // Seat is inactive through its own flag, and the flag is copied. Without that the copy would
    // wake at once, as it has no inactive parent.
    GameObject* copy = eng::Instantiate(*seat);
    EXPECT_FALSE(copy->activeSelf());
    Frames(3);
    EXPECT_TRUE(Journal::Only(Journal::Take(), {"Seat"}).empty());
    copy->SetActive(true);
    // The original seat is still off, so the two lines can only come from the copy.
    EXPECT_EQ(Journal::Take(), (Lines{"Seat.Awake", "Seat.OnEnable"}));
}

} // namespace
