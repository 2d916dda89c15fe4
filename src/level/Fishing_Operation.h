// The fishing haul: the collect-fish button raises the net and turns the pulley, a random catch is announced
// and landed 5 s later, and the pending resets and lowering steps sink the net back and raise the anchor.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class Fishing_Operation : public eng::Behaviour {
public:
    static inline eng::Ref<Fishing_Operation> instance; // set when it starts

    eng::Ref<eng::GameObject> FilledFishNet; // first active object tagged "FILLED_FISH", found 1 s after start
    eng::Ref<eng::GameObject> CollectedFish; // first active "COLLECTED_FISH": its own MeshRenderer is switched on after a haul
    eng::Ref<eng::GameObject> Pulley; // first active "Pulley", carrying a MoverRotator
    bool ShouldStopMoving = false; // the net has risen high enough
    bool CollectBtnPressed = false; // a haul is in progress
    bool DownTranslate = false; // the net has sunk back deep enough
    int FishAmountCollection = 0; // kilograms of the latest catch
    int TotalFishCollection = 0; // kilograms landed in this level
    float TargetCompletion = 0.0f; // landed / target
    int Ran_MIN = 1; // smallest catch, included
    int Ran_MAX = 6; // bound of the catch, excluded

    void Start() override;
    void Update() override;

    // The collect-fish button runs both.
    void OnBtnColectFish();
    void generateRandomNum();

    // Delayed steps, each run by name.
    void SearchTag();
    void DelayFishing();
    void TextOFF();
    void ResetFishAll();
    void SetTextOFF();

private:
    void SwitchPulley(bool inOn);
};
