// Draws the sea: a swell grid centred under the main camera, moved by the same three waves as the water's physics.
#include "platform/render/SeaRenderer.h"

#include "platform/engine/Reflection.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Packs the component's wave, grid and colour fields into the WaterDesc that the render system
// draws and that trails sample for their height, so both follow the same swell when given the same
// time.
WaterDesc SeaRenderer::Describe(float inTime, Vec2 inCenterXz) const
{
    WaterDesc d;
    d.top = top;
    // At least one cell, because the cell size below divides by this.
    d.cells = std::clamp(cells, 1, 512);
    d.extent = Vec2(std::max(extent, 1.0f));
    float cell = d.extent.x / float(d.cells);
    // Rounds the centre to the nearest whole cell. With the defaults a cell is 400 / 128 = 3.125
    // m, so x = 10 gives floor(3.2 + 0.5) = 3 cells, or 9.375.
    d.center = glm::floor(inCenterXz / cell + 0.5f) * cell;
    d.time = inTime;
    const float freq[3] = {freq1, freq2, freq3};
    const float xMotion[3] = {xMotion1, xMotion2, xMotion3};
    const float yMotion[3] = {yMotion1, yMotion2, yMotion3};
    for (int i = 0; i < 3; ++i) {
        d.freq[i] = freq[i];
        d.xMotion[i] = xMotion[i];
        d.yMotion[i] = yMotion[i];
    }
    d.swellScale = swellScale;
    d.deepColor = deepColor;
    d.shallowColor = shallowColor;
    // One bit per layer; the clamp keeps the shift within 32 bits.
    d.layers = 1u << uint32_t(std::clamp(layer, 0, 31));
    return d;
}

ENG_REFLECT(SeaRenderer, eng::Component)
{
    r.Field("freq1", &SeaRenderer::freq1).Field("freq2", &SeaRenderer::freq2).Field("freq3", &SeaRenderer::freq3);
    r.Field("xMotion1", &SeaRenderer::xMotion1)
        .Field("xMotion2", &SeaRenderer::xMotion2)
        .Field("xMotion3", &SeaRenderer::xMotion3);
    r.Field("yMotion1", &SeaRenderer::yMotion1)
        .Field("yMotion2", &SeaRenderer::yMotion2)
        .Field("yMotion3", &SeaRenderer::yMotion3);
    r.Field("top", &SeaRenderer::top)
        .Field("extent", &SeaRenderer::extent)
        .Field("cells", &SeaRenderer::cells)
        .Field("swellScale", &SeaRenderer::swellScale)
        .Field("deepColor", &SeaRenderer::deepColor)
        .Field("shallowColor", &SeaRenderer::shallowColor)
        .Field("layer", &SeaRenderer::layer);
}

} // namespace eng
