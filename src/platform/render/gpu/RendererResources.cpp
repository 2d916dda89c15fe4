// The GPU resources behind the renderer's ids: meshes, textures and render targets in checked pools.
#include "platform/render/gpu/MeshData.h"
#include "platform/base/Report.h"
#include "platform/render/gpu/MipChain.h"
#include "platform/render/gpu/RendererImpl.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <unordered_map>

namespace eng {

// A null or destroyed texture id yields the white texture, so a material without a picture shows
// its plain colour and callers always have a name to bind.
GLuint Renderer::Impl::GlTexture(TextureId inTexture) const
{
    const GpuTexture* t = textures.Get(inTexture);
    return t != nullptr ? t->id : whiteTexture;
}

// Reserves a cell, then uploads the picture at each atlas level. The atlas is created on the first
// call, even if that picture turns out not to fit. On false nothing was uploaded and the corner
// must not be used. The atlas texture is left bound after a successful upload.
bool Renderer::Impl::PlaceInAtlas(const uint8_t* inRgba, int inWidth, int inHeight, glm::ivec2& outCorner)
{
    if (atlasTexture == 0) {
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        // The wanted size is cut to what the driver supports, and the packer gets the same size,
        // so the cells it hands out match the storage.
        const glm::ivec2 size = glm::min(cAtlasSize, glm::ivec2(maxSize));
        atlasPacker = AtlasPacker(size);
        glGenTextures(1, &atlasTexture);
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        for (int level = 0; level < cAtlasLevels; ++level)
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, size.x >> level, size.y >> level, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Only cAtlasLevels levels have storage. Without this limit GL would expect the chain down
        // to 1x1 and treat the texture as incomplete under a mipmap filter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, cAtlasLevels - 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (!AtlasTakes(inWidth, inHeight) || !atlasPacker.Place(inWidth, inHeight, outCorner))
        return false;
    const std::vector<std::vector<uint8_t>> levels = AtlasCellLevels(inRgba, inWidth, inHeight);
    const glm::ivec2 cell = AtlasCellSize(inWidth, inHeight);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Corner and cell are halved at each level: a cell of 32 at corner 64 becomes 8 at 16 on level
    // 2. The shifts are exact only while both are multiples of the coarsest level's step;
    // otherwise neighbouring cells would run into each other.
    for (int level = 0; level < cAtlasLevels; ++level)
        glTexSubImage2D(GL_TEXTURE_2D, level, outCorner.x >> level, outCorner.y >> level, cell.x >> level, cell.y >> level,
            GL_RGBA, GL_UNSIGNED_BYTE, levels[size_t(level)].data());
    return true;
}

// Places a small opaque white picture once and remembers its corner. If it does not fit, the flag
// stays false and a later call tries again. It is not counted in atlasPictures, so it does not
// keep the atlas in use by itself.
bool Renderer::Impl::EnsureWhiteInAtlas()
{
    if (!whiteInAtlas) {
        const std::vector<uint8_t> white(size_t(cAtlasAlign) * cAtlasAlign * 4, 255);
        whiteInAtlas = PlaceInAtlas(white.data(), cAtlasAlign, cAtlasAlign, whiteCorner);
    }
    return whiteInAtlas;
}

bool Renderer::Impl::AddToAtlas(const uint8_t* inRgba, int inWidth, int inHeight, glm::ivec2& outCorner)
{
    // Checked before the white picture is placed, so a picture the atlas cannot take does not use
    // up a cell for it.
    if (!AtlasTakes(inWidth, inHeight))
        return false;
    // Plain-colour quads read the white picture: it goes in first, so they batch with the pictures.
    EnsureWhiteInAtlas();
    if (!PlaceInAtlas(inRgba, inWidth, inHeight, outCorner))
        return false;
    // DestroyTexture counts this down again; at zero the whole atlas is emptied. Only successful
    // placements may count, or the atlas would never reach zero.
    ++atlasPictures;
    return true;
}

// Checks the data, computes bounds for each sub-mesh, splits vertices shared between sub-meshes,
// then uploads the result. On bad data it reports the reason and returns a null id before any GL
// object exists. The caller's mesh is not changed, as the splitting works on copies.
MeshId Renderer::CreateMesh(const MeshData& inMesh)
{
    std::string error;
    if (inMesh.vertices.empty() || inMesh.indices.empty())
        error = "no triangles";
    else
        ValidateMesh(inMesh, &error);
    if (!error.empty()) {
        base::ReportOnce("render:mesh:" + error, "render: mesh not created: " + error);
        return {};
    }

    GpuMesh gpu;
    // A mesh without sub-meshes gets one that covers all indices, so the code that draws and culls
    // needs no special case.
    gpu.subMeshes
        = inMesh.subMeshes.empty() ? std::vector<SubMesh>{SubMesh{0, uint32_t(inMesh.indices.size())}} : inMesh.subMeshes;
    // Each sub-mesh is culled on its own: a combined mesh keeps its regions apart this way.
    gpu.bounds.reserve(gpu.subMeshes.size());
    for (const SubMesh& range : gpu.subMeshes) {
        glm::vec3 lo(inMesh.vertices[0].position), hi(lo);
        // An empty range may start at the end of the index list, so its first index must not be
        // read. It keeps a zero radius at the first vertex instead.
        if (range.indexCount > 0) {
            lo = hi = inMesh.vertices[inMesh.indices[range.firstIndex]].position;
            for (uint32_t i = range.firstIndex; i < range.firstIndex + range.indexCount; ++i) {
                lo = glm::min(lo, inMesh.vertices[inMesh.indices[i]].position);
                hi = glm::max(hi, inMesh.vertices[inMesh.indices[i]].position);
            }
        }
        // The sphere surrounds the box of the sub-mesh's vertices: corners (0, 0, 0) and (2, 4, 4)
        // give the centre (1, 2, 2) and a radius of 3, half the diagonal.
        gpu.bounds.push_back(MeshBounds{0.5f * (lo + hi), 0.5f * glm::length(hi - lo)});
    }

    // Each vertex learns its sub-mesh, so one draw can colour neighbouring sub-meshes apart; a vertex two
    // sub-meshes share is copied for the later one.
    std::vector<Vertex> vertices = inMesh.vertices;
    std::vector<uint32_t> indices = inMesh.indices;
    std::vector<int>& subOf = gpu.subMeshOf;
    // -1 marks a vertex no sub-mesh has claimed. One that no index uses keeps it, and
    // BindSubMeshColors then leaves it white.
    subOf.assign(vertices.size(), -1);
    std::unordered_map<uint64_t, uint32_t> copies;
    for (size_t s = 0; s < gpu.subMeshes.size(); ++s) {
        const SubMesh& range = gpu.subMeshes[s];
        for (uint32_t i = range.firstIndex; i < range.firstIndex + range.indexCount; ++i) {
            const uint32_t v = indices[i];
            if (subOf[v] < 0)
                subOf[v] = int(s);
            else if (subOf[v] != int(s)) {
                // The key joins sub-mesh and old vertex, so each later sub-mesh makes one copy of
                // a shared vertex and reuses it. In a mesh of 100 vertices, if sub-meshes 0 and 1
                // share vertex 7, the first use in sub-mesh 1 creates vertex 100 and its further
                // uses of 7 point there too.
                auto [it, added] = copies.try_emplace((uint64_t(s) << 32) | v, uint32_t(vertices.size()));
                if (added) {
                    vertices.push_back(vertices[v]);
                    // This list must grow with the vertices, because BindSubMeshColors sizes its
                    // colour buffer by it and needs one entry per vertex.
                    subOf.push_back(int(s));
                }
                indices[i] = it->second;
            }
        }
    }

    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    // The per-instance attributes; each draw points them at its part of the instance buffer.
    for (GLuint a = cModelAttrib; a <= cTintAttrib; ++a) {
        glEnableVertexAttribArray(a);
        // A divisor of one advances the attribute per instance instead of per vertex. The model
        // matrix takes four attribute slots, one for each column, which is why a range is enabled
        // here.
        glVertexAttribDivisor(a, 1);
    }
    // glVertexAttribPointer records the buffer bound at that moment, so the vertex buffer must be
    // bound before the pointers are set.
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // The vertex array stores the index buffer binding, so this happens while it is bound, and
    // DrawBatch then needs to bind only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    return mImpl->meshes.Add(std::move(gpu));
}

void Renderer::DestroyMesh(MeshId inMesh)
{
    GpuMesh gpu;
    // Remove hands back the record so its GL objects can be deleted. A stale id fails here, which
    // makes destroying a mesh twice harmless.
    if (!mImpl->meshes.Remove(inMesh, &gpu))
        return;
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ibo);
    // These buffers are not made by CreateMesh: BindSubMeshColors adds them when a run of several
    // sub-meshes is first drawn.
    for (const GpuMesh::ColorSet& set : gpu.colorSets)
        glDeleteBuffers(1, &set.vbo);
}

bool Renderer::IsAlive(MeshId inMesh) const { return mImpl->meshes.Get(inMesh) != nullptr; }

// Creates a texture from tightly packed RGBA rows, four bytes per pixel. Null pixels only reserve
// storage, as CreateRenderTarget needs. A size outside the driver's limits is reported and gives a
// null id.
TextureId Renderer::CreateTexture(int inWidth, int inHeight, const uint8_t* inRgba, const TextureSettings& inSettings)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (inWidth <= 0 || inHeight <= 0 || inWidth > maxSize || inHeight > maxSize) {
        base::Report("render: texture not created: size " + std::to_string(inWidth) + "x" + std::to_string(inHeight)
            + " is outside 1.." + std::to_string(maxSize));
        return {};
    }
    // Pictures arrive top row first; GL wants the bottom row first so uv (0, 0) is the bottom-left.
    std::vector<uint8_t> flipped;
    if (inRgba != nullptr) {
        const size_t rowBytes = size_t(inWidth) * 4;
        flipped.resize(rowBytes * size_t(inHeight));
        // For a height of 4, output row 0 comes from input row 3 and output row 3 from input row
        // 0.
        for (int y = 0; y < inHeight; ++y)
            std::copy_n(inRgba + size_t(inHeight - 1 - y) * rowBytes, rowBytes, flipped.data() + size_t(y) * rowBytes);
    }
    GpuTexture tex;
    tex.size = {inWidth, inHeight};
    glGenTextures(1, &tex.id);
    glBindTexture(GL_TEXTURE_2D, tex.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(
        GL_TEXTURE_2D, 0, GL_RGBA8, inWidth, inHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.empty() ? nullptr : flipped.data());
    GLint mag = inSettings.smooth ? GL_LINEAR : GL_NEAREST;
    // Without mipmaps the minifying filter must be a plain one: only level 0 exists, and a mipmap
    // filter would make the texture incomplete.
    GLint min = inSettings.mipmaps ? (inSettings.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
    GLint wrap = inSettings.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (inSettings.mipmaps)
        UploadMipLevels(flipped.empty() ? nullptr : flipped.data(), inWidth, inHeight);
    // Small smooth mipmapped pictures (the UI's) also go into the atlas, which samples them the same way.
    if (!flipped.empty() && inSettings.smooth && inSettings.mipmaps && !inSettings.repeat)
        tex.inAtlas = mImpl->AddToAtlas(flipped.data(), inWidth, inHeight, tex.atlasCorner);
    return mImpl->textures.Add(tex);
}

void Renderer::DestroyTexture(TextureId inTexture)
{
    const GpuTexture* t = mImpl->textures.Get(inTexture);
    assert((t == nullptr || !t->ownedByTarget) && "a render target's texture goes with DestroyRenderTarget");
    // A render target's colour texture is still attached to its framebuffer, so it is refused here
    // until the target clears the flag.
    if (t == nullptr || t->ownedByTarget)
        return;
    GpuTexture tex;
    // The record is copied out because the pointer from Get must not be used once the entry is
    // removed; the atlas corner and size are still needed below.
    mImpl->textures.Remove(inTexture, &tex);
    glDeleteTextures(1, &tex.id);
    if (tex.inAtlas) {
        mImpl->atlasPacker.Free(tex.atlasCorner, tex.size.x, tex.size.y);
        // The count leaves out the white picture, so zero means that only its cell is left. Reset
        // drops that cell as well, and clearing the flag makes the next AddToAtlas place it again.
        if (--mImpl->atlasPictures == 0) {
            mImpl->atlasPacker.Reset();
            mImpl->whiteInAtlas = false;
        }
    }
}

bool Renderer::IsAlive(TextureId inTexture) const { return mImpl->textures.Get(inTexture) != nullptr; }

// Builds a framebuffer from a colour texture and a depth renderbuffer. The colour texture is an
// ordinary entry in the texture pool, so materials can use it through RenderTargetTexture.
// Framebuffer 0 is bound on return, not the one bound before.
RenderTargetId Renderer::CreateRenderTarget(int inWidth, int inHeight)
{
    TextureId color = CreateTexture(inWidth, inHeight, nullptr);
    if (color.IsNull())
        return {};
    GpuTexture* tex = mImpl->textures.Get(color);
    // Marks the texture as the target's own, so that DestroyTexture cannot take it away while the
    // framebuffer uses it.
    tex->ownedByTarget = true;

    GpuTarget target;
    target.color = color;
    target.size = {inWidth, inHeight};
    glGenRenderbuffers(1, &target.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, inWidth, inHeight);
    glGenFramebuffers(1, &target.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex->id, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        base::Report("render: render target " + std::to_string(inWidth) + "x" + std::to_string(inHeight)
            + " is incomplete (status " + std::to_string(status) + ")");
        glDeleteFramebuffers(1, &target.fbo);
        glDeleteRenderbuffers(1, &target.depth);
        // The flag must be cleared first, or DestroyTexture would assert and leave the texture
        // alive.
        tex->ownedByTarget = false;
        DestroyTexture(color);
        return {};
    }
    return mImpl->targets.Add(target);
}

// Releases the framebuffer and depth buffer, then gives up ownership of the colour texture so that
// DestroyTexture accepts it. The texture's id dies with the target, and materials that still name
// it draw with the white texture.
void Renderer::DestroyRenderTarget(RenderTargetId inTarget)
{
    GpuTarget target;
    if (!mImpl->targets.Remove(inTarget, &target))
        return;
    glDeleteFramebuffers(1, &target.fbo);
    glDeleteRenderbuffers(1, &target.depth);
    if (GpuTexture* tex = mImpl->textures.Get(target.color))
        tex->ownedByTarget = false;
    DestroyTexture(target.color);
}

// A dead target gives a null id. The returned texture still belongs to the target and must not be
// destroyed by the caller.
TextureId Renderer::RenderTargetTexture(RenderTargetId inTarget) const
{
    const GpuTarget* target = mImpl->targets.Get(inTarget);
    return target != nullptr ? target->color : TextureId{};
}

} // namespace eng
