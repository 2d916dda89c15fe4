// Builds and owns the Bullet collision shapes of one body.
#include "platform/physics/world/bullet/BodyShape.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "platform/base/Finite.h"
#include "platform/physics/world/bullet/BulletMath.h"

namespace eng {
namespace {

// Sizes below this are raised to it: a zero-thickness box still collides.
constexpr float cMinSize = 0.001f;
// Upper limit for a box's margin in MakeLeafShape; hulls keep whatever margin Bullet gives them.
constexpr btScalar cDefaultMargin = btScalar(0.04);

// Callers check IsFinite first: std::max returns its first argument when that is NaN, so a NaN
// would come straight through.
float SafeSize(float inValue) { return std::max(std::fabs(inValue), cMinSize); }

using base::IsFinite;

// Triangle data that Bullet reads in place; it lives as long as the shape that uses it.
class OwnedTriangleMesh final : public btTriangleIndexVertexArray {
public:
    OwnedTriangleMesh(const std::vector<glm::vec3>& inVertices, const std::vector<uint32_t>& inIndices)
        : mIndices(inIndices.begin(), inIndices.end())
    {
        mVertices.reserve(inVertices.size() * 3);
        for (const glm::vec3& v : inVertices) {
            mVertices.push_back(v.x);
            mVertices.push_back(v.y);
            mVertices.push_back(v.z);
        }
        // Bullet keeps the raw pointers set below, so both vectors must already have their final
        // size: a later push_back could move the storage.
        btIndexedMesh part;
        part.m_numTriangles = int(mIndices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mIndices.data());
        part.m_triangleIndexStride = int(3 * sizeof(int));
        part.m_numVertices = int(inVertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(mVertices.data());
        // Vertices were copied into btScalar, so this stride and the vertex type below both follow
        // the precision Bullet is built with.
        part.m_vertexStride = int(3 * sizeof(btScalar));
        part.m_indexType = PHY_INTEGER;
#ifdef BT_USE_DOUBLE_PRECISION
        part.m_vertexType = PHY_DOUBLE;
#else
        part.m_vertexType = PHY_FLOAT;
#endif
        addIndexedMesh(part, PHY_INTEGER);
    }

private:
    std::vector<btScalar> mVertices;
    std::vector<int> mIndices;
};

const char* TypeName(ShapeType inType)
{
    switch (inType) {
    case ShapeType::Box:
        return "box";
    case ShapeType::Sphere:
        return "sphere";
    case ShapeType::Capsule:
        return "capsule";
    case ShapeType::Mesh:
        return "mesh";
    }
    return "unknown";
}

} // namespace

void BodyShape::Clear()
{
    // The root only points at the compound or at a leaf's shape, both about to be freed.
    mRoot = nullptr;
    mCompound.reset(); // before its children
    mLeaves.clear();
}

void BodyShape::Build(
    const std::vector<ShapeDesc>& inShapes, const BuildSettings& inSettings, const std::string& inWhere, const ReportFn& inReport)
{
    // Frees the previous shapes, so a pointer taken from GetRoot before this call is dangling
    // afterwards and must be fetched again.
    Clear();
    mOffset = inSettings.offset;
    for (size_t i = 0; i < inShapes.size(); ++i) {
        const ShapeDesc& desc = inShapes[i];
        const std::string where = inWhere + ", shape " + std::to_string(i) + " (" + TypeName(desc.type) + ")";
        // A rotation of almost no length has no direction to normalize, so it is refused along
        // with non-finite values.
        if (!IsFinite(desc.center) || !IsFinite(desc.rotation) || glm::length(desc.rotation) < 1e-6f) {
            inReport(where + ": placement is not a finite position and rotation; shape left out");
            continue;
        }
        Leaf leaf;
        leaf.shape = MakeLeafShape(desc, inSettings.staticMesh, leaf.mesh, where, inReport);
        // MakeLeafShape has already reported the reason for a null shape.
        if (!leaf.shape)
            continue;
        leaf.placement = ToBt(desc.center, glm::normalize(desc.rotation));
        // Leaves close up over refused descriptions: if the second of three is bad, leaves 0 and 1
        // carry 0 and 2.
        leaf.descIndex = int(i);
        mLeaves.push_back(std::move(leaf));
    }

    // A root has no placement of its own, so a lone shape can serve as root only when it sits
    // exactly at the body's origin, unrotated and with no offset. The rotation is read back from
    // the matrix, so a quaternion of -1, 0, 0, 0 passes as identity too.
    const bool bare = mLeaves.size() == 1 && !inSettings.alwaysCompound && mOffset.isZero()
        && mLeaves[0].placement.getOrigin().isZero() && mLeaves[0].placement.getRotation() == btQuaternion::getIdentity();
    if (bare) {
        mRoot = mLeaves[0].shape.get();
        return;
    }
    // A body without shapes still needs one to live in the world: an empty compound.
    // Few children are cheaper to test one by one than through a tree.
    mCompound = std::make_unique<btCompoundShape>(mLeaves.size() > 4, int(mLeaves.size()));
    // Children go in by leaf order, so Bullet's child index equals the index into mLeaves;
    // DescIndexOf and SetOffset depend on that.
    for (const Leaf& leaf : mLeaves)
        mCompound->addChildShape(ChildTransform(leaf), leaf.shape.get());
    mRoot = mCompound.get();
}

int BodyShape::DescIndexOf(int inChild) const
{
    if (mLeaves.empty())
        return -1;
    // With a bare root there is one leaf and no child index to go by, so inChild is ignored.
    if (!mCompound)
        return mLeaves[0].descIndex;
    return inChild >= 0 && size_t(inChild) < mLeaves.size() ? mLeaves[size_t(inChild)].descIndex : -1;
}

void BodyShape::SetOffset(const btVector3& inOffset)
{
    assert((mCompound || inOffset.isZero()) && "only a compound root can move its children");
    mOffset = inOffset;
    if (!mCompound)
        return;
    // The last argument makes the compound recalculate its local bounds; passing true for the
    // final child alone does that once, after every child has moved.
    for (int i = 0; i < int(mLeaves.size()); ++i)
        mCompound->updateChildTransform(i, ChildTransform(mLeaves[size_t(i)]), i + 1 == int(mLeaves.size()));
}

btTransform BodyShape::ChildTransform(const Leaf& inLeaf) const
{
    btTransform t = inLeaf.placement;
    // Offset and placement are both in the body's frame, so they add without rotation. With the
    // centre of mass at (0, 1, 0) the offset is (0, -1, 0), and a shape at (0, 3, 0) lands at (0,
    // 2, 0) from the root.
    t.setOrigin(t.getOrigin() + mOffset);
    return t;
}

// Returns null after reporting when the description can't be used. outMesh is filled only for a
// static triangle mesh, and the caller must keep it alive as long as the shape.
std::unique_ptr<btCollisionShape> BodyShape::MakeLeafShape(const ShapeDesc& inDesc, bool inStaticMesh,
    std::unique_ptr<btStridingMeshInterface>& outMesh, const std::string& inWhere, const ReportFn& inReport) const
{
    switch (inDesc.type) {
    case ShapeType::Box: {
        if (!IsFinite(inDesc.halfExtents)) {
            inReport(inWhere + ": half extents are not finite; shape left out");
            return nullptr;
        }
        const btVector3 half(SafeSize(inDesc.halfExtents.x), SafeSize(inDesc.halfExtents.y), SafeSize(inDesc.halfExtents.z));
        auto box = std::make_unique<btBoxShape>(half);
        // Bullet keeps the margin inside the box; a thin box needs a thinner margin.
        const btScalar margin = std::min(cDefaultMargin, half.minAxis() * btScalar(0.5));
        // The outer size stays the same. Half extents 1, 0.01, 1 get a margin of 0.005, while 0.5
        // on each axis gets the full 0.04.
        box->setMargin(margin);
        return box;
    }
    case ShapeType::Sphere: {
        if (!IsFinite(inDesc.radius)) {
            inReport(inWhere + ": radius is not finite; shape left out");
            return nullptr;
        }
        return std::make_unique<btSphereShape>(SafeSize(inDesc.radius));
    }
    case ShapeType::Capsule: {
        if (!IsFinite(inDesc.radius) || !IsFinite(inDesc.height)) {
            inReport(inWhere + ": radius or height is not finite; shape left out");
            return nullptr;
        }
        const float radius = SafeSize(inDesc.radius);
        // Bullet wants the distance between the cap centres, not the full height: radius 0.5 and
        // height 2 give 1. A height below twice the radius gives 0, which leaves a sphere of that
        // radius.
        const float cylinder = std::max(std::fabs(inDesc.height) - 2.0f * radius, 0.0f);
        switch (inDesc.axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        case 1:
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        default:
            // Unlike the other bad values, a wrong axis is reported but the shape is still built.
            inReport(inWhere + ": axis " + std::to_string(inDesc.axis) + " is not 0, 1 or 2; using 1 (y)");
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        }
    }
    case ShapeType::Mesh:
        break;
    }

    const auto& vertices = inDesc.vertices;
    if (vertices.empty()) {
        inReport(inWhere + ": no vertices; shape left out");
        return nullptr;
    }
    for (const glm::vec3& v : vertices) {
        if (!IsFinite(v)) {
            inReport(inWhere + ": a vertex is not finite; shape left out");
            return nullptr;
        }
    }
    // A hull needs the points alone, so it returns before the index checks and bad indices don't
    // matter to it.
    if (!inStaticMesh) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (size_t i = 0; i < vertices.size(); ++i)
            hull->addPoint(ToBt(vertices[i]), i + 1 == vertices.size());
        return hull;
    }

    const auto& indices = inDesc.indices;
    if (indices.empty() || indices.size() % 3 != 0) {
        inReport(inWhere + ": " + std::to_string(indices.size()) + " indices, not a positive multiple of 3; shape left out");
        return nullptr;
    }
    for (uint32_t index : indices) {
        // Bullet reads vertices by index without a range check, so a bad index must be caught
        // before the mesh is built.
        if (index >= vertices.size()) {
            inReport(inWhere + ": index " + std::to_string(index) + " is out of range for " + std::to_string(vertices.size())
                + " vertices; shape left out");
            return nullptr;
        }
    }
    auto mesh = std::make_unique<OwnedTriangleMesh>(vertices, indices);
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    // The shape holds a plain pointer to the mesh. Moving the unique_ptr hands over ownership
    // without changing the address, so that pointer stays valid.
    outMesh = std::move(mesh);
    return shape;
}

btVector3 BodyShape::CalculateLocalInertia(btScalar inMass) const
{
    // A mass of 2 gives (2, 2, 2); with any leaf present, one of the calls below overwrites this.
    btVector3 inertia(inMass, inMass, inMass); // no shapes: unit inertia per unit mass
    if (mLeaves.size() == 1 && mLeaves[0].placement.getRotation() == btQuaternion::getIdentity())
        mLeaves[0].shape->calculateLocalInertia(inMass, inertia); // exact, and a moved centre does not change it
    else if (!mLeaves.empty())
        mRoot->calculateLocalInertia(inMass, inertia); // Bullet uses the compound's bounding box
    return inertia;
}

// Merges the bounds of the leaves one at a time instead of asking the root, so that hulls can be
// measured exactly. When it returns false the outputs are untouched.
bool BodyShape::GetWorldAabb(const btTransform& inRootTransform, btVector3& outMin, btVector3& outMax) const
{
    if (mLeaves.empty())
        return false;
    for (size_t i = 0; i < mLeaves.size(); ++i) {
        // Without a compound the leaf is the root and its placement is identity, so the root
        // transform alone places it.
        const btTransform t = mCompound ? inRootTransform * ChildTransform(mLeaves[i]) : inRootTransform;
        btVector3 lo, hi;
        if (mLeaves[i].shape->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE) {
            // Bullet's hull bounds carry the margin twice; these are exact (linear in the points).
            const auto& hull = static_cast<const btConvexHullShape&>(*mLeaves[i].shape);
            // Point 0 exists because MakeLeafShape refuses a mesh without vertices.
            lo = hi = t * hull.getUnscaledPoints()[0];
            for (int p = 1; p < hull.getNumPoints(); ++p) {
                const btVector3 v = t * hull.getUnscaledPoints()[p];
                lo.setMin(v);
                hi.setMax(v);
            }
            const btVector3 margin(hull.getMargin(), hull.getMargin(), hull.getMargin());
            lo -= margin;
            hi += margin;
        } else {
            mLeaves[i].shape->getAabb(t, lo, hi);
        }
        // The first leaf overwrites the outputs, so what the caller passed in never widens the
        // box.
        if (i == 0) {
            outMin = lo;
            outMax = hi;
        } else {
            outMin.setMin(lo);
            outMax.setMax(hi);
        }
    }
    return true;
}

} // namespace eng
