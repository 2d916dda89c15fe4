// Collects a model's triangles per material name, so every piece of one material lands in one sub-mesh.
#pragma once
#include "art/Model.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace art {

class ModelBuilder {
public:
    // Placement applied to everything added from now on (identity at first).
    void SetTransform(const glm::mat4& inTransform) { mTransform = inTransform; }
    const glm::mat4& Transform() const { return mTransform; }

    // Adds a whole piece (an eng::Make* primitive, say) to the named material's sub-mesh.
    void Add(const std::string& inMaterial, const eng::MeshData& inPiece, const glm::mat4& inPlacement = glm::mat4(1.0f));

    // One flat triangle, turned so its normal points along inOutward (given in the same space as the points).
    // Triangles with no area are dropped, which lets shapes pinch to a point without special cases.
    void Triangle(const std::string& inMaterial, glm::vec3 inA, glm::vec3 inB, glm::vec3 inC, glm::vec3 inOutward,
        const glm::vec4& inTint = glm::vec4(1.0f));

    // Quad a-b-c-d around its rim as two triangles facing inOutward.
    void Quad(const std::string& inMaterial, glm::vec3 inA, glm::vec3 inB, glm::vec3 inC, glm::vec3 inD, glm::vec3 inOutward,
        const glm::vec4& inTint = glm::vec4(1.0f));

    uint32_t TriangleCount() const;

    // Sub-meshes in the order their materials were first used; materials come from the palette.
    Model Build() const;

private:
    struct Part {
        std::string material;
        eng::MeshData mesh;
    };
    Part& PartFor(const std::string& inMaterial);

    std::vector<Part> mParts;
    glm::mat4 mTransform{1.0f};
};

} // namespace art
