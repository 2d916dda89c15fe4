// Controller of the boat-selection screen. For now: the parts the profile uses (refresh, the not-enough-coins panel).
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class PlayerSelectionHandler : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> NEC; // not-enough-coins panel

    bool isPlayBtnEnable = false; // the shown boat is owned; recomputed on every refresh

    static PlayerSelectionHandler* Instance();
    // Refreshes what is shown for the current boat (for now: whether it is owned, and the log line).
    void ResetData();

private:
    static inline eng::Ref<PlayerSelectionHandler> _instance;
};
