// Registration follows the tracked object's own lifetime: from its start to its destruction.
#include "boat/BinnacleTrackedObjectScript.h"

#include "boat/BinnacleScript.h"
#include "platform/engine/Reflection.h"

void BinnacleTrackedObjectScript::Start() { BinnacleScript::RegisterRadarObject(gameObject(), radarMarkerImage.Get()); }

void BinnacleTrackedObjectScript::OnDestroy() { BinnacleScript::RemoveRadarObject(gameObject()); }

ENG_REFLECT(BinnacleTrackedObjectScript, eng::Behaviour)
{
    r.Field("radarMarkerImage", &BinnacleTrackedObjectScript::radarMarkerImage);
}
