// The frame queue: 3D items and water queued for the frame's cameras, and what each camera sees of them.
#include "platform/render/gpu/RendererImpl.h"

#include <algorithm>
#include <cassert>
#include <functional>

namespace eng {

namespace {

bool SphereVisible(const std::array<glm::vec4, 6>& inPlanes, const glm::vec3& inCenter, float inRadius)
{
	for (const glm::vec4& p : inPlanes)
		if (glm::dot(glm::vec3(p), inCenter) + p.w < -inRadius)
			return false;
	return true;
}

} // namespace

void Renderer::ClearQueue()
{
	mImpl->items.clear();
	mImpl->waters.clear();
}

void Renderer::DrawMesh(MeshId inMesh, int inSubMesh, const MaterialDesc& inMaterial, const glm::mat4& inModel, uint32_t inLayers)
{
	const GpuMesh* mesh = mImpl->meshes.Get(inMesh);
	if (mesh == nullptr)
		return;
	assert(inSubMesh >= 0 && inSubMesh < int(mesh->subMeshes.size()) && "sub-mesh index out of range");
	if (inSubMesh < 0 || inSubMesh >= int(mesh->subMeshes.size()))
		return;
	MeshItem& item = mImpl->items.emplace_back();
	item.mesh = inMesh;
	item.subMesh = inSubMesh;
	item.material = inMaterial;
	item.model = inModel;
	item.layers = inLayers;
	item.nameHash = std::hash<std::string>{}(inMaterial.name);
}

void Renderer::DrawWater(const WaterDesc& inWater)
{
	mImpl->waters.push_back(inWater);
}

void Renderer::Impl::CollectVisible(const CameraDesc& inCamera, const CameraView& inView)
{
	std::vector<const MeshItem*>& opaque = opaqueList;
	std::vector<MeshItem*>& transparent = transparentList;
	opaque.clear();
	transparent.clear();
	for (MeshItem& item : items)
	{
		if ((item.layers & inCamera.cullingMask) == 0)
			continue;
		const GpuMesh* mesh = meshes.Get(item.mesh);
		if (mesh == nullptr)
			continue;
		const MeshBounds& bounds = mesh->bounds[size_t(item.subMesh)];
		const glm::vec3 center = glm::vec3(item.model * glm::vec4(bounds.center, 1.0f));
		const float scale = std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
			glm::length(glm::vec3(item.model[2]))});
		if (!SphereVisible(inView.planes, center, bounds.radius * scale))
			continue;
		if (item.material.transparent)
		{
			item.distance = glm::length(center - inCamera.position);
			transparent.push_back(&item);
		}
		else
			opaque.push_back(&item);
	}

	// Grouping by texture, then material, then mesh keeps state changes few; a mesh's sub-meshes in order let
	// neighbouring ranges be drawn in one call.
	std::sort(opaque.begin(), opaque.end(), [&](const MeshItem* a, const MeshItem* b) {
		GLuint ta = GlTexture(a->material.texture), tb = GlTexture(b->material.texture);
		if (ta != tb)
			return ta < tb;
		if (a->nameHash != b->nameHash)
			return a->nameHash < b->nameHash;
		if (a->mesh.index != b->mesh.index)
			return a->mesh.index < b->mesh.index;
		return a->subMesh < b->subMesh;
	});
	std::stable_sort(transparent.begin(), transparent.end(), [](const MeshItem* a, const MeshItem* b) { return a->distance > b->distance; });
}

} // namespace eng
