/*
 * Turns a mesh name into geometry and materials by building the named model and, when a suffix
 * follows a colon, keeping just the piece drawn with that material.
 */
#include "art/MeshResolver.h"

#include "art/ModelRegistry.h"
#include "platform/render/MeshLibrary.h"

namespace art {

bool ResolveMesh(const std::string& inName, eng::MeshData& outMesh, std::vector<eng::MaterialDesc>& outMaterials)
{
    // Without a colon, find gives npos and substr keeps the whole name; "island:Sand" splits at 6
    // into "island" and "Sand".
    const size_t colon = inName.find(':');
    Model model;
    if (!BuildModel(inName.substr(0, colon), model))
        return false;
    if (colon != std::string::npos) {
        const std::string material = inName.substr(colon + 1);
        bool found = false;
        for (Model& part : SplitByMaterial(model))
            if (!part.materials.empty() && part.materials[0].name == material) {
                model = std::move(part);
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    // Outputs are written only from here on, so a failed lookup leaves the caller's mesh and
    // materials as they were.
    outMesh = std::move(model.mesh);
    outMaterials.clear();
    for (const ModelMaterial& m : model.materials)
        outMaterials.push_back(ToMaterialDesc(m));
    return true;
}

void InstallMeshResolver() { eng::MeshLibrary::SetResolver(&ResolveMesh); }

} // namespace art
