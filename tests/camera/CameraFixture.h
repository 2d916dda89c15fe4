// A quiet engine with scripted touches, the boat's follow point "View" and the follow camera on its own object.
#pragma once

#include "boat/CameraSmoothFollowWithRotation.h"
#include "core/GlobalVariables.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/input/InputSystem.h"

#include "TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

class CameraTest : public ::testing::Test {
protected:
    static constexpr double cDt = 1.0 / 60.0;
    // The middle of the default 1280 x 720 screen lies inside the touch rectangle (320..807.7 x 144..600).
    static constexpr float cMidX = 500.0f;
    static constexpr float cMidY = 300.0f;

    CameraTest()
        : world(Settings())
        , engine(&world.Engine())
        , input(&world.Input())
    {
    }
    ~CameraTest() override
    {
        CameraSmoothFollowWithRotation::SetInstance(nullptr);
        GlobalVariables::ResetToDefaults();
    }
    static TestWorldSettings Settings()
    {
        GlobalVariables::ResetToDefaults();
        TestWorldSettings s;
        s.input = true;
        return s;
    }

    // The follow point at inPos facing inHeading, and a camera resting where the free-hand view keeps it.
    // Runs the frame in which the camera starts.
    void StartLevel(eng::Vec3 inPos = eng::Vec3(0.0f), float inHeading = 0.0f)
    {
        view = eng::GameObject::Create("View");
        view->transform()->SetPosition(inPos);
        view->transform()->SetEulerAngles(eng::Vec3(0.0f, inHeading, 0.0f));
        eng::GameObject* camObject = eng::GameObject::Create("Main Camera");
        cam = camObject->AddComponent<CameraSmoothFollowWithRotation>();
        PlaceBehind(inHeading, 30.0f, 3.5f);
        Frame();
    }

    // Camera inDistance behind and inHeight above the target at inHeading, looking at it.
    void PlaceBehind(float inHeading, float inDistance, float inHeight)
    {
        eng::Transform* t = cam->target ? cam->target.Get() : view->transform();
        eng::Vec3 p = t->position();
        float r = inHeading * eng::cDeg2Rad;
        cam->transform()->SetPosition(p + eng::Vec3(-inDistance * std::sin(r), inHeight, -inDistance * std::cos(r)));
        cam->transform()->LookAt(p);
    }

    eng::GameObject* Anchor(const std::string& inName, eng::Vec3 inPos, float inHeading = 0.0f)
    {
        eng::GameObject* o = eng::GameObject::Create(inName);
        o->transform()->SetPosition(inPos);
        o->transform()->SetEulerAngles(eng::Vec3(0.0f, inHeading, 0.0f));
        return o;
    }

    void Frame(int inFrames = 1, double inDt = cDt) { world.Frames(inFrames, inDt); }
    void Down(float inX, float inY, int inFinger = 0) { world.PointerDown(inX, inY, inFinger); }
    void Move(float inX, float inY, int inFinger = 0) { world.PointerMove(inX, inY, inFinger); }
    void Up(float inX, float inY, int inFinger = 0) { world.PointerUp(inX, inY, inFinger); }

    float CamHeading() const { return cam->transform()->eulerAngles().y; }
    eng::Vec3 CamPos() const { return cam->transform()->position(); }
    // Signed difference inB - inA the short way round, for comparing headings across 0/360.
    static float HeadingGap(float inA, float inB) { return eng::math::DeltaAngle(inA, inB); }
    // Horizontal distance of the camera from a point.
    float FlatDistance(eng::Vec3 inPoint) const
    {
        eng::Vec3 d = CamPos() - inPoint;
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
    int LogLinesContaining(const std::string& inPart) const { return world.CountContaining(inPart); }

    TestWorld world;
    eng::Engine* engine;
    eng::InputSystem* input;
    eng::GameObject* view = nullptr;
    CameraSmoothFollowWithRotation* cam = nullptr;
};
