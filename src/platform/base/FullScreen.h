// The window's full-screen switch as the game sees it: F11 and the settings page both go through it, so the
// player's choice is one value whichever way it was made.
#pragma once

namespace eng {

class FullScreenSwitch {
public:
    virtual ~FullScreenSwitch() = default;
    virtual bool IsFullScreen() const = 0;
    // False when the system refused; the state is then as it was.
    virtual bool SetFullScreen(bool inOn) = 0;
};

// No window to switch (a headless run): the choice is kept and nothing else happens.
class RecordedFullScreen final : public FullScreenSwitch {
public:
    bool IsFullScreen() const override { return mOn; }
    bool SetFullScreen(bool inOn) override
    {
        mOn = inOn;
        ++mSets;
        return true;
    }
    int Sets() const { return mSets; }

private:
    bool mOn = false;
    int mSets = 0;
};

} // namespace eng
