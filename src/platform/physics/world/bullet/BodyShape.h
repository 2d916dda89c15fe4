// The Bullet collision shapes of one body, built from its shape descriptions. Owns every
// shape it creates (Bullet owns none, and a compound does not free its children).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btStridingMeshInterface.h>
#include <LinearMath/btTransform.h>

#include "platform/physics/world/ShapeDesc.h"

namespace eng {

using ReportFn = std::function<void(const std::string&)>;

class BodyShape {
public:
    BodyShape() = default;
    BodyShape(const BodyShape&) = delete;
    BodyShape& operator=(const BodyShape&) = delete;
    ~BodyShape() { Clear(); }

    struct BuildSettings {
        bool staticMesh = false; // meshes as triangle meshes (static bodies) or convex hulls
        bool alwaysCompound = false; // dynamic bodies, so the centre of mass can move in place
        btVector3 offset{0, 0, 0}; // shifts every child: minus the centre of mass
    };
    // Bad shapes are reported through inReport (naming inWhere) and left out.
    void Build(const std::vector<ShapeDesc>& inShapes, const BuildSettings& inSettings, const std::string& inWhere,
        const ReportFn& inReport);
    void Clear();

    // Moves every child by a new offset; only for a compound root.
    void SetOffset(const btVector3& inOffset);

    btCollisionShape* GetRoot() const { return mRoot; }
    // Which of the descriptions passed to Build a child of the root came from (Bullet's child index
    // for a compound root, ignored otherwise); -1 when there is none.
    int DescIndexOf(int inChild) const;
    bool IsEmpty() const { return mLeaves.empty(); }
    btVector3 CalculateLocalInertia(btScalar inMass) const;
    // World bounds of the children for the root placed at inRootTransform; false when empty.
    bool GetWorldAabb(const btTransform& inRootTransform, btVector3& outMin, btVector3& outMax) const;

private:
    struct Leaf {
        std::unique_ptr<btStridingMeshInterface> mesh; // declared first so it outlives its shape
        std::unique_ptr<btCollisionShape> shape;
        btTransform placement; // in the body's frame, before the offset
        int descIndex = 0; // its place among the descriptions (bad ones are left out)
    };

    std::unique_ptr<btCollisionShape> MakeLeafShape(const ShapeDesc& inDesc, bool inStaticMesh,
        std::unique_ptr<btStridingMeshInterface>& outMesh, const std::string& inWhere, const ReportFn& inReport) const;
    btTransform ChildTransform(const Leaf& inLeaf) const;

    std::vector<Leaf> mLeaves;
    std::unique_ptr<btCompoundShape> mCompound;
    btCollisionShape* mRoot = nullptr;
    btVector3 mOffset{0, 0, 0};
};

} // namespace eng
