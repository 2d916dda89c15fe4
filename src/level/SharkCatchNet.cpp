// Catching sharks, and hiding the big fish and its message 15 seconds later.
#include "level/SharkCatchNet.h"

#include "level/InGameUI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/physics/Collider.h"

#include <string>

void SharkCatchNet::Start() { instance = this; }

void SharkCatchNet::OnTriggerEnter(eng::Collider* inOther)
{
    eng::GameObject* shark = inOther ? inOther->gameObject() : nullptr;
    // A shark with two colliders enters twice in one step; it is caught once.
    if (!shark || shark->tag != "shark" || shark->IsDestroyPending())
        return;
    eng::Destroy(shark);
    if (eng::GameObject* big = BigFish.Get())
        big->SetActive(true);
    if (InGameUI* ui = InGameUI::instance.Get())
        if (eng::Text* line = ui->FishCollectText.Get()) {
            line->gameObject()->SetActive(true);
            line->text = "BIG FISH HAS BEEN CAUGHT";
        }
    Invoke("BiGFishOff", 15.0);
    ++BigFishCount;
    eng::Debug::Log("BFC:" + std::to_string(BigFishCount));
}

void SharkCatchNet::BiGFishOff()
{
    if (eng::GameObject* big = BigFish.Get())
        big->SetActive(false);
    if (InGameUI* ui = InGameUI::instance.Get())
        if (eng::Text* line = ui->FishCollectText.Get())
            line->gameObject()->SetActive(false);
}

ENG_REFLECT(SharkCatchNet, eng::Behaviour)
{
    r.Field("BigFish", &SharkCatchNet::BigFish).Field("BigFishCount", &SharkCatchNet::BigFishCount);
    r.Method("BiGFishOff", &SharkCatchNet::BiGFishOff);
}
