// What a run does when a scene cannot be loaded. Without a player (headless or scripted) the run fails with the
// reason; a player is sent back to the menu (or kept where they are when the menu itself is broken) and told
// so by a line at the bottom of the screen.
#pragma once

#include <optional>
#include <string>

namespace eng {
class Engine;
}

struct SceneLoadFailure {
    std::string scene;
    std::string error; // the log line, naming the file and what is wrong with it
};

class LoadFailureNotice {
public:
    // The line the player reads.
    static std::string MessageFor(const std::string& inScene);

    // Heads for a usable screen after inFailure and keeps the message until that screen is up.
    void Handle(const SceneLoadFailure& inFailure, eng::Engine& ioEngine);
    // After each frame: puts the message on the screen once the screen it belongs to is active.
    void AfterFrame(eng::Engine& ioEngine);

private:
    std::optional<std::string> mText;
    std::string mOnScene; // where the message is shown
};
