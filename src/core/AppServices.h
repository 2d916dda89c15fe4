// Platform services the game reaches that are not part of the engine object model (set up by the app).
#pragma once

namespace eng {
class Ads;
} // namespace eng

struct AppServices {
    static inline eng::Ads* ads = nullptr; // never null while the game runs (the "none" backend at least)
};
