// Crash on an obstacle (once per run), fishing spots on overlap.
#include "level/CollisionHandler.h"

#include "boat/BoatController.h"
#include "boat/CameraSmoothFollowWithRotation.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "level/InGameUI.h"
#include "level/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/physics/Collision.h"

// Reports a missing template with the name of its field and places nothing, so an unset effect
// does not stop the rest of the crash or fishing handling.
void CollisionHandler::PlaceEffect(const eng::Ref<eng::GameObject>& inTemplate, const eng::Vec3& inWorldPos, const char* inField)
{
    eng::GameObject* original = inTemplate.Get();
    if (!original) {
        eng::Debug::LogError(std::string("CollisionHandler on \"") + gameObject()->Path() + "\": no " + inField + " to show");
        return;
    }
    eng::GameObject* copy = eng::Instantiate(*original);
    copy->transform()->SetPosition(inWorldPos);
    copy->transform()->SetParent(transform(), true);
    // The copy is switched on because its template may be an inactive scene object, and would
    // otherwise stay unseen.
    copy->SetActive(true);
}

// Ends the run at most once. Anything but an obstacle is ignored, as is a contact without an
// object, without a GameManager or after the run has ended.
void CollisionHandler::OnCollisionEnter(const eng::Collision& inCollision)
{
    GameManager* gm = GameManager::Instance();
    InGameUI* ui = InGameUI::instance.Get();
    // The scene's own record too: a result button clears the shared flag while this scene runs on to the frame's end.
    if (!inCollision.gameObject || inCollision.gameObject->tag != _sObstacleTag || !gm || gm->isGameOver
        || (ui && ui->RunEnded()))
        return;
    eng::Debug::Log("Hit Something...");
    // With several contact points the first one decides where the effect and the crash view go;
    // without any, the boat's own position stands in.
    const eng::Vec3 p = inCollision.contacts.empty() ? transform()->position() : inCollision.contacts.front().point;

    PlaceEffect(_Particle, p, "_Particle");
    eng::GameObject* view = eng::GameObject::Create("LevelFailedCameraView");
    view->transform()->SetPosition(p);
    view->transform()->SetRotation(eng::math::Identity());
    view->transform()->SetParent(transform(), true);

    GlobalVariables::mCameraMode = e_CAMERA_MODE::CrashView;
    if (CameraSmoothFollowWithRotation* cam = CameraSmoothFollowWithRotation::Instance())
        cam->SetTargetForCameraToFollow();
    lFailCall();
    // Setting the shared flag before OnLevelFail does not block the failure, because InGameUI
    // tests its own result panels and not this flag.
    gm->isGameOver = true;
    if (ui)
        ui->OnLevelFail();
    if (SoundManager* sound = SoundManager::instance.Get())
        sound->BlastEffect();
}

// May run in many steps while the boat stays over a spot. Destroying the spot at the first one,
// together with the pending test, makes each spot count once.
void CollisionHandler::OnTriggerStay(eng::Collider* inOther)
{
    eng::GameObject* spot = inOther ? inOther->gameObject() : nullptr;
    // A spot destroyed earlier in this frame may still be reported by a later step of the frame.
    if (!spot || spot->tag != "Fuel" || spot->IsDestroyPending())
        return;
    // The effect takes its position from the spot, so it is placed before the spot is given up.
    PlaceEffect(_crackers, spot->transform()->localPosition, "_crackers");
    eng::Destroy(spot);
    if (BoatController* boat = BoatController::instance.Get())
        boat->isAnchorDown = true;
    if (InGameUI* ui = InGameUI::instance.Get())
        if (eng::GameObject* button = ui->CollectFish_Btn.Get())
            button->SetActive(true);
}

// Only records the failed state; the end flag, the panel and the coins are handled by
// OnCollisionEnter and InGameUI.
void CollisionHandler::lFailCall() { GlobalVariables::mGameState = eGAME_STATE::LevelFailed; }

void CollisionHandler::DisableCollider()
{
    if (eng::Collider* c = _cCollider.Get())
        c->SetEnabled(false);
}

ENG_REFLECT(CollisionHandler, eng::Behaviour)
{
    r.Field("_cCollider", &CollisionHandler::_cCollider)
        .Field("_sObstacleTag", &CollisionHandler::_sObstacleTag)
        .Field("_Particle", &CollisionHandler::_Particle)
        .Field("_crackers", &CollisionHandler::_crackers);
    r.Method("lFailCall", &CollisionHandler::lFailCall).Method("DisableCollider", &CollisionHandler::DisableCollider);
}
