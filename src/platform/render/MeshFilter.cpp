// The mesh an object draws: a library name from the scene file, or a mesh made by code (the mesh combiner).
#include "platform/render/MeshFilter.h"

#include "platform/render/MeshLibrary.h"

namespace eng {

// Const because the getters call it: only the mutable mSource changes.
void MeshFilter::LookUp() const
{
    if (mSource.lookedUp)
        return;
    // Set before the search, so a name that is not found costs one search and then stays null
    // until the source is replaced.
    mSource.lookedUp = true;
    if (mSource.name.empty())
        return;
    LibraryMesh found;
    if (MeshLibrary::Find(mSource.name, found)) {
        mSource.data = found.mesh;
        mSource.materials = found.materials;
    }
}

std::shared_ptr<const MeshData> MeshFilter::sharedMesh() const
{
    LookUp();
    return mSource.data;
}

// Clearing the name and materials keeps a library mesh's leftovers from being reported for the new
// one.
void MeshFilter::SetMesh(std::shared_ptr<const MeshData> inMesh)
{
    mSource.name.clear();
    mSource.materials.clear();
    mSource.data = std::move(inMesh);
    mSource.lookedUp = true;
}

void MeshFilter::SetMeshName(const std::string& inName)
{
    // The fresh source also resets lookedUp, so the next getter searches again, even for the same
    // name.
    mSource = MeshSource{};
    mSource.name = inName;
}

const std::vector<MaterialDesc>& MeshFilter::LibraryMaterials() const
{
    LookUp();
    return mSource.materials;
}

bool FieldTraits<MeshSource>::Read(const Json& inJ, MeshSource& outV, FieldContext& ioCtx)
{
    if (!inJ.is_string()) {
        ioCtx.error = "expected a mesh name such as \"box\"";
        return false;
    }
    // No search happens here: an unknown name reads without error and shows up at first use.
    outV = MeshSource{};
    outV.name = inJ.get<std::string>();
    return true;
}

// Only the name is written, so a mesh made by code leaves an empty string.
Json FieldTraits<MeshSource>::Write(const MeshSource& inV) { return inV.name; }

void FieldTraits<MeshSource>::Copy(const MeshSource& inSrc, MeshSource& outDst, const RemapTable&) { outDst = inSrc; }

ENG_REFLECT(MeshFilter, eng::Component)
{
    r.Property<MeshSource>(
        "mesh", [](const MeshFilter& f) { return f.Source(); }, [](MeshFilter& f, const MeshSource& v) { f.Source() = v; });
}

} // namespace eng
