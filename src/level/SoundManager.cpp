// One-shots at their volumes, the jingle 2.5 s after a blast, and the ambience's mute at the end of a run.
#include "level/SoundManager.h"

#include "core/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"

void SoundManager::Start()
{
    instance = this;
    // The ambience is a lasting loop: the player's music volume sets it, the effects volume the one-shots.
    if (eng::AudioSource* ambience = bgEnvironment.Get())
        ambience->group = eng::AudioGroup::Music;
}

void SoundManager::Update()
{
    GameManager* gm = GameManager::Instance();
    eng::AudioSource* ambience = bgEnvironment.Get();
    if (gm && gm->isGameOver && ambience && ambience->isPlaying())
        ambience->mute = true;
}

void SoundManager::OnMainCamera(const std::string& inClip, float inVolume)
{
    eng::GameObject* cam = eng::GameObject::FindWithTag("MainCamera");
    eng::AudioSource* source = cam ? cam->GetComponent<eng::AudioSource>() : nullptr;
    if (!source) {
        eng::Debug::LogError("SoundManager: the main camera has no audio source; \"" + inClip + "\" is not heard");
        return;
    }
    source->PlayOneShot(inClip, inVolume);
}

void SoundManager::BlowHorn() { OnMainCamera(boatHorn, 0.5f); }
void SoundManager::GameOverSound() { OnMainCamera(gameOver, 0.75f); }

void SoundManager::BlastEffect()
{
    OnMainCamera(blast, 1.0f);
    Invoke("GameOverSound", 2.5);
}

void SoundManager::CoinHitEffect()
{
    if (eng::AudioSource* source = CoinHit.Get())
        source->PlayOneShot(coinHit, 0.3f);
}

ENG_REFLECT(SoundManager, eng::Behaviour)
{
    r.Field("boatHorn", &SoundManager::boatHorn)
        .Field("gameOver", &SoundManager::gameOver)
        .Field("blast", &SoundManager::blast)
        .Field("coinHit", &SoundManager::coinHit)
        .Field("bgEnvironment", &SoundManager::bgEnvironment)
        .Field("CoinHit", &SoundManager::CoinHit);
    r.Method("BlowHorn", &SoundManager::BlowHorn)
        .Method("GameOverSound", &SoundManager::GameOverSound)
        .Method("BlastEffect", &SoundManager::BlastEffect)
        .Method("CoinHitEffect", &SoundManager::CoinHitEffect)
        .Method("GameFailSound", &SoundManager::GameFailSound);
}
