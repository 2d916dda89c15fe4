// Shared test world: a fresh engine per test, a temp assets folder for scene files, and behaviours
// that write each hook they receive into one journal so tests can check the order.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"

#include "TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Every hook of every Recorder, as "object.Hook", in call order.
struct Journal {
    static std::vector<std::string>& Lines();
    static void Clear() { Lines().clear(); }
    static std::vector<std::string> Take();
    // Lines of the given objects and/or hooks only; an empty list keeps everything on that side.
    static std::vector<std::string> Only(const std::vector<std::string>& inLines, std::initializer_list<const char*> inObjects,
        std::initializer_list<const char*> inHooks = {});
    // Lines without the given hooks (fixed steps are often beside the point).
    static std::vector<std::string> Skip(const std::vector<std::string>& inLines, std::initializer_list<const char*> inHooks);
};

enum class Mood { Calm = 0, Busy = 2, Stormy = 5 };

class Recorder : public eng::Behaviour {
public:
    int count = 0;
    float speed = 0.0f;
    bool flag = false;
    std::string label;
    Mood mood = Mood::Calm;
    eng::Vec3 offset{0.0f};
    eng::Quat turn{1, 0, 0, 0};
    std::vector<int> numbers;
    eng::Ref<eng::GameObject> other;
    eng::Ref<Recorder> peer;
    std::vector<eng::Ref<eng::GameObject>> targets;

    int pings = 0;
    int pongs = 0;
    std::vector<std::string> said;
    std::vector<double> fixedTimes; // game time seen in each FixedUpdate

    // Test actions run after the hook of that name is journaled ("Update", "Ping", ...).
    std::map<std::string, std::function<void(Recorder&)>> actions;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override;
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Ping()
    {
        ++pings;
        Note("Ping");
    }
    void Pong()
    {
        ++pongs;
        Note("Pong");
    }
    void Say(std::string inWords) { said.push_back(std::move(inWords)); }
    void Add(int inAmount) { count += inAmount; }

private:
    void Note(const char* inHook);
};

// A second class for look-ups by type.
class Marker : public eng::Behaviour {
public:
    int id = 0;
};

// An idle behaviour with no hooks journaled (for counts and timing only).
class Counter : public eng::Behaviour {
public:
    int updates = 0;
    int fixedUpdates = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    // Replaces the engine (one engine at a time) with one built from these settings; assetsRoot defaults to the temp folder.
    void Restart(eng::EngineSettings inSettings);
    // Ends the engine (its log file is closed); Restart makes a new one.
    void Shutdown();

    void Frames(int inFrames = 1, double inFrameTime = 1.0 / 60.0);
    // Writes <tmp>/scenes/<name>.json or <tmp>/prefabs/<name>.json.
    void WriteScene(const std::string& inName, const std::string& inJson);
    void WritePrefab(const std::string& inName, const std::string& inJson);
    void WriteFile(const std::filesystem::path& inRelative, const std::string& inText);

    // A live top-level object (or child) carrying one Recorder.
    static Recorder* MakeRecorder(const std::string& inName, eng::Transform* inParent = nullptr);
    static Recorder* RecorderOf(const std::string& inNameOrPath);

    const std::vector<std::string>& LogLines() const { return engine->GetLog().Lines(); }
    eng::SceneManager& Scenes() { return engine->GetScenes(); }
    eng::Clock& Clock() { return engine->GetClock(); }

    std::filesystem::path dir;
    std::unique_ptr<TestWorld> world;
    eng::Engine* engine = nullptr;
};

// Google Test prints these readably in failures.
namespace glm {
void PrintTo(const vec3& inV, std::ostream* ioOut);
void PrintTo(const quat& inQ, std::ostream* ioOut);
} // namespace glm

::testing::AssertionResult Near(const eng::Vec3& inActual, const eng::Vec3& inExpected, float inTolerance = 1e-4f);
// Same rotation (q and -q are one rotation).
::testing::AssertionResult SameRotation(const eng::Quat& inActual, const eng::Quat& inExpected, float inTolerance = 1e-4f);
