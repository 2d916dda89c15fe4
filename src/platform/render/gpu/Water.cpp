// The sea as drawn: a grid around a point, lifted by the water's three waves into a gentle swell around its top.
#include "platform/render/gpu/Water.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Reduces each wave to an amplitude, a unit direction and a phase, then sums three sines on top of
// the mean height. WaterSampler works these terms out once and reuses them for each query, while
// the free height functions build a sampler per call. The drawn height blends wave heights taken
// at grid corners.
WaveTerms ComputeWaveTerms(const WaterDesc& inWater)
{
    constexpr double cTwoPi = 6.283185307179586;
    WaveTerms terms{};
    for (int i = 0; i < 3; ++i) {
        glm::vec2 motion(inWater.xMotion[i], inWater.yMotion[i]);
        float len = glm::length(motion);
        terms.amplitude[i] = inWater.swellScale * len;
        terms.direction[i] = len > 0.0f ? motion / len : glm::vec2(1.0f, 0.0f);
        // fmod keeps the sign of its input, so a negative time can give -1, which becomes about
        // 5.283 below.
        double phase = std::fmod(double(inWater.freq[i]) * double(inWater.time), cTwoPi);
        terms.phase[i] = float(phase < 0.0 ? phase + cTwoPi : phase);
    }
    return terms;
}

WaterSampler::WaterSampler(const WaterDesc& inWater)
    : mTerms(ComputeWaveTerms(inWater))
    , mTop(inWater.top)
{
    for (int i = 0; i < 3; ++i)
        mWaveNumber[i] = inWater.waveNumber[i];
    // The same limits as the renderer's grid.
    constexpr int cMaxCells = 512;
    const int cells = std::clamp(inWater.cells, 1, cMaxCells);
    // The lower bound on extent keeps mCell above zero, as DrawnHeightAt divides by it. The
    // defaults give 200 / 100 = 2 metres.
    mCell = glm::max(inWater.extent, glm::vec2(1e-3f)) / float(cells);
}

float WaterSampler::HeightAt(glm::vec2 inXz) const
{
    float h = mTop;
    for (int i = 0; i < 3; ++i)
        h += mTerms.amplitude[i] * std::sin(mTerms.phase[i] + mWaveNumber[i] * glm::dot(mTerms.direction[i], inXz));
    return h;
}

float WaterSampler::DrawnHeightAt(glm::vec2 inXz) const
{
    const glm::vec2 g = inXz / mCell;
    const glm::vec2 corner = glm::floor(g);
    const glm::vec2 f = g - corner;
    const float ha = HeightAt(corner * mCell);
    const float hc = HeightAt((corner + 1.0f) * mCell);
    // With 2 metre cells, (3.5, 1) gives corner (1, 0) and f (0.75, 0.5), so this triangle is
    // used: 0.25 ha + 0.25 hb + 0.5 hc.
    if (f.x >= f.y) {
        const float hb = HeightAt(glm::vec2(corner.x + 1.0f, corner.y) * mCell);
        return ha + f.x * (hb - ha) + f.y * (hc - hb);
    }
    const float hd = HeightAt(glm::vec2(corner.x, corner.y + 1.0f) * mCell);
    return ha + f.y * (hd - ha) + f.x * (hc - hd);
}

float WaterHeightAt(const WaterDesc& inWater, glm::vec2 inXz) { return WaterSampler(inWater).HeightAt(inXz); }

float WaterDrawnHeightAt(const WaterDesc& inWater, glm::vec2 inXz) { return WaterSampler(inWater).DrawnHeightAt(inXz); }

float WaterSwellAmplitude(const WaterDesc& inWater)
{
    WaveTerms terms = ComputeWaveTerms(inWater);
    return terms.amplitude[0] + terms.amplitude[1] + terms.amplitude[2];
}

} // namespace eng
