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

void Renderer::Impl::DrawMeshItem(const MeshItem& inItem, MeshDrawState& ioState)
{
	const GpuMesh* mesh = meshes.Get(inItem.mesh);
	const MaterialDesc& mat = inItem.material;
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
	const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(inItem.model)));
	glUniformMatrix4fv(meshU.model, 1, GL_FALSE, glm::value_ptr(inItem.model));
	glUniformMatrix3fv(meshU.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
	glUniform4fv(meshU.color, 1, glm::value_ptr(mat.color));
	glUniform1i(meshU.unlit, mat.unlit ? 1 : 0);
	glUniform1f(meshU.fogOn, mat.fog ? 1.0f : 0.0f);
	const SubMesh& range = mesh->subMeshes[size_t(inItem.subMesh)];
	if (range.indexCount == 0)
		return;
	glDrawElements(GL_TRIANGLES, GLsizei(range.indexCount), GL_UNSIGNED_INT,
		reinterpret_cast<void*>(size_t(range.firstIndex) * sizeof(uint32_t)));
	++stats.drawCalls;
	++stats.meshDraws;
	stats.triangles += range.indexCount / 3;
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
	for (const MeshItem* item : im.opaqueList)
		im.DrawMeshItem(*item, state);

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
		for (const MeshItem* item : im.transparentList)
			im.DrawMeshItem(*item, state);
		glDepthMask(GL_TRUE);
		glDisable(GL_BLEND);
	}

	glBindVertexArray(0);
	glDisable(GL_SCISSOR_TEST);
	glDisable(GL_CULL_FACE);
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace eng
