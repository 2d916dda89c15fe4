// Lets scene files name the code-made models in their mesh filters.
#pragma once

#include "platform/render/gpu/Material.h"
#include "platform/render/gpu/MeshData.h"

#include <string>
#include <vector>

namespace art {

// "boat3", "rock", ... build the whole model; "island:Sand" builds only the island's sub-mesh drawn with the
// material "Sand", so static scenery can be laid out as single-material pieces the mesh combiner merges.
// False for a name it does not know (or a material the model does not have).
bool ResolveMesh(const std::string& inName, eng::MeshData& outMesh, std::vector<eng::MaterialDesc>& outMaterials);

// Makes ResolveMesh the mesh library's resolver.
void InstallMeshResolver();

} // namespace art
