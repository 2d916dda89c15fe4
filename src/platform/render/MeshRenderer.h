// Draws the object's mesh filter with its materials, one per sub-mesh; materials are shared by name.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Reflection.h"
#include "platform/render/gpu/Material.h"

#include <string>
#include <vector>

namespace eng {

// A material as scene files write it: {"name", "color", "texture", "unlit", "transparent", "doubleSided"}.
struct SceneMaterial {
    MaterialDesc desc;
    std::string texture; // picture name registered with the render system; empty: plain colour
};

class MeshRenderer : public Component {
public:
    // Sub-mesh i draws with material i (the last one when there are fewer). Empty: the mesh library's
    // materials for the filter's mesh, else plain white.
    std::vector<MaterialDesc> sharedMaterials;
    std::vector<std::string> textureNames; // parallel to sharedMaterials; may be shorter
    int layer = 0; // 0..31, matched against the cameras' culling masks

    // The first material, nullptr when there is none (what the mesh combiner keys on).
    const MaterialDesc* sharedMaterial() const { return sharedMaterials.empty() ? nullptr : &sharedMaterials.front(); }
    void SetMaterials(const std::vector<SceneMaterial>& inMaterials);
    std::vector<SceneMaterial> Materials() const;
    const std::string& TextureName(size_t inIndex) const;
    uint32_t LayerMask() const;
};

template <> struct FieldTraits<SceneMaterial> {
    static bool Read(const Json& inJ, SceneMaterial& outV, FieldContext& ioCtx);
    static Json Write(const SceneMaterial& inV);
    static void Copy(const SceneMaterial& inSrc, SceneMaterial& outDst, const RemapTable&) { outDst = inSrc; }
};

} // namespace eng
