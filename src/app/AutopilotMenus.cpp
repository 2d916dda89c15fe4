// Pressing through the menu, boat selection and level selection, and the popups over them.
#include "app/AutopilotMenus.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"

#include <array>
#include <memory>

namespace autopilot {

namespace {
constexpr int cFinger = 9; // clear of the mouse, script touches, the wheel's and the level buttons' fingers
constexpr double cSettle = 1.5; // s a screen is given for its panels to slide in before the first press
constexpr double cBetween = 1.0; // s between presses
// The buttons that close a popup standing in the way: the privacy notice, the promotion and the boat
// selection's offers.
constexpr std::array<const char*, 5> cClosers = {"PrivacyOK", "ClosePromo", "CloseRate", "CloseShare", "RewardClose"};
constexpr int cMostLevels = 99;
} // namespace

MenuPilot::MenuPilot(eng::Engine& inEngine, eng::InputSystem& inInput)
    : mEngine(inEngine)
    , mInput(inInput)
{
}

eng::GameObject* MenuPilot::Find(const std::string& inName) const
{
    eng::GameObject* found = nullptr;
    mEngine.ForEachObject([&](eng::GameObject& o) {
        if (o.name == inName && o.activeInHierarchy()) {
            found = &o;
            return false;
        }
        return true;
    });
    return found;
}

bool MenuPilot::Shown(const std::string& inName) const { return Find(inName) != nullptr; }

void MenuPilot::Lift()
{
    if (!mDown)
        return;
    mInput.Push(eng::InputEvent::Pointer(eng::InputEvent::Type::PointerUp, cFinger, eng::Vec2(mX, mY)));
    mDown = false;
}

bool MenuPilot::Press(const std::string& inName, double inUnscaled)
{
    if (mDown || inUnscaled < mNextPress)
        return false;
    eng::GameObject* o = Find(inName);
    const eng::Button* button = o ? o->GetComponent<eng::Button>() : nullptr;
    const eng::RectTransform* rt = o ? o->GetComponent<eng::RectTransform>() : nullptr;
    if (!button || !button->interactable || !rt)
        return false;
    std::array<eng::Vec3, 4> corners;
    rt->GetWorldCorners(corners);
    const eng::Vec2 centre
        = (eng::RectTransformUtility::WorldToScreenPoint(corners[0]) + eng::RectTransformUtility::WorldToScreenPoint(corners[2]))
        * 0.5f;
    mX = centre.x;
    mY = centre.y;
    mInput.Push(eng::InputEvent::Pointer(eng::InputEvent::Type::PointerDown, cFinger, centre));
    mDown = true;
    mPressedAny = true;
    mNextPress = inUnscaled + cBetween;
    mEngine.GetLog().Write("autopilot: pressing " + inName);
    return true;
}

void MenuPilot::Frame(double inUnscaled)
{
    // A press lasts one frame: down, then up on the next, a tap.
    if (mDown) {
        Lift();
        return;
    }
    const std::string& scene = mEngine.GetScenes().GetActiveSceneName();
    if (scene != mScene) {
        mScene = scene;
        mSceneSince = inUnscaled;
    }
    if (inUnscaled < mSceneSince + cSettle)
        return;
    for (const char* closer : cClosers)
        if (Press(closer, inUnscaled))
            return;
    if (scene == "Menu") {
        Press("BTN_PLAY", inUnscaled);
    } else if (scene == "Upgrade") {
        // The boat shown is owned when PLAY shows rather than BUY; else the next one down, as boat 0 is
        // everyone's.
        if (!Press("BTN_PLAY", inUnscaled) && Shown("BTN_BUY"))
            Press("BTN_LEFT_ARROW", inUnscaled);
    } else if (scene == "LevelSelection") {
        // An open level shows its number; a locked one shows the padlock instead.
        for (int n = cMostLevels; n >= 1; --n) {
            const std::string name = "LevelButton" + std::to_string(n);
            eng::GameObject* b = Find(name);
            if (!b)
                continue;
            const eng::Text* number = nullptr;
            for (const std::unique_ptr<eng::GameObject>& c : b->Children())
                if (c->name == "Number")
                    number = c->GetComponent<eng::Text>();
            if (number && number->IsActiveAndEnabled()) {
                Press(name, inUnscaled);
                return;
            }
        }
    }
}

} // namespace autopilot
