// Test world plumbing and the reflection of the test behaviours.
#include "EngineFixture.h"

#include "platform/engine/Reflection.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/string_cast.hpp>

#include <cmath>
#include <fstream>

// Makes these members reachable by their string names. What the tests only observe, such as pings,
// said, fixedTimes and actions, is left unregistered.
ENG_REFLECT(Recorder, eng::Behaviour)
{
    r.Field("count", &Recorder::count)
        .Field("speed", &Recorder::speed)
        .Field("flag", &Recorder::flag)
        .Field("label", &Recorder::label)
        .Field("mood", &Recorder::mood)
        .Field("offset", &Recorder::offset)
        .Field("turn", &Recorder::turn)
        .Field("numbers", &Recorder::numbers)
        .Field("other", &Recorder::other)
        .Field("peer", &Recorder::peer)
        .Field("targets", &Recorder::targets)
        .Method("Ping", &Recorder::Ping)
        .Method("Pong", &Recorder::Pong)
        .Method("Say", &Recorder::Say)
        .Method("Add", &Recorder::Add);
}

ENG_REFLECT(Marker, eng::Behaviour) { r.Field("id", &Marker::id); }

// Registers the type without fields, so its two counts stay out of reflection.
ENG_REFLECT(Counter, eng::Behaviour) { }

// One list for the whole process, made on first use. It outlives every engine, so lines written
// while a world is torn down can still be read afterwards.
std::vector<std::string>& Journal::Lines()
{
    static std::vector<std::string> sLines;
    return sLines;
}

// Swapping empties the shared list, so the next call returns just the lines written since this
// one.
std::vector<std::string> Journal::Take()
{
    std::vector<std::string> out;
    out.swap(Lines());
    return out;
}

// A line is kept when its object matches one of inObjects and its hook one of inHooks. Order is
// preserved, and names must match exactly.
std::vector<std::string> Journal::Only(const std::vector<std::string>& inLines, std::initializer_list<const char*> inObjects,
    std::initializer_list<const char*> inHooks)
{
    std::vector<std::string> out;
    for (const std::string& line : inLines) {
        // Splits at the last dot because object names may contain dots: "A.B.Update" gives "A.B"
        // and "Update".
        size_t dot = line.rfind('.');
        std::string object = line.substr(0, dot), hook = line.substr(dot + 1);
        // An empty list starts out as a match, which is how it comes to keep everything on its
        // side.
        bool objectOk = inObjects.size() == 0, hookOk = inHooks.size() == 0;
        for (const char* o : inObjects)
            objectOk = objectOk || object == o;
        for (const char* h : inHooks)
            hookOk = hookOk || hook == h;
        if (objectOk && hookOk)
            out.push_back(line);
    }
    return out;
}

// Judges by the hook alone, whatever the object; an empty list returns a plain copy.
std::vector<std::string> Journal::Skip(const std::vector<std::string>& inLines, std::initializer_list<const char*> inHooks)
{
    std::vector<std::string> out;
    for (const std::string& line : inLines) {
        std::string hook = line.substr(line.rfind('.') + 1);
        bool skip = false;
        for (const char* h : inHooks)
            skip = skip || hook == h;
        if (!skip)
            out.push_back(line);
    }
    return out;
}

void Recorder::FixedUpdate()
{
    // Stored before Note, so an action on "FixedUpdate" already finds this step's time at the end
    // of fixedTimes.
    fixedTimes.push_back(eng::Engine::Get().GetClock().time);
    Note("FixedUpdate");
}

void Recorder::Note(const char* inHook)
{
    // A label takes precedence over the object's name, which lets a test tell apart recorders on
    // objects of the same name.
    std::string who = label.empty() && gameObject() ? gameObject()->name : label;
    Journal::Lines().push_back(who + "." + inHook);
    // An entry holding an empty function is skipped, since calling one throws.
    if (auto it = actions.find(inHook); it != actions.end() && it->second) {
        auto action = it->second; // the action may replace itself
        action(*this);
    }
}

// ---- fixture ----

EngineTest::EngineTest()
    : dir(FreshTestFolder("engtest"))
{
    // The journal is shared between tests, so it is emptied before the new world can write its
    // first lines.
    Journal::Clear();
    eng::EngineSettings settings;
    settings.logToStderr = false;
    Restart(settings);
}

EngineTest::~EngineTest()
{
    // The world goes first: its objects may still journal their last hooks, and the log file has
    // to be closed before the folder is removed.
    Shutdown();
    Journal::Clear();
    // With an error code the removal does not throw on failure, which would end the process from
    // inside a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void EngineTest::Restart(eng::EngineSettings inSettings)
{
    // The old world must be gone before the new one is built, as just one engine may exist at a
    // time.
    Shutdown();
    if (inSettings.assetsRoot.empty())
        inSettings.assetsRoot = dir;
    TestWorldSettings settings;
    settings.engine = inSettings;
    world = std::make_unique<TestWorld>(settings);
    // A borrowed pointer: the world owns the engine, so this has to be set again whenever the
    // world is replaced.
    engine = &world->Engine();
}

// May be called twice, as when a test ends the engine itself and the destructor follows. Until
// Restart, helpers that use the engine or world must not be called.
void EngineTest::Shutdown()
{
    world.reset();
    engine = nullptr;
}

void EngineTest::Frames(int inFrames, double inFrameTime) { world->Frames(inFrames, inFrameTime); }

// Creates missing folders and replaces an existing file. Binary mode keeps line ends as given. A
// failed assertion leaves only this function, so the calling test carries on.
void EngineTest::WriteFile(const std::filesystem::path& inRelative, const std::string& inText)
{
    std::filesystem::path p = dir / inRelative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << inText;
    ASSERT_TRUE(out.good()) << p;
}

void EngineTest::WriteScene(const std::string& inName, const std::string& inJson)
{
    WriteFile("scenes/" + inName + ".json", inJson);
}
void EngineTest::WritePrefab(const std::string& inName, const std::string& inJson)
{
    WriteFile("prefabs/" + inName + ".json", inJson);
}

Recorder* EngineTest::MakeRecorder(const std::string& inName, eng::Transform* inParent)
{
    eng::GameObject* o = eng::GameObject::Create(inName, inParent);
    return o->AddComponent<Recorder>();
}

// Null both when no such object is found and when it carries no Recorder.
Recorder* EngineTest::RecorderOf(const std::string& inNameOrPath)
{
    eng::GameObject* o = eng::GameObject::Find(inNameOrPath);
    return o ? o->GetComponent<Recorder>() : nullptr;
}

// ---- comparisons ----

namespace glm {
// Declared in glm's own namespace because Google Test finds PrintTo through the namespace of the
// argument's type.
void PrintTo(const vec3& inV, std::ostream* ioOut) { *ioOut << glm::to_string(inV); }
void PrintTo(const quat& inQ, std::ostream* ioOut) { *ioOut << glm::to_string(inQ); }
} // namespace glm

::testing::AssertionResult Near(const eng::Vec3& inActual, const eng::Vec3& inExpected, float inTolerance)
{
    // The tolerance limits the distance, not each component: being off by 0.0001 on two axes gives
    // 0.00014 and fails the default. A NaN fails too, as its comparison is false.
    if (glm::length(inActual - inExpected) <= inTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << glm::to_string(inActual) << " is not " << glm::to_string(inExpected);
}

::testing::AssertionResult SameRotation(const eng::Quat& inActual, const eng::Quat& inExpected, float inTolerance)
{
    // The absolute value makes q and -q equal, and normalizing keeps length out of the comparison.
    float d = std::fabs(glm::dot(glm::normalize(inActual), glm::normalize(inExpected)));
    // The tolerance is no angle: d is the cosine of half the angle between the rotations. 90
    // degrees apart gives 1 - 0.707 = 0.293, and the default 0.0001 admits about 1.6 degrees.
    if (1.0f - d <= inTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << glm::to_string(inActual) << " is not the rotation " << glm::to_string(inExpected);
}
