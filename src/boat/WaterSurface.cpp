// Water volume set-up.
#include "boat/WaterSurface.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/render/SeaRenderer.h"

// The volume must be a trigger before the first step, so boats pass into it instead of bouncing off.
void WaterSurface::Awake()
{
    for (eng::Collider* c : gameObject()->GetComponents<eng::Collider>())
        c->isTrigger = true;
    // The drawn sea moves with the waves the boat feels, around the same top.
    if (eng::SeaRenderer* sea = gameObject()->GetComponent<eng::SeaRenderer>()) {
        sea->freq1 = waveFreq1, sea->freq2 = waveFreq2, sea->freq3 = waveFreq3;
        sea->xMotion1 = waveXMotion1, sea->xMotion2 = waveXMotion2, sea->xMotion3 = waveXMotion3;
        sea->yMotion1 = waveYMotion1, sea->yMotion2 = waveYMotion2, sea->yMotion3 = waveYMotion3;
        if (eng::Collider* c = gameObject()->GetComponent<eng::Collider>())
            sea->top = c->bounds().max().y;
    }
}

ENG_REFLECT(WaterSurface, eng::Behaviour)
{
    r.Field("waveFreq1", &WaterSurface::waveFreq1)
        .Field("waveXMotion1", &WaterSurface::waveXMotion1)
        .Field("waveYMotion1", &WaterSurface::waveYMotion1);
    r.Field("waveFreq2", &WaterSurface::waveFreq2)
        .Field("waveXMotion2", &WaterSurface::waveXMotion2)
        .Field("waveYMotion2", &WaterSurface::waveYMotion2);
    r.Field("waveFreq3", &WaterSurface::waveFreq3)
        .Field("waveXMotion3", &WaterSurface::waveXMotion3)
        .Field("waveYMotion3", &WaterSurface::waveYMotion3);
    r.Field("waterDragFactor", &WaterSurface::waterDragFactor);
}
