// The test world's services, stepping and input helpers.
#include "TestWorld.h"

#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/store/Store.h"
#include "platform/tween/Tweener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <unistd.h>

TestWorld::TestWorld(const TestWorldSettings& inSettings)
{
    if (inSettings.input)
        mInput = std::make_unique<eng::InputSystem>();
    if (inSettings.physics)
        mPhysics = std::make_unique<eng::PhysicsSystem>();
    if (inSettings.tweens)
        mTweens = std::make_unique<eng::Tweener>();
    mEngine = std::make_unique<eng::Engine>(inSettings.engine);
    if (inSettings.store)
        mEngine->SetStore(inSettings.store);
    // The order the app adds them: input, physics, tweens.
    if (mInput)
        mEngine->AddSubsystem(mInput.get());
    if (mPhysics)
        mEngine->AddSubsystem(mPhysics.get());
    if (mTweens)
        mEngine->AddSubsystem(mTweens.get());
}

TestWorld::~TestWorld()
{
    mEngine.reset();
    mTweens.reset();
    mPhysics.reset();
    mInput.reset();
}

eng::InputSystem& TestWorld::Input()
{
    EXPECT_TRUE(mInput) << "the test world was made without input";
    return *mInput;
}

eng::PhysicsSystem& TestWorld::Physics()
{
    EXPECT_TRUE(mPhysics) << "the test world was made without physics";
    return *mPhysics;
}

eng::Tweener& TestWorld::Tweens()
{
    EXPECT_TRUE(mTweens) << "the test world was made without tweens";
    return *mTweens;
}

void TestWorld::AddService(eng::Subsystem& ioService) { mEngine->AddSubsystem(&ioService); }

void TestWorld::Frames(int inCount, double inFrameTime)
{
    for (int i = 0; i < inCount; ++i) {
        if (beforeFrame)
            beforeFrame();
        mEngine->Frame(inFrameTime);
    }
}

void TestWorld::FixedSteps(int inCount) { Frames(inCount, eng::Clock::cFixedStep); }

void TestWorld::RunUntil(double inTime, double inFrameTime)
{
    while (Now() < inTime - 1e-9)
        Frames(1, inFrameTime);
}

bool TestWorld::FramesUntil(const std::function<bool()>& inDone, int inMaxFrames, double inFrameTime)
{
    for (int i = 0; i < inMaxFrames; ++i) {
        Frames(1, inFrameTime);
        if (inDone())
            return true;
    }
    return false;
}

void TestWorld::Push(const eng::InputEvent& inEvent)
{
    if (mInput)
        mInput->Push(inEvent);
    else
        ADD_FAILURE() << "the test world was made without input";
}

void TestWorld::PointerDown(float inX, float inY, int inFinger)
{
    Push(eng::InputEvent::Pointer(eng::InputEvent::Type::PointerDown, inFinger, eng::Vec2(inX, inY)));
}
void TestWorld::PointerMove(float inX, float inY, int inFinger)
{
    Push(eng::InputEvent::Pointer(eng::InputEvent::Type::PointerMove, inFinger, eng::Vec2(inX, inY)));
}
void TestWorld::PointerUp(float inX, float inY, int inFinger)
{
    Push(eng::InputEvent::Pointer(eng::InputEvent::Type::PointerUp, inFinger, eng::Vec2(inX, inY)));
}
void TestWorld::KeyDown(eng::Key inKey) { Push(eng::InputEvent::KeyEvent(eng::InputEvent::Type::KeyDown, inKey)); }
void TestWorld::KeyUp(eng::Key inKey) { Push(eng::InputEvent::KeyEvent(eng::InputEvent::Type::KeyUp, inKey)); }

int TestWorld::CountLine(const std::string& inExactLine) const
{
    int n = 0;
    for (const std::string& l : Log())
        n += l == inExactLine;
    return n;
}

int TestWorld::CountContaining(const std::string& inPart) const
{
    int n = 0;
    for (const std::string& l : Log())
        n += l.find(inPart) != std::string::npos;
    return n;
}

std::filesystem::path FreshTestFolder(const std::string& inPrefix, std::initializer_list<const char*> inSubfolders)
{
    // The counter keeps two folders of one test apart.
    static std::atomic<int> sCounter{0};
    std::string name = inPrefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(sCounter++);
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        name += std::string("-") + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    std::filesystem::path p = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    for (const char* sub : inSubfolders)
        std::filesystem::create_directories(p / sub);
    return p;
}
