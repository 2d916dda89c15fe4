// The sea: a grid per cell count, displaced by the wave terms in the water program.
#include "platform/render/gpu/RendererImpl.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace eng {

// Draws each water as a flat unit grid that the vertex shader stretches, places and lifts into
// waves. DrawWaters picks the waters of the camera's layers and of the pass asked for, gets a mesh
// from Grid and sends placement, waves and colours as uniforms. Grid builds a mesh once per cell
// count and keeps it in waterGrids, so waters with equal counts share buffers. It divides by the
// count, which must be at least 1. With 2 cells a row has 3 points, and the cell at x 1, z 0 gives
// triangles 1, 2, 5 and 1, 5, 4.
const WaterGrid& Renderer::Impl::Grid(int inCells)
{
    auto it = waterGrids.find(inCells);
    if (it != waterGrids.end())
        return it->second;
    std::vector<glm::vec2> points;
    points.reserve(size_t(inCells + 1) * size_t(inCells + 1));
    for (int z = 0; z <= inCells; ++z)
        for (int x = 0; x <= inCells; ++x)
            points.emplace_back(float(x) / float(inCells), float(z) / float(inCells));
    std::vector<uint32_t> indices;
    indices.reserve(size_t(inCells) * size_t(inCells) * 6);
    const uint32_t row = uint32_t(inCells + 1);
    for (uint32_t z = 0; z < uint32_t(inCells); ++z)
        for (uint32_t x = 0; x < uint32_t(inCells); ++x) {
            uint32_t a = z * row + x, b = a + 1, c = a + row + 1, d = a + row;
            indices.insert(indices.end(), {a, b, c, a, c, d});
        }
    WaterGrid grid;
    glGenVertexArrays(1, &grid.vao);
    glGenBuffers(1, &grid.vbo);
    glGenBuffers(1, &grid.ibo);
    glBindVertexArray(grid.vao);
    glBindBuffer(GL_ARRAY_BUFFER, grid.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(points.size() * sizeof(glm::vec2)), points.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    // The vertex array records this binding while it is bound, so a draw later needs only the
    // vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, grid.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    grid.indexCount = GLsizei(indices.size());
    return waterGrids.emplace(inCells, grid).first->second;
}

void Renderer::Impl::DrawWaters(
    const CameraDesc& inCamera, const CameraView& inView, const LightDesc& inLight, const FogDesc& inFog, bool inBlendedPass)
{
    for (const WaterDesc& water : waters) {
        // One colour with alpha below 1 is enough to make the whole water blended, as the shader
        // mixes the two.
        const bool blended = water.deepColor.a < 1.0f || water.shallowColor.a < 1.0f;
        if ((water.layers & inCamera.cullingMask) == 0 || blended != inBlendedPass)
            continue;
        // At least one cell and a tiny positive extent keep the divisions here and in Grid away
        // from zero.
        const int cells = std::clamp(water.cells, 1, cMaxWaterCells);
        const glm::vec2 extent = glm::max(water.extent, glm::vec2(1e-3f));
        const WaterGrid& grid = Grid(cells);
        waterProgram.Use();
        glUniformMatrix4fv(waterU.viewProj, 1, GL_FALSE, glm::value_ptr(inView.viewProj));
        waterU.lighting.Set(inLight, inFog, inCamera.position);
        glDisable(GL_CULL_FACE);
        // Snapping the grid to whole cells keeps vertices on the same world spots while it follows the camera.
        const glm::vec2 cell = extent / float(cells);
        // With extent 100 and 50 cells a cell is 2 wide: centres 103 and 103.9 both give origin
        // 52, and centre 104 moves it to 54.
        const glm::vec2 origin = glm::floor((water.center - 0.5f * extent) / cell) * cell;
        const WaveTerms waves = ComputeWaveTerms(water);
        glUniform2fv(waterU.origin, 1, glm::value_ptr(origin));
        glUniform2fv(waterU.size, 1, glm::value_ptr(extent));
        glUniform1f(waterU.top, water.top);
        glUniform3f(waterU.amplitude, waves.amplitude[0], waves.amplitude[1], waves.amplitude[2]);
        glUniform3f(waterU.phase, waves.phase[0], waves.phase[1], waves.phase[2]);
        glUniform3f(waterU.waveNumber, water.waveNumber[0], water.waveNumber[1], water.waveNumber[2]);
        // The first two directions share one vec4, which the shader reads back as xy and zw.
        glUniform4f(waterU.dir01, waves.direction[0].x, waves.direction[0].y, waves.direction[1].x, waves.direction[1].y);
        glUniform2f(waterU.dir2, waves.direction[2].x, waves.direction[2].y);
        glUniform4fv(waterU.deepColor, 1, glm::value_ptr(water.deepColor));
        glUniform4fv(waterU.shallowColor, 1, glm::value_ptr(water.shallowColor));
        // The highest swell the three waves can reach together; the fragment shader scales its
        // colour mix by it.
        glUniform1f(waterU.amplitudeSum, waves.amplitude[0] + waves.amplitude[1] + waves.amplitude[2]);
        glBindVertexArray(grid.vao);
        glDrawElements(GL_TRIANGLES, grid.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += uint64_t(grid.indexCount / 3);
    }
}

} // namespace eng
