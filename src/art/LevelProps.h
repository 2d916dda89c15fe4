// Props a level places on the water: the fishing-spot marker, the beacon and its turning lamp, the pointer
// arrow and the dock's radio.
#pragma once
#include "art/Model.h"

namespace art {

// A ring of floats on a rope, 7 across, round a tall yellow flag: a spot to fish, seen from far off. Origin at
// the water line, centred.
Model BuildFishSpot();

// A striped light tower on a rocky foot, 9 high; the lamp housing on top is BuildBeaconLamp, turned by the
// scene. Origin at the water line.
Model BuildBeacon();

// The lamp housing with two beam panels, centred on its axis (y up), about 1.2 across.
Model BuildBeaconLamp();

// A flat arrow about 1.2 long pointing along +z, centred, for the pointer above the boat.
Model BuildArrow();

// A portable radio with a handle and an aerial, about 0.6 wide, resting on y = 0, facing +z.
Model BuildRadio();

} // namespace art
