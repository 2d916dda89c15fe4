// The 3D pass of one camera: its target and clear, opaque meshes grouped by material, opaque water, the sky where
// nothing was drawn, blended water, then transparent meshes far to near.
#include "platform/render/gpu/RendererImpl.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>

namespace eng {

namespace {

// Planes (inward normals) of the view volume, for skipping meshes the camera cannot see.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& inViewProj)
{
    auto row = [&](int i) { return glm::vec4(inViewProj[0][i], inViewProj[1][i], inViewProj[2][i], inViewProj[3][i]); };
    std::array<glm::vec4, 6> planes
        = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (glm::vec4& p : planes) {
        float len = glm::length(glm::vec3(p));
        if (len > 0.0f)
            p /= len;
    }
    return planes;
}

void ClearForCamera(const CameraDesc& inCamera)
{
    switch (inCamera.clear) {
    case CameraClear::Sky: // the sky itself is drawn after the opaque things, only where they left the far plane
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::Color:
        glClearColor(inCamera.clearColor.r, inCamera.clearColor.g, inCamera.clearColor.b, inCamera.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::None:
        break;
    }
}

void EnableBlending()
{
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace

bool Renderer::Impl::BindCameraTarget(const CameraDesc& inCamera, glm::ivec2 inScreen, CameraView& outView)
{
    GLuint fbo = 0;
    glm::ivec2 targetSize = inScreen;
    if (!inCamera.target.IsNull()) {
        const GpuTarget* target = targets.Get(inCamera.target);
        if (target == nullptr)
            return false; // the target is gone; the camera has nothing to draw into
        fbo = target->fbo;
        targetSize = target->size;
    }
    const glm::ivec4 vp = CameraPixelViewport(inCamera, targetSize);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(vp.x, vp.y, vp.z, vp.w);
    glScissor(vp.x, vp.y, vp.z, vp.w);
    glEnable(GL_SCISSOR_TEST);

    const glm::mat4 view = CameraViewMatrix(inCamera);
    const glm::mat4 proj = CameraProjectionMatrix(inCamera, float(vp.z) / float(vp.w));
    outView.viewport = vp;
    outView.viewProj = proj * view;
    outView.planes = FrustumPlanes(outView.viewProj);
    return true;
}

void Renderer::Impl::UploadInstances()
{
    if (instances.empty())
        return;
    const size_t bytes = instances.size() * sizeof(InstanceData);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // A fresh store for each camera lets the driver keep drawing from the last one meanwhile.
    instanceVboBytes = std::max(bytes, instanceVboBytes);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceVboBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances.data());
}

void Renderer::Impl::BindSubMeshColors(GpuMesh& ioMesh, const MeshBatch& inBatch)
{
    if (inBatch.subMeshCount <= 1) {
        glDisableVertexAttribArray(cSubColorAttrib);
        glVertexAttrib4f(cSubColorAttrib, 1.0f, 1.0f, 1.0f, 1.0f);
        return;
    }
    const int first = inBatch.items[0]->subMesh;
    auto same = [&](const GpuMesh::ColorSet& inSet) {
        if (inSet.firstSubMesh != first || int(inSet.colors.size()) != inBatch.subMeshCount)
            return false;
        for (int k = 0; k < inBatch.subMeshCount; ++k)
            if (inSet.colors[size_t(k)] != inBatch.items[k]->material.color)
                return false;
        return true;
    };
    auto it = std::find_if(ioMesh.colorSets.begin(), ioMesh.colorSets.end(), same);
    if (it == ioMesh.colorSets.end()) {
        if (ioMesh.colorSets.size() < cMaxColorSets) {
            it = ioMesh.colorSets.emplace(ioMesh.colorSets.end());
            glGenBuffers(1, &it->vbo);
        } else
            it = std::min_element(ioMesh.colorSets.begin(), ioMesh.colorSets.end(),
                [](const GpuMesh::ColorSet& inA, const GpuMesh::ColorSet& inB) { return inA.lastUse < inB.lastUse; });
        it->firstSubMesh = first;
        it->colors.clear();
        for (int k = 0; k < inBatch.subMeshCount; ++k)
            it->colors.push_back(inBatch.items[k]->material.color);
        std::vector<glm::vec4> perVertex(ioMesh.subMeshOf.size(), glm::vec4(1.0f));
        for (size_t v = 0; v < perVertex.size(); ++v)
            if (const int k = ioMesh.subMeshOf[v] - first; k >= 0 && k < inBatch.subMeshCount)
                perVertex[v] = it->colors[size_t(k)];
        glBindBuffer(GL_ARRAY_BUFFER, it->vbo);
        // A fresh store: draws already made from this set's old colours keep them.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(perVertex.size() * sizeof(glm::vec4)), perVertex.data(), GL_STATIC_DRAW);
    }
    it->lastUse = ++colorUse;
    glBindBuffer(GL_ARRAY_BUFFER, it->vbo);
    glEnableVertexAttribArray(cSubColorAttrib);
    glVertexAttribPointer(cSubColorAttrib, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
}

void Renderer::Impl::DrawBatch(const MeshBatch& inBatch, MeshDrawState& ioState)
{
    const MeshItem& item = *inBatch.items[0];
    GpuMesh* mesh = meshes.Get(item.mesh);
    const MaterialDesc& mat = item.material;
    if (inBatch.texture != ioState.texture) {
        glBindTexture(GL_TEXTURE_2D, inBatch.texture);
        ioState.texture = inBatch.texture;
    }
    if (mesh->vao != ioState.vao) {
        glBindVertexArray(mesh->vao);
        ioState.vao = mesh->vao;
    }
    int cull = mat.doubleSided ? 0 : 1;
    if (cull != ioState.cull) {
        if (cull != 0)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        ioState.cull = cull;
    }
    // The instance attributes point at this batch's part of the instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const size_t base = inBatch.firstInstance * sizeof(InstanceData);
    constexpr GLsizei stride = sizeof(InstanceData);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(cModelAttrib + c, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(base + offsetof(InstanceData, model) + c * sizeof(glm::vec4)));
    glVertexAttribPointer(
        cTintAttrib, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(InstanceData, tint)));

    BindSubMeshColors(*mesh, inBatch);
    glUniform1i(meshU.unlit, mat.unlit ? 1 : 0);
    glUniform1f(meshU.fogOn, mat.fog ? 1.0f : 0.0f);
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(inBatch.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(size_t(inBatch.firstIndex) * sizeof(uint32_t)), GLsizei(inBatch.instanceCount));
    ++stats.drawCalls;
    stats.meshDraws += inBatch.itemCount;
    stats.instances += int(inBatch.instanceCount);
    stats.triangles += uint64_t(inBatch.indexCount / 3) * inBatch.instanceCount;
}

// At the far plane with the depth test, the sky only shades what nothing covers.
void Renderer::Impl::DrawSky(const CameraView& inView, const SkyDesc& inSky)
{
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    skyProgram.Use();
    const glm::mat4 inv = glm::inverse(inView.viewProj);
    glUniformMatrix4fv(skyInvViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(skyTop, 1, glm::value_ptr(inSky.top));
    glUniform3fv(skyHorizon, 1, glm::value_ptr(inSky.horizon));
    glUniform1f(skyExponent, std::max(inSky.exponent, 0.01f));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void Renderer::RenderScene(const CameraDesc& inCamera, const LightDesc& inLight, const FogDesc& inFog, const SkyDesc& inSky)
{
    Impl& im = *mImpl;
    CameraView view;
    if (!im.BindCameraTarget(inCamera, ScreenSize(), view))
        return;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    ClearForCamera(inCamera);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The view mirrors z, which turns outward-facing triangles clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    im.CollectVisible(inCamera, view);

    im.meshProgram.Use();
    glUniformMatrix4fv(im.meshU.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    im.meshU.lighting.Set(inLight, inFog, inCamera.position);
    glActiveTexture(GL_TEXTURE0);
    im.UploadInstances();
    MeshDrawState state;
    for (const MeshBatch& batch : im.opaqueBatches)
        im.DrawBatch(batch, state);

    im.DrawWaters(inCamera, view, inLight, inFog, false);
    if (inCamera.clear == CameraClear::Sky)
        im.DrawSky(view, inSky);

    // Blended sea over what lies below it, then transparent meshes far to near.
    EnableBlending();
    im.DrawWaters(inCamera, view, inLight, inFog, true);
    glDisable(GL_BLEND);

    if (!im.transparentBatches.empty()) {
        im.meshProgram.Use();
        // The sea and the sky bound their own arrays and face culling; the texture binding still holds.
        state.vao = ~0u;
        state.cull = -1;
        EnableBlending();
        glDepthMask(GL_FALSE);
        // Far to near: a batch holds only neighbours in that order.
        for (const MeshBatch& batch : im.transparentBatches)
            im.DrawBatch(batch, state);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace eng
