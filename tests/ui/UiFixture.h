// The test world with input and the pointer dispatcher, a canvas, and helpers to lay out elements and touch them.
#pragma once

#include "TestWorld.h"

#include "platform/engine/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerDispatcher.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Writes every pointer event it receives as "name.down@x,y" (drag, up likewise) into a shared list.
class PointerLog : public eng::Component, public eng::PointerHandler {
public:
    static std::vector<std::string>& Lines();
    void OnPointerDown(const eng::PointerEventData& inData) override { Note("down", inData); }
    void OnDrag(const eng::PointerEventData& inData) override { Note("drag", inData); }
    void OnPointerUp(const eng::PointerEventData& inData) override { Note("up", inData); }

private:
    void Note(const char* inWhat, const eng::PointerEventData& inData);
};

struct Layout {
    eng::Vec2 anchorMin{0.5f, 0.5f};
    eng::Vec2 anchorMax{0.5f, 0.5f};
    eng::Vec2 pivot{0.5f, 0.5f};
    eng::Vec2 size{100.0f, 100.0f};
    eng::Vec2 position{0.0f};
};

class UiTest : public ::testing::Test {
public:
    explicit UiTest(int inWidth = 1280, int inHeight = 720);

    // A UI element under inParent (the canvas when null) with a rect transform and, when asked, a raycast image.
    eng::GameObject* Element(
        const std::string& inName, const Layout& inLayout, eng::GameObject* inParent = nullptr, bool inImage = true);
    // Down, frame, up, frame.
    void Tap(float inX, float inY);

    TestWorld world;
    std::unique_ptr<eng::PointerDispatcher> dispatcher; // listens to the world's input, so goes before it
    eng::GameObject* canvas = nullptr;
};

::testing::AssertionResult Near(const eng::Vec2& inActual, const eng::Vec2& inExpected, float inTolerance = 1e-3f);
