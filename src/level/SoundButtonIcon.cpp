// Follows the sound setting every frame it is shown, whoever changed it.
#include "level/SoundButtonIcon.h"

#include "core/MyAppStart.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/ui/Image.h"

void SoundButtonIcon::OnEnable() { Show(); }

void SoundButtonIcon::Update() { Show(); }

void SoundButtonIcon::Toggle()
{
    MyAppStart::ToggleSound();
    Show();
}

void SoundButtonIcon::Show()
{
    eng::Image* image = gameObject()->GetComponent<eng::Image>();
    if (!image)
        return;
    // The mix is what the player hears; without one (no sound service) the stored choice stands for it.
    const eng::AudioSystem* audio = eng::AudioSystem::TryGet();
    const bool on = audio ? audio->MasterVolume() > 0.0f : MyAppStart::IsSoundOn();
    image->sprite = on ? onSprite : offSprite;
}

ENG_REFLECT(SoundButtonIcon, eng::Behaviour)
{
    r.Field("onSprite", &SoundButtonIcon::onSprite).Field("offSprite", &SoundButtonIcon::offSprite);
    r.Method("Toggle", &SoundButtonIcon::Toggle);
}
