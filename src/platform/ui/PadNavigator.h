// Menus by keyboard or gamepad alone: a visible focus that moves between the buttons a finger could press now
// (those of the top-most panel) by screen position with the arrow keys (the d-pad and the left stick arrive as
// arrows), Enter (a gamepad's A) pressing the focused one, and keys bound to on-screen controls (the gamepad's
// other buttons) holding them. Every press goes the normal pointer path, as a finger's would.
#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/Subsystem.h"
#include "platform/input/Key.h"
#include "platform/input/PointerListener.h"
#include "platform/ui/Rect.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {

class GameObject;
class InputSystem;

class PadNavigator : public Subsystem, public PointerListener {
public:
    // Finger numbers of the presses made here, clear of real fingers (the mouse is 0, touches count up from 0).
    static constexpr int cFirstFinger = 20;
    // How far the ring stands out round the focused button, in pixels.
    static constexpr float cRingMargin = 6.0f;
    static constexpr float cRingWidth = 4.0f;

    // Listens to inInput until destroyed; add it to the engine after inInput, so it reads the frame's keys.
    explicit PadNavigator(InputSystem& ioInput);
    ~PadNavigator() override;
    PadNavigator(const PadNavigator&) = delete;
    PadNavigator& operator=(const PadNavigator&) = delete;

    // While inKey is held, the active button named inButton is held as a finger on it would be.
    void BindKey(Key inKey, const std::string& inButton);

    void BeforeUpdate() override;
    // A real finger or the mouse hides the focus: the player has gone back to pointing.
    void OnPointerEvent(const InputEvent& inEvent) override;

    // The focused button while the focus shows, else nullptr.
    GameObject* Focused() const;
    // Where the ring is drawn (the focused button's screen rect grown by cRingMargin), while it shows.
    std::optional<Rect> Ring() const;

    // Buttons a finger could press now: active, interactable, and topmost at their own centre. Scene order.
    static std::vector<GameObject*> Reachable();
    // A drag control (a pointer handler that is no button, such as a wheel) is reachable: the arrows drive then.
    static bool Driving();

private:
    struct Binding {
        Key key;
        std::string button;
        int finger = 0;
        std::optional<Vec2> at; // where its finger is down
    };

    void Move(Vec2 inDirection);
    // Focuses the first reachable button in scene order.
    void ShowFirst();
    void Confirm(bool inDown);
    void Hold(Binding& ioBinding, bool inDown);
    bool FocusReachable() const;
    void PressAt(int inFinger, bool inDown, Vec2 inAt);

    InputSystem& mInput;
    std::vector<Binding> mBindings;
    Ref<GameObject> mFocus;
    bool mShown = false;
    std::optional<Vec2> mConfirmAt; // where the confirm finger is down
};

} // namespace eng
