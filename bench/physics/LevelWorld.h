// The standard level-sized world for physics benchmarks, read from level-world.csv, its scaled
// versions (tiled, denser), and the scripted motion (shark steering, boat buoyancy) that every
// benchmark variant shares.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace bench {

struct LevelObject {
    std::string kind; // boat, obstacle, trigger, shark
    glm::vec3 position{0.0f};
    glm::vec3 halfExtents{0.0f};
    float yaw = 0.0f; // radians about +y; 0 faces +z
    float speed = 0.0f;
    int tile = 0; // which copy of the standard world it belongs to; sharks steer within their tile
};

struct LevelWorld {
    std::vector<LevelObject> objects;
    int tiles = 1;
    std::string error; // empty when the file was read
};

// Reads the file; malformed lines are reported on stderr and skipped.
LevelWorld LoadLevelWorld(const std::string& inPath);

// How a benchmark grows the standard world, so cost growth is measured rather than guessed.
struct WorldScale {
    const char* name;
    int side = 1; // side x side copies of the world next to each other, each with its own boat
    int density = 1; // this many obstacles, triggers and sharks for each one, in the same area, one boat
};
// The scales every physics benchmark runs at: the standard world first.
const std::vector<WorldScale>& Scales();
LevelWorld Scaled(const LevelWorld& inWorld, const WorldScale& inScale);
// Steps per run: the same game time at every scale would take too long, the same work per variant matters.
int StepsFor(const WorldScale& inScale);

constexpr float cStep = 0.02f;
constexpr float cBoatMass = 3000.0f;
constexpr float cBoatVolume = 9000.0f;
constexpr float cBoatHeight = 3.0f;
constexpr float cBoatDrag = 0.1f;
constexpr float cBoatAngularDrag = 0.8f;
const glm::vec3 cBoatHalfExtents{1.5f, 1.5f, 3.0f};
const glm::vec3 cBoatCenterOfMass{0.0f, -0.5f, 0.0f};
const glm::vec3 cNetHalfExtents{2.0f, 1.0f, 3.0f};
const glm::vec3 cNetOffset{0.0f, -3.0f, 0.0f}; // below the boat, where the sharks swim

// Upward force on the boat for its height above the water's top (y = 0).
float BuoyancyForce(float inBoatY, float inGravity);

// A shark swims forward and turns slowly toward its waypoint, moving on when it gets close.
class SharkSteering {
public:
    SharkSteering(const LevelObject& inShark, const std::vector<glm::vec3>& inWaypoints, size_t inFirst);
    void Advance(float inDt);
    glm::vec3 Position() const { return mPosition; }
    float Yaw() const { return mYaw; }

private:
    const std::vector<glm::vec3>* mWaypoints;
    size_t mTarget;
    glm::vec3 mPosition;
    float mYaw;
    float mSpeed;
};

// Waypoints for the sharks of each tile: that tile's trigger zones, at the sharks' depth.
std::vector<std::vector<glm::vec3>> SharkWaypoints(const LevelWorld& inWorld);

// Folds values into a checksum, so runs of different builds can show they moved the same way.
// Six decimal digits, so the console's counter column shows all of it.
class Checksum {
public:
    void Add(float inValue);
    void Add(uint64_t inValue);
    double Value() const { return double(mHash % 1000000u); }

private:
    uint64_t mHash = 1469598103934665603ull;
};

} // namespace bench
