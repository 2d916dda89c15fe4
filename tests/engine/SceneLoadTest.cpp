// Scene files: building objects, replacement after the frame, surviving objects, broken files and the
// asynchronous load that spreads its work over frames.
#include "EngineFixture.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/SceneBuilder.h"

#include <algorithm>
#include <sys/stat.h>

using eng::GameObject;
using eng::Ref;
using Lines = std::vector<std::string>;

// A component with a field named like the key that selects the component in older files.
class Lamp : public eng::Component {
public:
    // The default tells whether the loader set this field: it stays "directional" when the file
    // used its "type" key to name the class.
    std::string type = "directional";
    float intensity = 1.0f;
};
ENG_REFLECT(Lamp, eng::Component) { r.Field("type", &Lamp::type).Field("intensity", &Lamp::intensity); }

namespace {

bool Contains(const std::string& inText, const std::string& inPart) { return inText.find(inPart) != std::string::npos; }

// Each scene holds one object with its own name, so finding A, B or C tells which of One, Two and
// Three is loaded.
class SceneLoad : public EngineTest {
protected:
    SceneLoad()
    {
        WriteScene("One", R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]}]})");
        WriteScene("Two", R"({"objects": [{"name": "B", "components": [{"type": "Recorder"}]}]})");
        WriteScene("Three", R"({"objects": [{"name": "C", "components": [{"type": "Recorder"}]}]})");
    }
};

TEST_F(SceneLoad, BuildsObjectsTransformsFieldsAndReferences)
{
    // A path with a leading slash starts at the top-level objects; the others here start at the
    // object that holds the component, with or without "./". From Post, "../../Buoy" goes up to
    // Dock, then to the top level, and down to Buoy. Dock refers to Buoy, which comes later in the
    // file, so references have to wait until the objects exist.
    WriteScene("Harbour", R"({"objects": [
        {"name": "Dock", "tag": "Finish", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "Recorder", "count": 3, "speed": 1.5, "flag": true, "label": "dock", "mood": 2,
                         "offset": [1, 0, -1], "turn": [0, 45, 0], "numbers": [4, 5, 6],
                         "other": "/Buoy", "peer": "Post", "targets": ["/Buoy", "./Post", "Post/Lamp"]}],
         "children": [{"name": "Post", "position": [0, 0, 1], "components": [{"type": "Recorder", "other": "../../Buoy", "peer": "../../Dock"}],
                       "children": [{"name": "Lamp"}]}]},
        {"name": "Buoy", "active": false}]})");
    ASSERT_TRUE(Scenes().LoadSceneNow("Harbour"));
    EXPECT_EQ(Scenes().GetActiveSceneName(), "Harbour");

    GameObject* dock = GameObject::Find("Dock");
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->tag, "Finish");
    EXPECT_TRUE(Near(dock->transform()->position(), {1, 2, 3}));
    EXPECT_TRUE(Near(dock->transform()->eulerAngles(), {0, 90, 0}, 1e-3f));
    EXPECT_TRUE(Near(dock->transform()->localScale, {2, 2, 2}));
    GameObject* post = GameObject::Find("/Dock/Post");
    ASSERT_NE(post, nullptr);
    // Post sits at (0, 0, 1) locally: the scale of 2 makes it (0, 0, 2), the 90 degree turn about
    // Y makes it (2, 0, 0), and Dock's position (1, 2, 3) brings it to (3, 2, 3).
    EXPECT_TRUE(Near(post->transform()->position(), {3, 2, 3})) << "the parent's rotation and scale apply";

    const auto& roots = engine->Roots();
    ASSERT_EQ(roots.size(), 2u);
    // The root list keeps the order of the file and holds inactive objects too, so Buoy is the
    // second entry.
    GameObject* buoy = roots[1].get();
    EXPECT_EQ(buoy->name, "Buoy");
    EXPECT_FALSE(buoy->activeSelf());

    auto* r = dock->GetComponent<Recorder>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->count, 3);
    EXPECT_FLOAT_EQ(r->speed, 1.5f);
    EXPECT_TRUE(r->flag);
    EXPECT_EQ(r->label, "dock");
    EXPECT_EQ(r->mood, Mood::Busy);
    EXPECT_TRUE(Near(r->offset, {1, 0, -1}));
    EXPECT_TRUE(SameRotation(r->turn, eng::math::FromEuler({0, 45, 0})));
    EXPECT_EQ(r->numbers, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(r->other.Get(), buoy) << "references may point at inactive objects";
    EXPECT_EQ(r->peer.Get(), post->GetComponent<Recorder>());
    ASSERT_EQ(r->targets.size(), 3u);
    EXPECT_EQ(r->targets[0].Get(), buoy);
    EXPECT_EQ(r->targets[1].Get(), post);
    EXPECT_EQ(r->targets[2].Get(), post->transform()->Find("Lamp")->gameObject());
    EXPECT_EQ(post->GetComponent<Recorder>()->other.Get(), buoy) << "up from a top-level object are its siblings";
    EXPECT_EQ(post->GetComponent<Recorder>()->peer.Get(), r);
}

TEST_F(SceneLoad, PrefabIncludesTakeOverridesAndAppendComponentsAndChildren)
{
    WritePrefab("Boat", R"({"name": "Boat", "tag": "Player", "components": [{"type": "Recorder", "count": 1, "other": "./Hull"}],
                          "children": [{"name": "Hull"}]})");
    // Red replaces the name and position and adds a component and a child; Blue replaces just the
    // name, which shows what the prefab gives by itself.
    WriteScene("Race", R"({"objects": [
        {"prefab": "Boat", "name": "Red", "position": [5, 0, 0], "components": [{"type": "Marker", "id": 7}], "children": [{"name": "Flag"}]},
        {"prefab": "Boat", "name": "Blue"}]})");
    ASSERT_TRUE(Scenes().LoadSceneNow("Race"));

    GameObject* red = GameObject::Find("Red");
    GameObject* blue = GameObject::Find("Blue");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(GameObject::Find("Boat"), nullptr);
    EXPECT_EQ(red->tag, "Player");
    EXPECT_TRUE(Near(red->transform()->position(), {5, 0, 0}));
    ASSERT_NE(red->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(red->GetComponent<Marker>()->id, 7);
    // Components at the include are added to those of the prefab and do not replace them, so the
    // Recorder keeps its count of 1.
    EXPECT_EQ(red->GetComponent<Recorder>()->count, 1);
    // Hull from the prefab and Flag from the include; Blue has Hull alone.
    EXPECT_EQ(red->transform()->childCount(), 2);
    EXPECT_EQ(blue->transform()->childCount(), 1);
    EXPECT_EQ(red->GetComponent<Recorder>()->other.Get(), GameObject::Find("/Red/Hull")) << "each include resolves its own paths";
    EXPECT_EQ(blue->GetComponent<Recorder>()->other.Get(), GameObject::Find("/Blue/Hull"));
}

TEST_F(SceneLoad, RequestDuringUpdateReplacesTheSceneAfterTheFrame)
{
    ASSERT_TRUE(Scenes().LoadSceneNow("One"));
    Frames();
    Recorder* a = RecorderOf("A");
    ASSERT_NE(a, nullptr);
    // The raw pointer dangles after the scene change; the Ref turns empty when its component is
    // destroyed, so it can still be tested.
    Ref<Recorder> aRef = a;
    bool oldSceneInLateUpdate = false;
    a->actions["Update"] = [](Recorder& r) {
        r.actions.erase("Update");
        eng::SceneManagement::LoadScene("Two");
    };
    a->actions["LateUpdate"] = [&](Recorder&) {
        oldSceneInLateUpdate
            = GameObject::Find("A") && !GameObject::Find("B") && eng::SceneManagement::GetActiveSceneName() == "One";
    };
    Journal::Clear();
    Frames();

    EXPECT_TRUE(oldSceneInLateUpdate) << "the rest of the frame runs in the old scene";
    EXPECT_FALSE(aRef);
    EXPECT_NE(GameObject::Find("B"), nullptr);
    EXPECT_EQ(Scenes().GetActiveSceneName(), "Two");
    // The old object is disabled and destroyed before the new one wakes, and B's Start waits for
    // the next frame. FixedUpdate is filtered out so that the list does not depend on how many
    // fixed steps the frame runs.
    EXPECT_EQ(Journal::Skip(Journal::Take(), {"FixedUpdate"}),
        (Lines{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy", "B.Awake", "B.OnEnable"}));
    Frames();
    EXPECT_EQ(Journal::Skip(Journal::Take(), {"FixedUpdate"}), (Lines{"B.Start", "B.Update", "B.LateUpdate"}));
}

struct LastRequestCase {
    const char* name;
    std::vector<std::pair<bool, const char*>> requests; // (asynchronous, scene) in call order
    const char* expected;
};

void PrintTo(const LastRequestCase& inCase, std::ostream* ioOut) { *ioOut << inCase.name; }

class LastRequest : public SceneLoad, public ::testing::WithParamInterface<LastRequestCase> { };

TEST_P(LastRequest, Wins)
{
    ASSERT_TRUE(Scenes().LoadSceneNow("One"));
    // The requests are made back to back with no frame between them, so an earlier one is still
    // pending when the next arrives.
    for (auto& [async, scene] : GetParam().requests) {
        if (async)
            Scenes().LoadSceneAsync(scene);
        else
            Scenes().LoadScene(scene);
    }
    // Ten frames leave time for an asynchronous load to end, so a replaced request that still took
    // effect would show up here.
    Frames(10);
    EXPECT_EQ(Scenes().GetActiveSceneName(), GetParam().expected);
    std::string object = std::string(GetParam().expected) == "Two" ? "B" : "C";
    EXPECT_NE(GameObject::Find(object), nullptr);
    // One root means that neither the old scene nor the request that lost has left an object
    // behind.
    EXPECT_EQ(engine->Roots().size(), 1u);
}

// Direct and asynchronous requests compete with each other, and the later one wins in either
// order. The last case is the exception: Nowhere has no file, so it does not cancel the pending
// request for Three.
INSTANTIATE_TEST_SUITE_P(SceneLoad, LastRequest,
    ::testing::Values(LastRequestCase{"TwoDirect", {{false, "Two"}, {false, "Three"}}, "Three"},
        LastRequestCase{"DirectThenAsync", {{false, "Two"}, {true, "Three"}}, "Three"},
        LastRequestCase{"AsyncThenDirect", {{true, "Two"}, {false, "Three"}}, "Three"},
        LastRequestCase{"TwoAsync", {{true, "Two"}, {true, "Three"}}, "Three"},
        LastRequestCase{"UnknownLastIsIgnored", {{false, "Three"}, {false, "Nowhere"}}, "Three"}),
    [](const auto& inInfo) { return std::string(inInfo.param.name); });

TEST_F(SceneLoad, PersistentObjectSurvivesAndKeepsRunning)
{
    ASSERT_TRUE(Scenes().LoadSceneNow("One"));
    Recorder* keeper = MakeRecorder("Keeper");
    MakeRecorder("Child", keeper->transform());
    eng::DontDestroyOnLoad(GameObject::Find("Child")); // marks its top-level object
    Ref<Recorder> keeperRef = keeper;
    Frames();
    Scenes().LoadScene("Two");
    Frames();
    Scenes().LoadScene("Three");
    // Cleared after the second request, so the journal covers just the frame that ends with the
    // change to Three.
    Journal::Clear();
    Frames();

    EXPECT_TRUE(keeperRef);
    EXPECT_NE(GameObject::Find("/Keeper/Child"), nullptr);
    EXPECT_EQ(GameObject::Find("B"), nullptr);
    EXPECT_NE(GameObject::Find("C"), nullptr);
    Lines keeperHooks = Journal::Skip(Journal::Only(Journal::Take(), {"Keeper", "Child"}), {"FixedUpdate"});
    // The updates of the frame and nothing more: the scene change brings no OnDisable, OnDestroy
    // or second Awake for the survivors.
    EXPECT_EQ(keeperHooks, (Lines{"Keeper.Update", "Child.Update", "Keeper.LateUpdate", "Child.LateUpdate"}));
    Frames();
    EXPECT_EQ(Journal::Only(Journal::Take(), {"Keeper"}, {"Update"}), (Lines{"Keeper.Update"}));
}

TEST_F(SceneLoad, UnknownSceneNameIsLoggedAndChangesNothing)
{
    ASSERT_TRUE(Scenes().LoadSceneNow("One"));
    // A scene is asked for by its bare name. "../scenes/One" and "One.json" come close to a file
    // that exists, yet paths and extensions must be refused as unknown names.
    for (const char* name : {"Nowhere", "", "../scenes/One", "One.json", "/tmp/One"}) {
        engine->GetLog().Clear();
        Scenes().LoadScene(name);
        EXPECT_EQ(Scenes().LoadSceneAsync(name), nullptr) << name;
        EXPECT_FALSE(Scenes().LoadSceneNow(name)) << name;
        Frames();
        // One line for each of the three calls; the frame that follows adds none, so no request
        // was left waiting.
        ASSERT_EQ(LogLines().size(), 3u) << name;
        for (const std::string& line : LogLines())
            EXPECT_TRUE(Contains(line, "'" + std::string(name) + "'")) << line;
        EXPECT_EQ(Scenes().GetActiveSceneName(), "One");
        EXPECT_NE(GameObject::Find("A"), nullptr);
    }
}

// ---- broken files ----

struct BrokenCase {
    const char* name;
    const char* json;
    std::vector<const char*> mentions; // besides the file name
};

void PrintTo(const BrokenCase& inCase, std::ostream* ioOut) { *ioOut << inCase.name; }

// The ways into the loader. Each broken file goes through all of them, so a fault must be reported
// alike whether it shows at the call or frames later.
enum class LoadWay { Direct, EndOfFrame, Async };

// Also the source of the last part of the test names, so the texts must keep to letters, digits
// and underscores.
void PrintTo(LoadWay inWay, std::ostream* ioOut)
{
    *ioOut << (inWay == LoadWay::Direct ? "Direct" : inWay == LoadWay::Async ? "Async" : "EndOfFrame");
}

class BrokenScene : public EngineTest, public ::testing::WithParamInterface<std::tuple<BrokenCase, LoadWay>> { };

// Loads a good scene, tries the broken one in the given way, then checks the log, the world and
// the hooks. A scene therefore has to be built apart from the running one and swapped in when
// complete.
TEST_P(BrokenScene, LogsWhereAndKeepsTheCurrentSceneUntouched)
{
    const auto& [c, way] = GetParam();
    // The helper prefabs are written for every case; a case picks one up by naming it. Loop
    // contains itself through a child, and Ping and Pong include each other.
    WriteScene("Good", R"({"objects": [{"name": "Keep", "components": [{"type": "Recorder"}]}]})");
    WritePrefab("Hull", R"({"name": "Hull", "components": [{"type": "Recorder", "count": "many"}]})");
    WritePrefab("Overflow", R"({"name": "Overflow", "components": [{"type": "Recorder", "speed": -1e400}]})");
    WritePrefab("Loop", R"({"name": "Loop", "children": [{"name": "Inner", "children": [{"prefab": "Loop"}]}]})");
    WritePrefab("Ping", R"({"prefab": "Pong", "name": "Ping"})");
    WritePrefab("Pong", R"({"prefab": "Ping"})");
    WriteScene("Broken", c.json);
    ASSERT_TRUE(Scenes().LoadSceneNow("Good"));
    // Lets Keep get through its first frame, so that Awake, OnEnable and Start are not in the
    // journal after it is cleared.
    Frames();
    Journal::Clear();
    engine->GetLog().Clear();

    std::shared_ptr<eng::AsyncOperation> op;
    switch (way) {
    case LoadWay::Direct:
        EXPECT_FALSE(Scenes().LoadSceneNow("Broken"));
        break;
    case LoadWay::EndOfFrame:
        Scenes().LoadScene("Broken");
        break;
    case LoadWay::Async:
        op = Scenes().LoadSceneAsync("Broken");
        ASSERT_NE(op, nullptr) << "the file exists; its faults show while loading";
        break;
    }
    // The direct load has failed already; the other two need frames to reach the fault, and the
    // extra ones would show a message that is repeated.
    Frames(10);

    ASSERT_EQ(LogLines().size(), 1u) << "reported once";
    const std::string& line = LogLines()[0];
    EXPECT_TRUE(Contains(line, "Broken.json")) << line;
    for (const char* m : c.mentions)
        EXPECT_TRUE(Contains(line, m)) << "missing \"" << m << "\" in: " << line;
    if (op) {
        // A failed load does not become done, so code that waits for an operation has to look at
        // failed() as well as isDone().
        EXPECT_TRUE(op->failed());
        EXPECT_FALSE(op->isDone());
    }
    EXPECT_EQ(Scenes().GetActiveSceneName(), "Good");
    EXPECT_EQ(engine->Roots().size(), 1u) << "nothing of the broken scene is added";
    EXPECT_NE(GameObject::Find("Keep"), nullptr);
    Lines hooks = Journal::Take();
    EXPECT_EQ(Journal::Skip(hooks, {"Update", "LateUpdate", "FixedUpdate"}), Lines{})
        << "no hook ran for the broken scene or the kept one";
    EXPECT_EQ(Journal::Only(hooks, {"Keep"}, {"Update"}).size(), 10u) << "the current scene keeps running";
}

// A row pairs a faulty file with parts its message must contain, such as the object's path and the
// class, field or value at fault. An object without a name is reported through its parent, /A. A
// bad field inside a prefab is reported under the name given at the include, /H and not /Hull. A
// number under "component" is refused even though a valid "type" stands beside it. A cycle is
// shown as far as the repeated name, so Loop inside itself reads "Loop > Loop".
const BrokenCase cBrokenCases[] = {
    {"BadJson", R"({"objects": [{"name": "A",)", {"JSON"}},
    {"NotAScene", R"([1, 2, 3])", {"objects"}},
    {"UnknownComponent", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Sail"}]}]}]})",
        {"/A/B", "Sail"}},
    {"UnknownField",
        R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Recorder", "colour": 1}]}]}]})",
        {"/A/B", "Recorder", "colour"}},
    {"WrongFieldType",
        R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Recorder", "count": "three"}]}]}]})",
        {"/A/B", "Recorder", "count"}},
    {"FloatForInteger", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "count": 2.5}]}]})", {"/A", "count"}},
    {"MissingReference",
        R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Recorder", "other": "/A/Mast"}]}]})",
        {"/B", "other", "/A/Mast"}},
    {"ReferenceToObjectWithoutTheComponent",
        R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Recorder", "peer": "/A"}]}]})", {"/B", "peer"}},
    {"MissingReferenceInList",
        R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Recorder", "targets": ["/A", "/Gone"]}]}]})",
        {"/B", "targets", "/Gone"}},
    {"BadPosition", R"({"objects": [{"name": "A", "position": [1, 2]}]})", {"/A", "position"}},
    {"UnknownObjectKey", R"({"objects": [{"name": "A", "children": [{"name": "B", "colour": "red"}]}]})", {"/A/B", "colour"}},
    {"MissingName", R"({"objects": [{"name": "A", "children": [{"tag": "T"}]}]})", {"/A", "name"}},
    {"MissingPrefab", R"({"objects": [{"prefab": "Dinghy", "name": "D"}]})", {"Dinghy"}},
    {"BrokenPrefabField", R"({"objects": [{"prefab": "Hull", "name": "H"}]})", {"/H", "count"}},
    {"ComponentWithoutType", R"({"objects": [{"name": "A", "components": [{"count": 1}]}]})", {"/A", "type"}},
    {"ComponentNamedByANumber", R"({"objects": [{"name": "A", "components": [{"component": 7, "type": "Recorder"}]}]})",
        {"/A", "component"}},
    {"FieldNamedTypeOfTheWrongType", R"({"objects": [{"name": "A", "components": [{"component": "Lamp", "type": 3}]}]})",
        {"/A", "Lamp", "\"type\""}},
    // Numbers the JSON library cannot hold, and numbers it holds that no field or pose should.
    {"NumberTooLargeForADouble", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "speed": 1e400}]}]})",
        {"JSON", "1e400"}},
    {"PrefabNumberTooLargeForADouble", R"({"objects": [{"prefab": "Overflow", "name": "O"}]})", {"Overflow.json", "1e400"}},
    {"PositionFarBeyondTheWorld", R"({"objects": [{"name": "A", "children": [{"name": "B", "position": [1e30, 0, 0]}]}]})",
        {"/A/B", "position", "out of range"}},
    {"ScaleBeyondFloat", R"({"objects": [{"name": "A", "scale": [1, 1e39, 1]}]})", {"/A", "scale", "out of range"}},
    {"RotationFarOutOfRange", R"({"objects": [{"name": "A", "rotation": [0, 0, 1e20]}]})", {"/A", "rotation", "out of range"}},
    {"FloatFieldBeyondFloat", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "speed": 1e39}]}]})",
        {"/A", "Recorder", "speed", "out of range"}},
    {"VectorFieldBeyondFloat", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "offset": [0, -1e39, 0]}]}]})",
        {"/A", "offset", "element 1"}},
    {"IntegerFieldBeyondItsType", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "count": 3000000000}]}]})",
        {"/A", "count", "out of range"}},
    {"EnumFieldBeyondItsType", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "mood": -3000000000}]}]})",
        {"/A", "mood", "out of range"}},
    // Prefab cycles, directly and through a chain, are named with the chain.
    {"PrefabIncludesItselfThroughAChild", R"({"objects": [{"prefab": "Loop", "name": "L"}]})", {"/L/Inner", "Loop > Loop"}},
    {"PrefabsIncludeEachOther", R"({"objects": [{"prefab": "Ping"}]})", {"Ping > Pong > Ping"}},
};

// Gives names such as BadJson_Async. Case names must differ, since GoogleTest refuses duplicate
// test names.
std::string BrokenCaseName(const BrokenCase& inCase, LoadWay inWay)
{
    return std::string(inCase.name) + "_" + ::testing::PrintToString(inWay);
}

INSTANTIATE_TEST_SUITE_P(SceneLoad, BrokenScene,
    ::testing::Combine(
        ::testing::ValuesIn(cBrokenCases), ::testing::Values(LoadWay::Direct, LoadWay::EndOfFrame, LoadWay::Async)),
    [](const auto& inInfo) { return BrokenCaseName(std::get<0>(inInfo.param), std::get<1>(inInfo.param)); });

TEST_F(SceneLoad, ComponentKeyNamesTheClassSoTypeCanBeAField)
{
    // Sun names its class with "component", which frees "type" for the field. Old has no such key,
    // so its "type" picks the class and the field keeps its default.
    WriteScene("Lights", R"({"objects": [
        {"name": "Sun", "components": [{"component": "Lamp", "type": "spot", "intensity": 2}]},
        {"name": "Old", "components": [{"type": "Lamp", "intensity": 3}]}]})");
    ASSERT_TRUE(Scenes().LoadSceneNow("Lights")) << (LogLines().empty() ? "" : LogLines().back());
    Lamp* sun = GameObject::Find("Sun")->GetComponent<Lamp>();
    Lamp* old = GameObject::Find("Old")->GetComponent<Lamp>();
    ASSERT_NE(sun, nullptr);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(sun->type, "spot");
    EXPECT_FLOAT_EQ(sun->intensity, 2.0f);
    EXPECT_EQ(old->type, "directional") << "files that name the class with \"type\" keep loading";
    EXPECT_FLOAT_EQ(old->intensity, 3.0f);
}

// A pipe would block the load for good, a folder cannot be read: both are refused with the file named.
TEST_F(SceneLoad, PrefabThatIsNotARegularFileIsRefusedWithoutWaiting)
{
    std::filesystem::create_directories(dir / "prefabs" / "Folder.json");
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here, so a plain open would hang the test.
    ASSERT_EQ(::mkfifo((dir / "prefabs" / "Pipe.json").c_str(), 0600), 0);
    ASSERT_TRUE(Scenes().LoadSceneNow("One"));
    for (const char* prefab : {"Pipe", "Folder"}) {
        WriteScene("Odd", std::string(R"({"objects": [{"prefab": ")") + prefab + R"("}]})");
        engine->GetLog().Clear();
        EXPECT_FALSE(Scenes().LoadSceneNow("Odd")) << prefab;
        ASSERT_EQ(LogLines().size(), 1u) << prefab;
        EXPECT_TRUE(Contains(LogLines()[0], std::string(prefab) + ".json")) << LogLines()[0];
        EXPECT_TRUE(Contains(LogLines()[0], "Odd.json")) << LogLines()[0];
        EXPECT_EQ(Scenes().GetActiveSceneName(), "One");
    }
}

// ---- limits: nesting, prefab expansion ----

// A chain of objects each the only child of the one before.
std::string NestedScene(int inLevels)
{
    // The first loop opens the objects and the second closes them. Two levels give {"objects":
    // [{"name": "N0", "children": [{"name": "N1"}]}]}: the inner object ends with "}]", which also
    // closes its parent's list, and the outermost with "}".
    std::string text = R"({"objects": [)";
    for (int i = 0; i < inLevels; ++i)
        text += std::string(i ? R"(, "children": [)" : "") + R"({"name": "N)" + std::to_string(i) + '"';
    for (int i = 0; i < inLevels; ++i)
        text += i + 1 < inLevels ? "}]" : "}";
    return text + "]}";
}

TEST_F(SceneLoad, NestingIsBoundedWithAMessageNamingTheFile)
{
    struct Case {
        int levels;
        const char* mention; // nullptr: loads
    };
    // Two limits meet here. An object adds two levels of JSON, its braces and its children list,
    // so n objects reach a depth of 2n + 1: 127 gives 255, which parses and is then stopped by the
    // object limit, while 128 gives 257 and is stopped by the limit of 256.
    const Case cases[]
        = {{eng::SceneBuilder::cMaxDepth, nullptr}, {eng::SceneBuilder::cMaxDepth + 1, "objects nested deeper than 100 levels"},
            {127, "objects nested deeper than 100 levels"}, {128, "nested deeper than 256 levels"},
            {100000, "nested deeper than 256 levels"}};
    ASSERT_TRUE(Scenes().LoadSceneNow("One"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        WriteScene("Deep", NestedScene(c.levels));
        engine->GetLog().Clear();
        const bool loaded = Scenes().LoadSceneNow("Deep");
        EXPECT_EQ(loaded, c.mention == nullptr) << (LogLines().empty() ? "" : LogLines().back());
        if (loaded) {
            EXPECT_NE(GameObject::Find("N" + std::to_string(c.levels - 1)), nullptr);
            // Brings One back, since the cases that are refused expect it to be the active scene.
            ASSERT_TRUE(Scenes().LoadSceneNow("One"));
            continue;
        }
        ASSERT_EQ(LogLines().size(), 1u);
        EXPECT_TRUE(Contains(LogLines()[0], "Deep.json")) << LogLines()[0];
        EXPECT_TRUE(Contains(LogLines()[0], c.mention)) << LogLines()[0];
        EXPECT_EQ(Scenes().GetActiveSceneName(), "One");
    }
}

TEST_F(SceneLoad, DeepDocumentBuiltInCodeIsRefusedWithoutRecursingThroughIt)
{
    eng::Json doc = {{"objects", eng::Json::array({eng::Json::object()})}};
    // This pointer into doc stays good during the descent because a step changes just the object
    // it points at and then moves on into the new child.
    eng::Json* at = &doc["objects"][0];
    // A document made in code does not go through the parser and its depth limit, so the builder
    // needs its own check before it goes deeper.
    for (int i = 0; i < 100000; ++i) {
        (*at)["name"] = "N";
        (*at)["children"] = eng::Json::array({eng::Json::object()});
        at = &(*at)["children"][0];
    }
    (*at)["name"] = "Last";
    std::vector<std::unique_ptr<GameObject>> roots;
    std::string error;
    // The failure comes back in error, and the caller's list of roots must stay empty instead of
    // holding a half-built tree.
    EXPECT_FALSE(Scenes().BuildFromJson(doc, "generated", roots, error));
    EXPECT_TRUE(Contains(error, "nested deeper than 100")) << error;
    EXPECT_TRUE(roots.empty());
}

TEST_F(SceneLoad, PrefabExpansionIsBoundedAndNamesTheChain)
{
    // Each prefab holds ten copies of the next: three levels build, seven would be ten million objects.
    for (int i = 0; i < 7; ++i) {
        std::string kids;
        for (int k = 0; i < 6 && k < 10; ++k)
            kids += std::string(k ? ", " : "") + R"({"prefab": "P)" + std::to_string(i + 1) + R"(", "name": "C)"
                + std::to_string(k) + "\"}";
        WritePrefab("P" + std::to_string(i), R"({"name": "P)" + std::to_string(i) + R"(", "children": [)" + kids + "]}");
    }
    // Top3 is P4 under a new name and adds no object of its own, so the count is 1 for it, 10 for
    // P5 and 100 for P6.
    WritePrefab("Top3", R"({"prefab": "P4", "name": "Top3"})");
    WriteScene("Small", R"({"objects": [{"prefab": "Top3"}]})");
    WriteScene("Huge", R"({"objects": [{"name": "World", "children": [{"prefab": "P0"}]}]})");
    ASSERT_TRUE(Scenes().LoadSceneNow("Small")) << (LogLines().empty() ? "" : LogLines().back());
    size_t objects = 0;
    engine->ForEachObject([&](GameObject&) { return ++objects, true; }, true);
    EXPECT_EQ(objects, 1u + 10u + 100u);

    engine->GetLog().Clear();
    EXPECT_FALSE(Scenes().LoadSceneNow("Huge"));
    ASSERT_EQ(LogLines().size(), 1u);
    const std::string& line = LogLines()[0];
    EXPECT_TRUE(Contains(line, "Huge.json")) << line;
    EXPECT_TRUE(Contains(line, "more than 50000 objects")) << line;
    // Contains accepts a longer chain, so the test does not fix at which depth the count goes over
    // the limit.
    EXPECT_TRUE(Contains(line, "prefab chain P0 > P1 > P2 > P3 > P4")) << line;
    EXPECT_EQ(Scenes().GetActiveSceneName(), "Small");
}

// ---- asynchronous load ----

TEST_F(SceneLoad, AsyncLoadRisesOverFramesAndReplacesTheSceneAtTheEndOfTheFrameItIsDone)
{
    std::string objects;
    for (int i = 0; i < 12; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "Fish)" + std::to_string(i)
            + R"(", "components": [{"type": "Recorder"}]})";
    WriteScene("Shoal", R"({"objects": [)" + objects + "]}");
    ASSERT_TRUE(Scenes().LoadSceneNow("One"));
    Frames();

    // Declared outside the action, which fills it by reference: it is null until the first frame
    // has run.
    std::shared_ptr<eng::AsyncOperation> op;
    RecorderOf("A")->actions["Update"] = [&](Recorder& r) {
        r.actions.erase("Update");
        op = eng::SceneManagement::LoadSceneAsync("Shoal");
    };
    Journal::Clear();
    std::vector<float> progress;
    int readyFrames = 0;
    // Thirty frames are a ceiling, so that a load that never ends fails the test instead of
    // hanging it.
    for (int frame = 0; frame < 30 && !(op && op->isDone()); ++frame) {
        Frames();
        ASSERT_NE(op, nullptr);
        // In the frame that completes the load One is already gone, so the checks below no longer
        // apply. Leaving here also keeps that frame's journal, which Take would empty, for the end
        // of the test.
        if (op->isDone())
            break;
        progress.push_back(op->progress());
        EXPECT_LT(op->progress(), 1.0f);
        EXPECT_EQ(Scenes().GetActiveSceneName(), "One") << "frame " << frame;
        EXPECT_NE(GameObject::Find("A"), nullptr);
        EXPECT_EQ(GameObject::Find("Fish0"), nullptr) << "objects being built are not part of the world";
        EXPECT_EQ(Journal::Only(Journal::Take(), {}, {"Awake"}), Lines{}) << "no hooks run on objects being built";
        if (op->progress() >= 0.9f)
            ++readyFrames;
    }
    ASSERT_TRUE(op && op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_FALSE(op->failed());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << "progress never goes back";
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 0.9f) << "0.9 once the scene is built and ready";
    EXPECT_EQ(readyFrames, 1) << "done on the frame after it is ready";
    size_t distinctBelowReady = 0;
    for (size_t i = 0; i < progress.size(); ++i)
        if (progress[i] < 0.9f && (i == 0 || progress[i] != progress[i - 1]))
            ++distinctBelowReady;
    EXPECT_GE(distinctBelowReady, 3u) << "the bar moves over several frames";

    EXPECT_EQ(Scenes().GetActiveSceneName(), "Shoal");
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    EXPECT_NE(GameObject::Find("Fish11"), nullptr);
    EXPECT_EQ(engine->Roots().size(), 12u);
    Lines done = Journal::Take();
    // This is the journal of the last frame alone: A was destroyed in the same frame in which the
    // twelve new objects woke.
    EXPECT_EQ(Journal::Only(done, {"A"}, {"OnDestroy"}).size(), 1u);
    EXPECT_EQ(Journal::Only(done, {}, {"Awake"}).size(), 12u);
}

TEST_F(SceneLoad, AsyncLoadOfTheSmallestSceneStillTakesSeveralFrames)
{
    ASSERT_TRUE(Scenes().LoadSceneNow("One"));
    auto op = Scenes().LoadSceneAsync("Two");
    ASSERT_NE(op, nullptr);
    // Zero until a frame runs: the call itself does no work that counts as progress.
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    std::vector<float> seen;
    for (int i = 0; i < 10 && !op->isDone(); ++i) {
        Frames();
        if (!op->isDone())
            seen.push_back(op->progress());
    }
    EXPECT_TRUE(op->isDone());
    // At least one value below 0.9 and one at 0.9, so even a tiny scene can be seen loading before
    // it appears.
    EXPECT_GE(seen.size(), 2u);
    ASSERT_FALSE(seen.empty());
    EXPECT_LT(seen.front(), 0.9f);
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    EXPECT_EQ(Scenes().GetActiveSceneName(), "Two");
}

} // namespace
