// A foam ribbon on the sea behind its object (a boat's wake): the path the object took over the last `time`
// seconds, laid on the drawn swell, widening and fading with age. The render system draws it after the sea.
#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/gpu/Material.h"
#include "platform/render/gpu/MeshData.h"
#include "platform/render/gpu/Water.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class SeaRenderer;

class TrailRenderer : public Behaviour {
public:
    float time = 3.5f; // game seconds a point of the path lives
    float minVertexDistance = 1.0f; // metres travelled (across the sea) before a new point is laid
    float startWidth = 2.2f; // of a point just laid
    float endWidth = 7.0f; // of a point about to expire
    float startAlpha = 0.6f; // fades to 0 as a point ages
    Vec4 color{0.93f, 0.97f, 1.0f, 1.0f};
    float lift = 0.08f; // above the drawn sea, so the ribbon never dips into it
    int maxPoints = 64; // the oldest points go first once there are more
    bool emitting = true; // false: no new points, and the ribbon lets go of the object
    float teleportDistance = 20.0f; // a longer jump in one frame starts a new ribbon
    int layer = 0; // 0..31, matched against the cameras' culling masks

    static constexpr int cColumns = 9; // vertices across the ribbon, so a wide one follows the swell

    // A point of the path: where the object was (world) and when (game time).
    struct Point {
        Vec3 position{0.0f};
        double born = 0.0;
        bool startsRun = false; // not joined to the point before it (after a teleport or a pause)
        uint32_t serial = 0; // counts the points laid
    };

    void OnEnable() override;
    void LateUpdate() override;

    // Forgets the path; the ribbon starts again where the object is.
    void Clear();

    // Points oldest first (the ribbon also reaches from the newest one to the object itself).
    int PointCount() const { return mCount; }
    const Point& GetPoint(int inIndex) const;

    // The ribbon at game time inTime over inSea (null: at the heights the object had), world coordinates,
    // cColumns vertices per point from one edge to the other; null when there is nothing to draw. A new mesh
    // each call: meshes are never changed in place. Linear in the points; it allocates only the mesh.
    std::shared_ptr<const MeshData> BuildMesh(double inTime, const WaterDesc* inSea) const;
    // The same at the engine's game time over the scene's sea.
    std::shared_ptr<const MeshData> BuildMesh();

    // Foam: unlit, fogged, alpha-blended from both sides.
    MaterialDesc Material() const;
    uint32_t LayerMask() const;

private:
    struct Node {
        Vec2 xz{0.0f};
        float y = 0.0f;
        float age = 0.0f;
        uint32_t serial = 0;
        bool startsRun = false;
    };

    int Capacity() const;
    void Push(const Vec3& inPosition, double inNow, bool inStartsRun);
    void DropExpired(double inNow);
    const SeaRenderer* FindSea();

    std::vector<Point> mPoints; // ring of Capacity() points; allocated once
    int mFirst = 0;
    int mCount = 0;
    uint32_t mSerial = 0;
    bool mRunOpen = false; // the newest point belongs to the ribbon that follows the object
    Vec3 mAnchor{0.0f}; // where the next ribbon starts
    Vec3 mLastPosition{0.0f}; // of the previous frame, for teleports
    bool mHasLast = false;
    Vec3 mRestPosition{0.0f}; // the object counts as still while it stays near here
    double mRestSince = 0.0; // so a stopped object's end of the ribbon ages like the rest
    Ref<SeaRenderer> mSea;
    mutable std::vector<Node> mNodes; // scratch for BuildMesh
};

} // namespace eng
