// Scenery of the later levels: the harbour's quays, sheds, cranes and ships, breakwaters, a lighthouse, sea
// stacks and cliff arches. Origins sit at the water line (y = 0); sizes are the ones the scene's colliders use.
#pragma once
#include "art/Model.h"

namespace art {

// A stone quay wall 20 along x and 8 deep, its top 2 above the water, the sea face at z = -4 (bollards and
// fenders along it).
Model BuildQuay();

// Paved quayside land behind a quay wall: a slab 20 along x and 24 deep, its top 2 above the water.
Model BuildApron();

// A harbour shed 18 along x and 12 deep, 7 to the eaves and 10 to the ridge; its base at y = 0.
Model BuildWarehouse();

// A dockside gantry crane on four legs 10 apart, 22 high, its jib reaching out 16 over -z; base at y = 0.
Model BuildCrane();

// A moored freighter 40 long (along z) and 9 wide, its deck 3.5 above the water, the bridge aft (-z).
Model BuildFreighter();

// A breakwater of concrete blocks, 20 along x and 6 deep, about 2.5 above the water.
Model BuildBreakwater();

// A tall lighthouse on a rocky foot about 10 across: red and white bands to the gallery at 16; the scene
// turns a lamp housing (BuildBeaconLamp) at y = 17.2.
Model BuildLighthouse();

// A pillar of rock about 8 across standing 15 out of the sea, grass on its top.
Model BuildSeaStack();

// A cliff arch 26 along x and 8 deep: two rock pillars (x from -13 to -6 and from 6 to 13) joined by a span
// from 9 to 14 high; boats pass under it between the pillars.
Model BuildCliffArch();

} // namespace art
