// SDK initialisation once per run.
#include "core/MyAppStart.h"

#include "BuildConfig.h"
#include "core/AppServices.h"
#include "core/GameSettings.h"
#include "core/PlayerPrefs.h"
#include "platform/ads/Ads.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"

std::string MyAppStart::appKey = BOATGAME_ADS_APP_KEY;

bool MyAppStart::IsSoundOn() { return !PlayerPrefs::HasKey(sSoundOnKey) || PlayerPrefs::GetInt(sSoundOnKey) != 0; }

void MyAppStart::ApplySoundSetting()
{
    if (eng::AudioSystem* audio = eng::AudioSystem::TryGet())
        audio->SetMasterVolume(IsSoundOn() ? 1.0f : 0.0f);
}

void MyAppStart::ToggleSound()
{
    PlayerPrefs::SetInt(sSoundOnKey, IsSoundOn() ? 0 : 1);
    ApplySoundSetting();
}

void MyAppStart::Start()
{
    ApplySoundSetting();
    GameSettings::ApplyAudio();
    if (isInit)
        return;
    eng::Ads* ads = AppServices::ads;
    eng::Debug::Log("MyAppStart: starting the advertising SDK");
    eng::Debug::Log("MyAppStart: SetClientSideCallbacks(true)");
    if (ads)
        ads->SetClientSideCallbacks(true);
    eng::Debug::Log("MyAppStart: advertiser id " + (ads ? ads->GetAdvertiserId() : std::string()));
    eng::Debug::Log("MyAppStart: ValidateIntegration()");
    if (ads)
        ads->ValidateIntegration();
    eng::Debug::Log("MyAppStart: SDK version " + (ads ? ads->GetPluginVersion() : std::string("none")));
    eng::Debug::Log("MyAppStart: Init(appKey)");
    if (ads)
        ads->Init(appKey);
    isInit = true;
}

void MyAppStart::OnApplicationPause(bool inPaused)
{
    eng::Debug::Log(std::string("MyAppStart: application ") + (inPaused ? "paused" : "resumed"));
    if (AppServices::ads)
        AppServices::ads->OnApplicationPause(inPaused);
}

ENG_REFLECT(MyAppStart, eng::Behaviour) { }
