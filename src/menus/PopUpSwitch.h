// Opens and closes the panel it sits on, for buttons of the scene data (the exit question, the privacy notice).
#pragma once

#include "platform/engine/Behaviour.h"

class PopUpSwitch : public eng::Behaviour {
public:
    void Open();
    void Close();
};
