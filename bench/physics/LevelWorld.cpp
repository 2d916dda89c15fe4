// Reads the benchmark level world and steers its scripted movers.
#include "LevelWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace bench {
namespace {

// Loads the level from comma-separated text, multiplies it into tiled or denser worlds, and
// supplies the deterministic motion and checksums used to compare runs. LoadLevelWorld's result
// goes through Scaled, which numbers the tiles; SharkWaypoints then groups trigger positions by
// that number, and each SharkSteering walks one such group. Load errors travel in the world's
// error string, which Scaled passes on. Random placement starts from a fixed seed, so equal input
// gives an equal world.
constexpr float cTurnRate = 0.6f; // radians per second
constexpr float cArriveDistance = 3.0f; // close enough to move on to the next waypoint
// Steps through the list out of order: with 10 waypoints a shark visits 0, 7, 4, 1, 8 and so on.
// All are reached only when the count is not a multiple of 7.
constexpr size_t cWaypointStride = 7;
constexpr float cSharkDepth = -3.0f;
constexpr float cPi = 3.14159265f;

// Needs a kind and eight finite numbers. outObject is written only once all have parsed, and its
// tile is left alone. The kind itself is not checked.
bool ParseLine(const std::string& inLine, LevelObject& outObject)
{
    std::stringstream in(inLine);
    std::string field;
    std::vector<std::string> fields;
    while (std::getline(in, field, ','))
        fields.push_back(field);
    if (fields.size() != 9)
        return false;
    float values[8];
    for (size_t i = 0; i < 8; ++i) {
        char* end = nullptr;
        values[i] = std::strtof(fields[i + 1].c_str(), &end);
        // An unmoved end pointer means no number was read; the finite test also rejects overflow,
        // "inf" and "nan".
        if (end == fields[i + 1].c_str() || !std::isfinite(values[i]))
            return false;
    }
    outObject.kind = fields[0];
    outObject.position = glm::vec3(values[0], values[1], values[2]);
    outObject.halfExtents = glm::vec3(values[3], values[4], values[5]);
    outObject.yaw = values[6];
    outObject.speed = values[7];
    return true;
}

} // namespace

LevelWorld LoadLevelWorld(const std::string& inPath)
{
    LevelWorld world;
    std::ifstream file(inPath);
    if (!file) {
        world.error = "level world not found at " + inPath;
        return world;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(file, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        LevelObject object;
        if (ParseLine(line, object))
            world.objects.push_back(object);
        else
            std::cerr << inPath << ":" << lineNumber << ": not kind,x,y,z,hx,hy,hz,yaw,speed; line skipped\n";
    }
    // Reaching the end of the file does not set bad(), so this catches only real read errors.
    // Objects read before one stay in the list.
    if (file.bad())
        world.error = inPath + ": read failed";
    else if (world.objects.empty())
        world.error = inPath + ": no objects";
    return world;
}

const std::vector<WorldScale>& Scales()
{
    static const std::vector<WorldScale> scales = {
        {"standard", 1, 1},
        {"tiled2x2", 2, 1},
        {"tiled4x4", 4, 1},
        {"dense4", 1, 4},
    };
    return scales;
}

int StepsFor(const WorldScale& inScale)
{
    constexpr int cStandardSteps = 20000; // 400 s of game time
    // tiled4x4 gets 20000 / 16 = 1250 steps and dense4 gets 5000; the floor of 1000 applies once
    // the world is over 20 times the standard one.
    return std::max(1000, cStandardSteps / (inScale.side * inScale.side * inScale.density));
}

LevelWorld Scaled(const LevelWorld& inWorld, const WorldScale& inScale)
{
    LevelWorld out;
    out.error = inWorld.error;
    // Starts inverted so that the first object sets both bounds. With no objects they would stay
    // infinite, hence the early return below.
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const LevelObject& object : inWorld.objects) {
        lo = glm::min(lo, object.position - object.halfExtents);
        hi = glm::max(hi, object.position + object.halfExtents);
    }
    if (inWorld.objects.empty())
        return out;
    // Tiles sit a boat's length apart, so their edges barely meet, as a bigger level's would.
    const glm::vec3 span = hi - lo + glm::vec3(10.0f);
    out.tiles = inScale.side * inScale.side;
    uint32_t seed = 12345u;
    auto unit = [&seed]() {
        // Unsigned arithmetic wraps, which the generator relies on. The top 24 bits fit a float
        // exactly, so the result is at least 0 and below 1.
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (int tz = 0; tz < inScale.side; ++tz)
        for (int tx = 0; tx < inScale.side; ++tx)
            for (const LevelObject& object : inWorld.objects) {
                LevelObject copy = object;
                // Row by row: with side 4, tz 2 and tx 1 give tile 9.
                copy.tile = tz * inScale.side + tx;
                copy.position += glm::vec3(span.x * float(tx), 0.0f, span.z * float(tz));
                out.objects.push_back(copy);
                if (object.kind == "boat")
                    continue;
                // The extra objects of a denser world: anywhere over the same ground, turned anyhow.
                for (int extra = 1; extra < inScale.density; ++extra) {
                    // Keeps the original's height, size, speed and tile. Density 4 adds three of
                    // these to each original. The order of the unit() calls is part of the layout:
                    // swapping them moves every later object.
                    LevelObject more = copy;
                    more.position.x = lo.x + (hi.x - lo.x) * unit() + span.x * float(tx);
                    more.position.z = lo.z + (hi.z - lo.z) * unit() + span.z * float(tz);
                    more.yaw = (unit() * 2.0f - 1.0f) * cPi;
                    out.objects.push_back(more);
                }
            }
    return out;
}

float BuoyancyForce(float inBoatY, float inGravity)
{
    // The submerged share of the hull: 0 at y = 1.5, 0.5 at y = 0, 1 at y = -1.5. The boat's
    // weight is balanced at a third, 9000 / 3 = 3000, so it floats at y = 0.5.
    const float k = std::clamp((cBoatHeight * 0.5f - inBoatY) / cBoatHeight, 0.0f, 1.0f);
    return cBoatVolume * k * std::fabs(inGravity);
}

std::vector<std::vector<glm::vec3>> SharkWaypoints(const LevelWorld& inWorld)
{
    std::vector<std::vector<glm::vec3>> points(size_t(std::max(1, inWorld.tiles)));
    for (const LevelObject& object : inWorld.objects)
        if (object.kind == "trigger" && object.tile >= 0 && size_t(object.tile) < points.size())
            points[size_t(object.tile)].emplace_back(object.position.x, cSharkDepth, object.position.z);
    // No list may stay empty, since SharkSteering takes a remainder by its size.
    for (auto& tile : points)
        if (tile.empty())
            tile.emplace_back(0.0f, cSharkDepth, 0.0f);
    return points;
}

void Checksum::Add(uint64_t inValue)
{
    // FNV-1a over the value's bytes.
    for (int i = 0; i < 8; ++i) {
        // Shifting takes the low byte first on any machine, so byte order does not affect the
        // result.
        mHash ^= (inValue >> (8 * i)) & 0xffu;
        mHash *= 1099511628211ull;
    }
}

void Checksum::Add(float inValue)
{
    uint32_t bits;
    std::memcpy(&bits, &inValue, sizeof(bits));
    // The cast picks the integer overload; a bare uint32_t would be ambiguous between the two.
    // Hashing the bits makes even the smallest difference show.
    Add(uint64_t(bits));
}

// Keeps a pointer to inWaypoints, which must be non-empty and outlive this object. inFirst may
// exceed the size; it wraps.
SharkSteering::SharkSteering(const LevelObject& inShark, const std::vector<glm::vec3>& inWaypoints, size_t inFirst)
    : mWaypoints(&inWaypoints)
    , mTarget(inFirst % inWaypoints.size())
    , mPosition(inShark.position)
    , mYaw(inShark.yaw)
    , mSpeed(inShark.speed)
{
}

void SharkSteering::Advance(float inDt)
{
    const glm::vec3 target = (*mWaypoints)[mTarget];
    // x comes before z because yaw 0 faces +z; a target straight along +x gives pi / 2.
    const float wanted = std::atan2(target.x - mPosition.x, target.z - mPosition.z);
    // Takes the shorter way round: from yaw 3 to -3 the difference -6 becomes about 0.28.
    float turn = std::remainder(wanted - mYaw, 2.0f * cPi);
    // At a step of 0.02 s this allows at most 0.012 radians.
    turn = std::clamp(turn, -cTurnRate * inDt, cTurnRate * inDt);
    mYaw = std::remainder(mYaw + turn, 2.0f * cPi);
    mPosition += glm::vec3(std::sin(mYaw), 0.0f, std::cos(mYaw)) * (mSpeed * inDt);
    // Measured after the move and without height, as squares to spare a root.
    const float dx = target.x - mPosition.x;
    const float dz = target.z - mPosition.z;
    if (dx * dx + dz * dz < cArriveDistance * cArriveDistance)
        mTarget = (mTarget + cWaypointStride) % mWaypoints->size();
}

} // namespace bench
