// Keeps a top-row element of a screen in sight under an ad banner across the screen's top: it moves down by the
// banner's height while one is drawn there and back when it goes.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

class BannerInset : public eng::Behaviour {
public:
    void Start() override;
    void LateUpdate() override;

private:
    eng::Vec2 mRestPosition{0.0f}; // the anchored position the scene gave it
    bool mHasRest = false;
};
