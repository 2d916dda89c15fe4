// The level's event sounds (horn, blast, game-over jingle, coin) as one-shots, and the ambience muted once
// the run is over. Horn, blast and jingle play on the main camera's audio source.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/engine/Behaviour.h"

#include <string>

class SoundManager : public eng::Behaviour {
public:
    std::string boatHorn; // clip names
    std::string gameOver;
    std::string blast;
    std::string coinHit;
    static inline eng::Ref<SoundManager> instance; // set when it starts
    eng::Ref<eng::AudioSource> bgEnvironment; // the looping ambience
    eng::Ref<eng::AudioSource> CoinHit; // where coinHit plays

    void Start() override;
    void Update() override;

    void BlowHorn();
    void GameOverSound();
    void BlastEffect();
    void CoinHitEffect();
    void GameFailSound() { }

private:
    void OnMainCamera(const std::string& inClip, float inVolume);
};
