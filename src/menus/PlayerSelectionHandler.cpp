// Boat-selection controller (profile-facing part).
#include "menus/PlayerSelectionHandler.h"

#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"

PlayerSelectionHandler* PlayerSelectionHandler::Instance()
{
    if (!_instance)
        _instance = eng::FindObjectOfType<PlayerSelectionHandler>();
    return _instance.Get();
}

void PlayerSelectionHandler::ResetData()
{
    const int i = GlobalVariables::i_CurrentTrainSelected;
    const GameManager* profile = GameManager::Instance();
    isPlayBtnEnable = profile != nullptr && i >= 0 && size_t(i) < profile->TRAINS.size() && profile->TRAINS[size_t(i)] == "1";
    eng::Debug::Log("i_currentTrainselected: " + std::to_string(i));
}

ENG_REFLECT(PlayerSelectionHandler, eng::Behaviour)
{
    r.Field("NEC", &PlayerSelectionHandler::NEC).Field("isPlayBtnEnable", &PlayerSelectionHandler::isPlayBtnEnable);
    r.Method("ResetData", &PlayerSelectionHandler::ResetData);
}
