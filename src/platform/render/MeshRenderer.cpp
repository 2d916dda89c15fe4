// Draws the object's mesh filter with its materials, one per sub-mesh; materials are shared by name.
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace eng {

// Keeps an object's materials as two lists, descriptions and texture names, and joins them into
// SceneMaterial values for reflection and scene files. Reflection reads through Materials and
// writes through SetMaterials, while FieldTraits turns each entry into JSON and back. Index i
// means the same material in both lists, but the name list may be shorter, so names are looked up
// through TextureName.
void MeshRenderer::SetMaterials(const std::vector<SceneMaterial>& inMaterials)
{
    sharedMaterials.clear();
    textureNames.clear();
    for (const SceneMaterial& m : inMaterials) {
        sharedMaterials.push_back(m.desc);
        textureNames.push_back(m.texture);
    }
}

std::vector<SceneMaterial> MeshRenderer::Materials() const
{
    std::vector<SceneMaterial> out;
    // Runs over the descriptions, so a missing texture name comes out empty and surplus names are
    // dropped.
    for (size_t i = 0; i < sharedMaterials.size(); ++i)
        out.push_back({sharedMaterials[i], TextureName(i)});
    return out;
}

const std::string& MeshRenderer::TextureName(size_t inIndex) const
{
    // The function returns a reference, so the fallback has to outlive the call.
    static const std::string cNone;
    return inIndex < textureNames.size() ? textureNames[inIndex] : cNone;
}

// Clamped because a shift by 32 or more is undefined: layer 40 gives bit 31, layer -1 gives bit 0.
uint32_t MeshRenderer::LayerMask() const { return 1u << uint32_t(std::clamp(layer, 0, 31)); }

bool FieldTraits<SceneMaterial>::Read(const Json& inJ, SceneMaterial& outV, FieldContext& ioCtx)
{
    if (!inJ.is_object()) {
        ioCtx.error = "a material is {\"name\": text, \"color\": [r, g, b, a], \"texture\": name, \"unlit\": bool, "
                      "\"transparent\": bool}";
        return false;
    }
    // Starts from the defaults, so absent keys do not keep what the caller's value held. After a
    // failure further down, outV is left partly filled.
    outV = SceneMaterial{};
    for (auto it = inJ.begin(); it != inJ.end(); ++it) {
        const std::string& key = it.key();
        bool ok = true;
        if (key == "name")
            ok = FieldTraits<std::string>::Read(*it, outV.desc.name, ioCtx);
        else if (key == "color" && it->is_array() && it->size() == 3) {
            // Three numbers mean full alpha: [1, 0, 0] becomes (1, 0, 0, 1). This case must stay
            // ahead of the other colour case, which reads a Vec4.
            Vec3 rgb;
            ok = FieldTraits<Vec3>::Read(*it, rgb, ioCtx);
            outV.desc.color = Vec4(rgb, 1.0f);
        } else if (key == "color")
            ok = FieldTraits<Vec4>::Read(*it, outV.desc.color, ioCtx);
        else if (key == "texture")
            ok = FieldTraits<std::string>::Read(*it, outV.texture, ioCtx);
        else if (key == "unlit")
            ok = FieldTraits<bool>::Read(*it, outV.desc.unlit, ioCtx);
        else if (key == "transparent")
            ok = FieldTraits<bool>::Read(*it, outV.desc.transparent, ioCtx);
        else if (key == "doubleSided")
            ok = FieldTraits<bool>::Read(*it, outV.desc.doubleSided, ioCtx);
        else if (key == "fog")
            ok = FieldTraits<bool>::Read(*it, outV.desc.fog, ioCtx);
        else {
            ioCtx.error = "unknown key \"" + key + "\" in a material";
            return false;
        }
        if (!ok) {
            ioCtx.error = "material \"" + key + "\": " + ioCtx.error;
            return false;
        }
    }
    return true;
}

Json FieldTraits<SceneMaterial>::Write(const SceneMaterial& inV)
{
    Json j{{"name", inV.desc.name}, {"color", FieldTraits<Vec4>::Write(inV.desc.color)}, {"unlit", inV.desc.unlit},
        {"transparent", inV.desc.transparent}, {"doubleSided", inV.desc.doubleSided}, {"fog", inV.desc.fog}};
    // Left out when empty; the reset in Read gives the empty name back.
    if (!inV.texture.empty())
        j["texture"] = inV.texture;
    return j;
}

ENG_REFLECT(MeshRenderer, eng::Component)
{
    r.Property<std::vector<SceneMaterial>>(
        "materials", [](const MeshRenderer& m) { return m.Materials(); },
        [](MeshRenderer& m, const std::vector<SceneMaterial>& v) { m.SetMaterials(v); });
    r.Field("layer", &MeshRenderer::layer);
}

} // namespace eng
