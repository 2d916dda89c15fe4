// Fades the opacity of its object's picture every time the object becomes active.
#pragma once

#include "platform/engine/Behaviour.h"

#include "core/GlobalVariables.h"

class FadeEffectHandler : public eng::Behaviour {
public:
    eFADE_MODE _fademode = eFADE_MODE::FadeIn; // FadeIn starts transparent, fadeOut opaque
    float fadeAmount = 0.0f; // the opacity the fade ends at
    float fadeTime = 0.0f;
    float fadeDelay = 0.0f;

    void OnEnable() override;
    // Shows the start opacity of the mode at once.
    void SetToDefaultValue();
    void RequestToFadeFrom(float _fd_time, float _fd_delay, float _fd_Amount);
    void OnUpdateProcess(float _value);

private:
    float StartOpacity() const { return _fademode == eFADE_MODE::fadeOut ? 1.0f : 0.0f; }
};
