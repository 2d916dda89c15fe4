// Every code-made model by name, for scenes, the gallery and tests.
#include "art/ModelRegistry.h"

#include "art/BoatModels.h"
#include "art/CoastalModels.h"
#include "art/CreatureModels.h"
#include "art/LevelProps.h"
#include "art/PropModels.h"
#include "art/SceneryModels.h"

namespace art {

namespace {

struct Entry {
    const char* name;
    Model (*build)();
};

const Entry cEntries[] = {
    {"shark", &BuildShark},
    {"sharkbody", &BuildSharkBody},
    {"sharktail", &BuildSharkTail},
    {"sharkfinleft", &BuildSharkFinLeft},
    {"sharkfinright", &BuildSharkFinRight},
    {"characterbody", &BuildCharacterBody},
    {"characterbodyblue", &BuildCharacterBodyBlue},
    {"characterbodygreen", &BuildCharacterBodyGreen},
    {"characterhead", &BuildCharacterHead},
    {"characterarm", &BuildCharacterArm},
    {"characterarmblue", &BuildCharacterArmBlue},
    {"characterarmgreen", &BuildCharacterArmGreen},
    {"characterleg", &BuildCharacterLeg},
    {"fish", &BuildFish},
    {"fishpile", &BuildFishPile},
    {"buoy", &BuildBuoy},
    {"net", &BuildNet},
    {"pulley", &BuildPulley},
    {"steeringwheel", &BuildSteeringWheel},
    {"rock", &BuildRock},
    {"reef", &BuildReef},
    {"dock", &BuildDock},
    {"island", &BuildIsland},
    {"coast", &BuildCoast},
    {"fishspot", &BuildFishSpot},
    {"beacon", &BuildBeacon},
    {"beaconlamp", &BuildBeaconLamp},
    {"arrow", &BuildArrow},
    {"radio", &BuildRadio},
    {"quay", &BuildQuay},
    {"apron", &BuildApron},
    {"warehouse", &BuildWarehouse},
    {"crane", &BuildCrane},
    {"freighter", &BuildFreighter},
    {"breakwater", &BuildBreakwater},
    {"lighthouse", &BuildLighthouse},
    {"seastack", &BuildSeaStack},
    {"cliffarch", &BuildCliffArch},
};

} // namespace

bool BuildModel(const std::string& inName, Model& outModel)
{
    // "boat" followed by exactly one digit.
    if (inName.size() == 5 && inName.compare(0, 4, "boat") == 0 && inName[4] >= '0' && inName[4] <= '9')
        return BuildBoat(inName[4] - '0', outModel);
    for (const Entry& e : cEntries)
        if (inName == e.name) {
            outModel = e.build();
            return true;
        }
    return false;
}

std::vector<std::string> ModelNames()
{
    std::vector<std::string> names;
    for (int i = 0; i < cBoatCount; ++i)
        names.push_back("boat" + std::to_string(i));
    for (const Entry& e : cEntries)
        names.emplace_back(e.name);
    return names;
}

} // namespace art
