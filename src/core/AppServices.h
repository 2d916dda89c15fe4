// Platform services the game reaches that are not part of the engine object model (set up by the app).
#pragma once

namespace eng {
class Ads;
class FullScreenSwitch;
} // namespace eng

struct AppServices {
    static inline eng::Ads* ads = nullptr; // never null while the game runs (the "none" backend at least)
    // The window's full-screen switch, or a record of the choice in a headless run; null in bare tests.
    static inline eng::FullScreenSwitch* fullScreen = nullptr;
};
