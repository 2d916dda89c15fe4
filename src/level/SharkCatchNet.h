// The catch volume of the net under the boat: a shark that swims in is caught and counts as a big fish.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class SharkCatchNet : public eng::Behaviour {
public:
    static inline eng::Ref<SharkCatchNet> instance; // set when it starts

    eng::Ref<eng::GameObject> BigFish; // shown in the net after a catch; inactive at rest
    int BigFishCount = 0; // sharks caught in this level

    void Start() override;
    void OnTriggerEnter(eng::Collider* inOther) override;

    void BiGFishOff();
};
