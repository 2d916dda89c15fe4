// The 3D pass of one camera: its target and clear, opaque meshes grouped by material, opaque water, the sky where
// nothing was drawn, blended water, then transparent meshes far to near.
#include "platform/render/gpu/RendererImpl.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace eng {

namespace {

// Planes (inward normals) of the view volume, for skipping meshes the camera cannot see.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& inViewProj)
{
	auto row = [&](int i) { return glm::vec4(inViewProj[0][i], inViewProj[1][i], inViewProj[2][i], inViewProj[3][i]); };
	std::array<glm::vec4, 6> planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
	for (glm::vec4& p : planes)
	{
		float len = glm::length(glm::vec3(p));
		if (len > 0.0f)
			p /= len;
	}
	return planes;
}

void ClearForCamera(const CameraDesc& inCamera)
{
	switch (inCamera.clear)
	{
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

// Items that may share one draw call: every setting the mesh program reads is the same.
bool SameMaterial(const MaterialDesc& inA, const MaterialDesc& inB)
{
	return inA.color == inB.color && inA.texture == inB.texture && inA.unlit == inB.unlit && inA.transparent == inB.transparent &&
		inA.doubleSided == inB.doubleSided && inA.fog == inB.fog && inA.name == inB.name;
}

} // namespace

bool Renderer::Impl::BindCameraTarget(const CameraDesc& inCamera, glm::ivec2 inScreen, CameraView& outView)
{
	GLuint fbo = 0;
	glm::ivec2 targetSize = inScreen;
	if (!inCamera.target.IsNull())
	{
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

size_t Renderer::Impl::RunLength(const MeshItem* const* inItems, size_t inCount) const
{
	if (inCount == 0)
		return 0;
	const MeshItem& first = *inItems[0];
	const GpuMesh* mesh = meshes.Get(first.mesh);
	uint32_t end = mesh->subMeshes[size_t(first.subMesh)].firstIndex + mesh->subMeshes[size_t(first.subMesh)].indexCount;
	size_t n = 1;
	for (; n < inCount; ++n)
	{
		const MeshItem& next = *inItems[n];
		if (next.mesh != first.mesh || next.model != first.model || !SameMaterial(next.material, first.material))
			break;
		const SubMesh& range = mesh->subMeshes[size_t(next.subMesh)];
		if (range.firstIndex != end)
			break;
		end += range.indexCount;
	}
	return n;
}

void Renderer::Impl::DrawMeshItems(const MeshItem* const* inItems, size_t inCount, MeshDrawState& ioState)
{
	const MeshItem& item = *inItems[0];
	const GpuMesh* mesh = meshes.Get(item.mesh);
	const MaterialDesc& mat = item.material;
	GLuint tex = GlTexture(mat.texture);
	if (tex != ioState.texture)
	{
		glBindTexture(GL_TEXTURE_2D, tex);
		ioState.texture = tex;
	}
	if (mesh->vao != ioState.vao)
	{
		glBindVertexArray(mesh->vao);
		ioState.vao = mesh->vao;
	}
	int cull = mat.doubleSided ? 0 : 1;
	if (cull != ioState.cull)
	{
		if (cull != 0)
			glEnable(GL_CULL_FACE);
		else
			glDisable(GL_CULL_FACE);
		ioState.cull = cull;
	}
	const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
	glUniformMatrix4fv(meshU.model, 1, GL_FALSE, glm::value_ptr(item.model));
	glUniformMatrix3fv(meshU.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
	glUniform4fv(meshU.color, 1, glm::value_ptr(mat.color));
	glUniform1i(meshU.unlit, mat.unlit ? 1 : 0);
	glUniform1f(meshU.fogOn, mat.fog ? 1.0f : 0.0f);
	const uint32_t first = mesh->subMeshes[size_t(item.subMesh)].firstIndex;
	uint32_t count = 0;
	for (size_t i = 0; i < inCount; ++i)
		count += mesh->subMeshes[size_t(inItems[i]->subMesh)].indexCount;
	if (count == 0)
		return;
	glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(first) * sizeof(uint32_t)));
	++stats.drawCalls;
	stats.meshDraws += int(inCount);
	stats.triangles += count / 3;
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
	MeshDrawState state;
	const std::vector<const MeshItem*>& opaque = im.opaqueList;
	for (size_t i = 0; i < opaque.size();)
	{
		const size_t run = im.RunLength(opaque.data() + i, opaque.size() - i);
		im.DrawMeshItems(opaque.data() + i, run, state);
		i += run;
	}

	im.DrawWaters(inCamera, view, inLight, inFog, false);
	if (inCamera.clear == CameraClear::Sky)
		im.DrawSky(view, inSky);

	// Blended sea over what lies below it, then transparent meshes far to near.
	EnableBlending();
	im.DrawWaters(inCamera, view, inLight, inFog, true);
	glDisable(GL_BLEND);

	if (!im.transparentList.empty())
	{
		im.meshProgram.Use();
		// The sea and the sky bound their own arrays and face culling; the texture binding still holds.
		state.vao = ~0u;
		state.cull = -1;
		EnableBlending();
		glDepthMask(GL_FALSE);
		// Far to near, one by one.
		for (const MeshItem* item : im.transparentList)
			im.DrawMeshItems(&item, 1, state);
		glDepthMask(GL_TRUE);
		glDisable(GL_BLEND);
	}

	glBindVertexArray(0);
	glDisable(GL_SCISSOR_TEST);
	glDisable(GL_CULL_FACE);
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace eng
