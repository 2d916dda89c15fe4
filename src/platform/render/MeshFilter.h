// The mesh an object draws: a library name from the scene file, or a mesh made by code (the mesh combiner).
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Reflection.h"
#include "platform/render/gpu/Material.h"
#include "platform/render/gpu/MeshData.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

// What a mesh filter holds. Copies (instantiate) share the mesh data.
struct MeshSource {
    std::string name; // library name; empty for a mesh made by code
    std::shared_ptr<const MeshData> data; // null until looked up (or when the name is unknown)
    std::vector<MaterialDesc> materials; // the library's materials for the name, per sub-mesh
    bool lookedUp = false;
};

class MeshFilter : public Component {
public:
    // The mesh, looked up by name on first use; null when there is none. Meshes are never changed in place:
    // a new mesh is set instead, so every filter sharing one keeps drawing what it had.
    std::shared_ptr<const MeshData> sharedMesh() const;
    void SetMesh(std::shared_ptr<const MeshData> inMesh);

    const std::string& MeshName() const { return mSource.name; }
    void SetMeshName(const std::string& inName);

    // The library's materials of the named mesh (empty for code-made meshes).
    const std::vector<MaterialDesc>& LibraryMaterials() const;

    MeshSource& Source() { return mSource; }
    const MeshSource& Source() const { return mSource; }

private:
    void LookUp() const;
    mutable MeshSource mSource;
};

template <> struct FieldTraits<MeshSource> {
    static bool Read(const Json& inJ, MeshSource& outV, FieldContext& ioCtx);
    static Json Write(const MeshSource& inV);
    static void Copy(const MeshSource& inSrc, MeshSource& outDst, const RemapTable& inRemap);
};

} // namespace eng
