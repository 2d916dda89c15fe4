// The sea as drawn: a grid around a point, lifted by the water's three waves into a gentle swell around its top.
#pragma once
#include <glm/glm.hpp>

#include <cstdint>

namespace eng {

// freq, xMotion and yMotion are the water's wave values (radians per game second and the two motion
// amounts per wave). Each wave becomes a travelling swell: its height is swellScale × the length of
// (xMotion, yMotion), it runs along that direction, and it repeats every 2π / waveNumber metres.
// The mean height is exactly top; the look only, physics keeps the flat top.
struct WaterDesc {
    float top = 0.0f;
    glm::vec2 center{0.0f}; // world x, z; usually under the camera
    glm::vec2 extent{200.0f}; // world size along x and z
    int cells = 100; // grid cells per side (2 triangles each)
    float time = 0.0f; // game seconds
    float freq[3] = {0.0f, 1.3f, 0.3f};
    float xMotion[3] = {0.08f, 0.025f, 0.125f};
    float yMotion[3] = {0.015f, 0.1f, 0.03f};
    float waveNumber[3] = {0.31f, 0.47f, 0.19f};
    float swellScale = 2.0f;
    glm::vec4 deepColor{0.05f, 0.28f, 0.45f, 1.0f};
    glm::vec4 shallowColor{0.2f, 0.55f, 0.68f, 1.0f}; // crests; alpha below 1 blends the sea
    uint32_t layers = 1;
};

// Height of the waves at world (x, z): what the vertex shader computes at each grid vertex.
float WaterHeightAt(const WaterDesc& inWater, glm::vec2 inXz);

// Height of the surface as drawn: the grid's flat triangles between vertices at WaterHeightAt. Between
// vertices this differs from the waves by up to a few centimetres, enough for a thing laid on the sea to dip
// under it. The vertices sit on whole multiples of the cell size wherever the grid is centred, and each cell
// is cut along its diagonal from (x, z) to (x + 1, z + 1), as the renderer's index list does.
float WaterDrawnHeightAt(const WaterDesc& inWater, glm::vec2 inXz);

// Largest distance of the drawn surface from top.
float WaterSwellAmplitude(const WaterDesc& inWater);

// Per-wave values the shader needs: amplitude, direction, and the time phase reduced to [0, 2π)
// in double precision so a long session keeps smooth waves.
struct WaveTerms {
    float amplitude[3];
    glm::vec2 direction[3];
    float phase[3];
};
WaveTerms ComputeWaveTerms(const WaterDesc& inWater);

// Many heights of one sea at one time, with the wave terms worked out once.
class WaterSampler {
public:
    explicit WaterSampler(const WaterDesc& inWater);
    float HeightAt(glm::vec2 inXz) const; // as WaterHeightAt
    float DrawnHeightAt(glm::vec2 inXz) const; // as WaterDrawnHeightAt

private:
    WaveTerms mTerms;
    float mTop;
    float mWaveNumber[3];
    glm::vec2 mCell; // grid cell size along x and z
};

} // namespace eng
