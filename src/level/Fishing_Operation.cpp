// The haul, the catch and the pending resets and lowering steps that every haul frame schedules.
#include "level/Fishing_Operation.h"

#include "boat/BoatController.h"
#include "level/InGameUI.h"
#include "level/LevelManager.h"
#include "level/MoverRotator.h"
#include "level/SharkCatchNet.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/render/MeshRenderer.h"

#include <string>

namespace {

// Without a boat there is nothing to anchor and the call does nothing.
void SetAnchor(bool inDown)
{
    if (BoatController* boat = BoatController::instance.Get())
        boat->isAnchorDown = inDown;
}

// Switches the whole object that carries SharkCatchNet: off when a haul begins, on again once the
// net is back down.
void SwitchCatchVolume(bool inOn)
{
    if (SharkCatchNet* net = SharkCatchNet::instance.Get())
        net->gameObject()->SetActive(inOn);
}

void HideCollectButton()
{
    if (InGameUI* ui = InGameUI::instance.Get())
        if (eng::GameObject* button = ui->CollectFish_Btn.Get())
            button->SetActive(false);
}

// Along the object's own up axis, unscaled.
void MoveUp(eng::GameObject* ioNet, float inDistance)
{
    eng::Transform* t = ioNet->transform();
    t->SetPosition(t->position() + t->up() * inDistance);
}

} // namespace

// The tag search waits one second, so objects that become active shortly after the start are found
// too. Until then the three references are empty unless the scene sets them, and the haul steps
// skip what is missing.
void Fishing_Operation::Start()
{
    instance = this;
    Invoke("SearchTag", 1.0);
}

void Fishing_Operation::SearchTag()
{
    FilledFishNet = eng::GameObject::FindWithTag("FILLED_FISH");
    CollectedFish = eng::GameObject::FindWithTag("COLLECTED_FISH");
    Pulley = eng::GameObject::FindWithTag("Pulley");
    if (!FilledFishNet || !CollectedFish || !Pulley)
        eng::Debug::LogError("Fishing_Operation: the scene lacks an active object tagged FILLED_FISH, COLLECTED_FISH or Pulley; "
                             "the net cannot be hauled");
}

// The button press only starts the haul; from then on this repeats the same handler every frame
// until ResetFishAll clears CollectBtnPressed.
void Fishing_Operation::Update()
{
    if (CollectBtnPressed)
        OnBtnColectFish();
}

void Fishing_Operation::SwitchPulley(bool inOn)
{
    if (eng::GameObject* pulley = Pulley.Get())
        if (MoverRotator* turn = pulley->GetComponent<MoverRotator>())
            turn->set_enabled(inOn);
}

// One frame of the haul, run by the button and then by Update. All its switches can be repeated
// without harm, but every run also moves the net and queues one more reset.
void Fishing_Operation::OnBtnColectFish()
{
    CollectBtnPressed = true;
    SetAnchor(true);
    SwitchCatchVolume(false);
    SwitchPulley(true);
    HideCollectButton();
    if (eng::GameObject* net = FilledFishNet.Get()) {
        // Rises at 1.5 units per second whatever the frame rate: at 0.02 s a frame, 0.03 units.
        // The height is tested after the move, so the net may end slightly above 2.0.
        if (!ShouldStopMoving)
            MoveUp(net, 1.5f * eng::Time::deltaTime());
        if (net->transform()->position().y >= 2.0f)
            ShouldStopMoving = true;
    }
    // Queued on every haul frame, not once per haul. The first reset ends the haul about 6 s after
    // the press; the later ones keep arriving and each brings one lowering step through
    // SetTextOFF.
    Invoke("ResetFishAll", 6.0);
}

// Draws from Ran_MIN up to but not including Ran_MAX, so the defaults 1 and 6 give 1 to 5 kg. The
// amount waits in the field until DelayFishing reads it 5 s later.
void Fishing_Operation::generateRandomNum()
{
    FishAmountCollection = eng::Random::Range(Ran_MIN, Ran_MAX);
    Invoke("DelayFishing", 5.0);
}

// The catch counts from here on: InGameUI pays its rewards from TotalFishCollection, so a run that
// ends before this step is paid without it.
void Fishing_Operation::DelayFishing()
{
    InGameUI* ui = InGameUI::instance.Get();
    if (eng::Text* line = ui ? ui->FishCollectText.Get() : nullptr) {
        line->gameObject()->SetActive(true);
        line->text = std::to_string(FishAmountCollection) + "KG FISH COLLECTED";
    }
    TotalFishCollection += FishAmountCollection;

    LevelManager* level = LevelManager::instance.Get();
    const int target = level ? level->TargetFishCollection : 0;
    // The new catch is already in the total here. With 3 kg landed of a target of 10 the line
    // reads " 3/10kgs" and the bar fills to 0.3.
    if (eng::Text* progress = ui ? ui->star_text.Get() : nullptr)
        progress->text = " " + std::to_string(TotalFishCollection) + "/" + std::to_string(target) + "kgs";
    // A level without a target counts as complete rather than dividing by zero.
    TargetCompletion = target > 0 ? float(TotalFishCollection) / float(target) : 1.0f;
    if (eng::Image* bar = level ? level->GreenBar.Get() : nullptr)
        bar->SetFillAmount(TargetCompletion);

    Invoke("TextOFF", 4.0);
}

void Fishing_Operation::TextOFF()
{
    InGameUI* ui = InGameUI::instance.Get();
    if (eng::Text* line = ui ? ui->FishCollectText.Get() : nullptr)
        line->gameObject()->SetActive(false);
}

// Clearing CollectBtnPressed stops Update from repeating the haul, and clearing DownTranslate lets
// SetTextOFF lower the net. ShouldStopMoving is cleared so that the next haul can raise it again.
void Fishing_Operation::ResetFishAll()
{
    ShouldStopMoving = false;
    CollectBtnPressed = false;
    SwitchPulley(false);
    HideCollectButton();
    DownTranslate = false;
    Invoke("SetTextOFF", 1.0);
}

// One lowering step for each queued reset, one second after it. The net moves by a single frame's
// distance per call, so it needs the whole series of calls to get down.
void Fishing_Operation::SetTextOFF()
{
    if (eng::GameObject* fish = CollectedFish.Get())
        if (eng::MeshRenderer* shown = fish->GetComponent<eng::MeshRenderer>())
            shown->SetEnabled(true);
    eng::GameObject* net = FilledFishNet.Get();
    // Hidden while it sinks; its transform is still moved, and it is shown again only at the
    // bottom.
    if (net)
        net->SetActive(false);
    // Comes before the test for a missing net, so the boat is released even when there is no net
    // to lower.
    SetAnchor(false);
    if (!net)
        return;
    if (!DownTranslate)
        MoveUp(net, -1.5f * eng::Time::deltaTime());
    // Deep enough: DownTranslate stops further steps until a reset clears it, and the net and the
    // catch volume are ready for the next haul.
    if (net->transform()->position().y <= -3.28f) {
        DownTranslate = true;
        net->SetActive(true);
        eng::Debug::Log("STOP TRANSLATE");
        SwitchCatchVolume(true);
    }
}

ENG_REFLECT(Fishing_Operation, eng::Behaviour)
{
    r.Field("FilledFishNet", &Fishing_Operation::FilledFishNet)
        .Field("CollectedFish", &Fishing_Operation::CollectedFish)
        .Field("Pulley", &Fishing_Operation::Pulley)
        .Field("ShouldStopMoving", &Fishing_Operation::ShouldStopMoving)
        .Field("CollectBtnPressed", &Fishing_Operation::CollectBtnPressed)
        .Field("DownTranslate", &Fishing_Operation::DownTranslate)
        .Field("FishAmountCollection", &Fishing_Operation::FishAmountCollection)
        .Field("TotalFishCollection", &Fishing_Operation::TotalFishCollection)
        .Field("TargetCompletion", &Fishing_Operation::TargetCompletion)
        .Field("Ran_MIN", &Fishing_Operation::Ran_MIN)
        .Field("Ran_MAX", &Fishing_Operation::Ran_MAX);
    // The delayed steps are started by these names, so a renamed method needs its string in Invoke
    // changed as well.
    r.Method("OnBtnColectFish", &Fishing_Operation::OnBtnColectFish)
        .Method("generateRandomNum", &Fishing_Operation::generateRandomNum)
        .Method("SearchTag", &Fishing_Operation::SearchTag)
        .Method("DelayFishing", &Fishing_Operation::DelayFishing)
        .Method("TextOFF", &Fishing_Operation::TextOFF)
        .Method("ResetFishAll", &Fishing_Operation::ResetFishAll)
        .Method("SetTextOFF", &Fishing_Operation::SetTextOFF);
}
