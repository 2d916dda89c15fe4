// Level start and the countdown.
#include "level/LevelManager.h"

#include "boat/CameraSmoothFollowWithRotation.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "level/InGameUI.h"
#include "level/SoundManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {
// Rounds down to whole seconds, so the countdown changes once a second and not with every frame.
int WholeSecondsOfGameTime() { return int(std::floor(double(eng::Time::time()))); }
} // namespace

// Sets the countdown up before the first Update and clears the shared end flag, which may still be
// set from an earlier run.
void LevelManager::Start()
{
    instance = this;
    temp_time = LevelTime;
    start_time = WholeSecondsOfGameTime();
    ActivateChosenBoat();
    SwitchOnFollowCamera();
    if (GameManager* gm = GameManager::Instance())
        gm->isGameOver = false;
}

void LevelManager::ActivateChosenBoat()
{
    const int chosen = GlobalVariables::i_CurrentTrainSelected;
    // The sign is tested before the cast, since -1 as size_t would be a huge index. An empty entry
    // is treated like an index out of range.
    if (chosen >= 0 && size_t(chosen) < Ships.size() && Ships[size_t(chosen)]) {
        Ships[size_t(chosen)]->SetActive(true);
        return;
    }
    eng::Debug::LogError("LevelManager on \"" + gameObject()->Path() + "\": no boat in Ships for boat " + std::to_string(chosen)
        + " (" + std::to_string(Ships.size()) + " entries); the scene's boats stay as they are");
}

// Looks on the tagged main camera first, then falls back to the component's shared instance.
void LevelManager::SwitchOnFollowCamera()
{
    CameraSmoothFollowWithRotation* follow = nullptr;
    if (eng::GameObject* cam = eng::GameObject::FindWithTag("MainCamera"))
        follow = cam->GetComponent<CameraSmoothFollowWithRotation>();
    if (!follow)
        follow = CameraSmoothFollowWithRotation::Instance();
    if (follow)
        follow->set_enabled(true);
    else
        eng::Debug::LogError("LevelManager: the main camera has no CameraSmoothFollowWithRotation to switch on");
}

// Counts down while temp_time is positive and ends the run in the first frame that finds it at 0
// or less. The frame that reaches zero still draws the time; the time-out follows in the next
// Update.
void LevelManager::Update()
{
    GameManager* gm = GameManager::Instance();
    // Once ended, this scene's run stays ended: a result button clears the shared flag for the next level while
    // this scene still runs to the end of the frame, and the countdown must not end the run a second time.
    if (gm && gm->isGameOver)
        mRunEnded = true;
    const bool over = mRunEnded;
    if (temp_time > 0) {
        // After the end, min and sec keep their last values, so the display stands still.
        if (!over) {
            // In 64 bits: a scene's LevelTime near the top of the range must not wrap round to a time-out.
            const long long left = (long long)LevelTime + start_time - WholeSecondsOfGameTime();
            temp_time = int(std::clamp<long long>(left, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
            min = temp_time / 60;
            sec = temp_time % 60;
        }
        ShowTime();
        return;
    }
    // Without a GameManager the countdown runs and is shown, but its end does not fail the level.
    if (over || !gm)
        return;
    // Both records are set before the failure is announced, so the next Update finds the run ended
    // and does not repeat it.
    mRunEnded = true;
    gm->isGameOver = true;
    eng::Debug::Log("Timer OFF");
    // The sound is played here because OnLevelFail, unlike OnLevelComplete, plays none.
    if (SoundManager* sound = SoundManager::instance.Get())
        sound->GameOverSound();
    if (InGameUI* ui = InGameUI::instance.Get())
        ui->OnLevelFail();
}

void LevelManager::ShowTime()
{
    InGameUI* ui = InGameUI::instance.Get();
    eng::Text* line = ui ? ui->Time_text.Get() : nullptr;
    if (!line)
        return;
    // Roomy enough for two int values of full length, and snprintf never writes past it.
    char buf[48];
    std::snprintf(buf, sizeof buf, "Time %02d:%02d", min, sec);
    line->text = buf;
}

ENG_REFLECT(LevelManager, eng::Behaviour)
{
    r.Field("Ships", &LevelManager::Ships)
        .Field("GreenBar", &LevelManager::GreenBar)
        .Field("TargetFishCollection", &LevelManager::TargetFishCollection)
        .Field("LevelTime", &LevelManager::LevelTime)
        .Field("start_time", &LevelManager::start_time)
        .Field("min", &LevelManager::min)
        .Field("sec", &LevelManager::sec)
        .Field("temp_time", &LevelManager::temp_time);
}
