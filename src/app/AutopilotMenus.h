// The autopilot on the screens around the levels: it presses its way to a level as a player would, through
// the pointer (a press and a release on the button's rect, hit-tested like a finger), never by calling the
// game. Popups that block are closed first; the menu's PLAY; on boat selection the boat shown when it is
// owned, else the arrows until an owned one shows, then PLAY; on level selection the highest level open.
#pragma once

#include <string>

namespace eng {
class Engine;
class GameObject;
class InputSystem;
} // namespace eng

namespace autopilot {

class MenuPilot {
public:
    MenuPilot(eng::Engine& inEngine, eng::InputSystem& inInput);
    // Once a frame on a screen that is not a level; inUnscaled: the unscaled time now.
    void Frame(double inUnscaled);
    // Presses the active button of that name, when its rect is on the screen and none is held; true when
    // the press went down.
    bool Press(const std::string& inName, double inUnscaled);
    // Whether anything was pressed yet: the run came to its level through the screens.
    bool PressedAny() const { return mPressedAny; }

private:
    eng::GameObject* Find(const std::string& inName) const;
    bool Shown(const std::string& inName) const;
    void Lift();

    eng::Engine& mEngine;
    eng::InputSystem& mInput;
    std::string mScene; // the screen last seen
    double mSceneSince = 0.0; // unscaled time it was first seen
    double mNextPress = 0.0; // unscaled time before which nothing more is pressed
    bool mDown = false; // a press is held, to be lifted on the next frame
    bool mPressedAny = false;
    float mX = 0.0f, mY = 0.0f; // where
};

} // namespace autopilot
