// The level test world.
#include "LevelFixture.h"

#include "BuildConfig.h"
#include "platform/engine/SceneManager.h"

#include <sstream>

std::filesystem::path LevelAssets() { return std::filesystem::path(BOATGAME_SOURCE_DIR) / "tests" / "level" / "assets"; }

// The reset comes first, so the world is built on fresh process-wide state. store is declared
// before world, so it already exists when it is handed over.
LevelTest::LevelTest()
{
    ResetProcessState();
    world = std::make_unique<World>(store, LevelAssets());
}

// The world goes before the reset and before store, which it was given, is destroyed.
LevelTest::~LevelTest()
{
    world.reset();
    ResetProcessState();
}

void LevelTest::Load(const std::string& inScene) { ASSERT_TRUE(world->Engine().GetScenes().LoadSceneNow(inScene)); }

void LevelTest::Start(const std::string& inScene)
{
    Load(inScene);
    Frames();
}

void LevelTest::Play(double inSeconds)
{
    const double end = GameTime() + inSeconds;
    // The 1e-9 absorbs rounding in the summed 1/60 steps, which could otherwise cost an extra
    // frame. The loop ends only if game time advances.
    while (GameTime() < end - 1e-9)
        Frames();
}

eng::GameObject* LevelTest::Object(const std::string& inPath)
{
    eng::GameObject* found = nullptr;
    world->Engine().ForEachObject(
        [&](eng::GameObject& o) {
            if (o.Path() != inPath)
                return true;
            found = &o;
            // Returning false ends the walk at the first match.
            return false;
        },
        true);
    return found;
}

std::string LevelTest::TextOf(const std::string& inPath)
{
    eng::Text* t = Get<eng::Text>(inPath);
    // The placeholder makes a failed comparison name the path.
    return t ? t->text : "(no text at " + inPath + ")";
}

bool LevelTest::Shown(const std::string& inPath)
{
    eng::GameObject* o = Object(inPath);
    return o && o->activeInHierarchy();
}

std::vector<std::string> LevelTest::CameraOneShots()
{
    std::vector<std::string> out;
    auto* source = Get<eng::AudioSource>("MainCamera");
    if (!source)
        return out;
    for (auto& shot : source->TakeOneShots()) {
        std::ostringstream s;
        // A stream prints 0.75 as "0.75"; std::to_string would give "0.750000".
        s << shot.clip << "@" << shot.volume;
        out.push_back(s.str());
    }
    return out;
}
