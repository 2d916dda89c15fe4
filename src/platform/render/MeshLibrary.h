// Meshes by name for mesh filters: the built-in primitives, and whatever the game's model resolver can build.
#pragma once
#include "platform/render/gpu/Material.h"
#include "platform/render/gpu/MeshData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Builds the mesh of a name with one material per sub-mesh; false when the name is not one it knows.
using MeshResolver = std::function<bool(const std::string& inName, MeshData& outMesh, std::vector<MaterialDesc>& outMaterials)>;

struct LibraryMesh {
    std::shared_ptr<const MeshData> mesh;
    std::vector<MaterialDesc> materials; // per sub-mesh; what a renderer without materials of its own shows
};

// Built-in names: "box" (1 m cube), "sphere" (1 m across), "cylinder" (1 m across, 2 m tall), "cone" (1 m across,
// 1 m tall), "plane" (10 × 10 m, facing up). The resolver is asked first, so the game's art may replace them.
// Main thread only.
class MeshLibrary {
public:
    // Replaces the resolver (empty: built-ins only) and forgets what was built before.
    static void SetResolver(MeshResolver inResolver);

    // The shared mesh of a name, built once; false (reported once per name and engine) when nobody knows it.
    static bool Find(const std::string& inName, LibraryMesh& outMesh);

    static bool IsBuiltIn(const std::string& inName);
    static void ClearCache();
};

} // namespace eng
