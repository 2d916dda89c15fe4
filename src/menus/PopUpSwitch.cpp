// Panel open and close by button binding.
#include "menus/PopUpSwitch.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

// Both methods switch the object this component sits on, and repeating either leaves it in the
// same state.
void PopUpSwitch::Open() { gameObject()->SetActive(true); }

void PopUpSwitch::Close() { gameObject()->SetActive(false); }

ENG_REFLECT(PopUpSwitch, eng::Behaviour) { r.Method("Open", &PopUpSwitch::Open).Method("Close", &PopUpSwitch::Close); }
