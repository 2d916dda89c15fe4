// One marker on the radar: the tracked object and the copy of its picture that shows it.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"

// Plain record; both references read as empty once their object is gone, so a list of them never dangles.
class RadarObject {
public:
    eng::Ref<eng::Image> icon; // the marker on the radar, a copy made at registration
    eng::Ref<eng::GameObject> owner; // the tracked object
};
