// Transforms: world and local values through parents with rotation and scale, re-parenting, point and
// direction conversions, and aiming.
#include "EngineFixture.h"

#include <cstring>
#include <functional>
#include <vector>

#include "platform/engine/Transform.h"

using eng::GameObject;
using eng::Quat;
using eng::Transform;
using eng::Vec3;
namespace math = eng::math;

namespace {

// Checks transforms against values worked out by hand, against the matrices, and against a plain
// recursive walk up the parents. The fixture gives each test a turned and scaled parent with one
// child, so an error in the order of scaling, rotating and moving shows up in the numbers. Tests
// write local fields directly or go through setters and then read world values back. The cache
// tests at the end compare exact bits and a version number, since a stale value could otherwise
// hide within a tolerance.
class Transforms : public EngineTest {
protected:
    Transforms()
    {
        // Parent at (10, 0, 0), turned to face +x, scaled by 2.
        parent = GameObject::Create("Parent")->transform();
        parent->localPosition = {10, 0, 0};
        parent->localRotation = math::FromEuler({0, 90, 0});
        parent->localScale = Vec3(2.0f);
        child = GameObject::Create("Child", parent)->transform();
        // In world space this is scaled to (0, 0, 2), turned to (2, 0, 0) and moved to (12, 0, 0),
        // the position the tests below expect.
        child->localPosition = {0, 0, 1};
    }
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

TEST_F(Transforms, WorldValuesComeThroughTheParentsRotationAndScale)
{
    EXPECT_TRUE(Near(child->position(), {12, 0, 0}));
    EXPECT_TRUE(SameRotation(child->rotation(), math::FromEuler({0, 90, 0})));
    EXPECT_TRUE(Near(child->lossyScale(), Vec3(2.0f)));
    EXPECT_TRUE(Near(child->forward(), {1, 0, 0}));
    // A quarter turn about y takes +z to +x and +x to -z.
    EXPECT_TRUE(Near(child->right(), {0, 0, -1}));
    EXPECT_TRUE(Near(child->up(), {0, 1, 0}));
    EXPECT_TRUE(Near(child->eulerAngles(), {0, 90, 0}, 1e-3f));

    // The offset from the parent is (0, 4, -6). Undoing the quarter turn gives (6, 4, 0), and
    // dividing by the scale of 2 gives (3, 2, 0).
    child->SetPosition({10, 4, -6});
    EXPECT_TRUE(Near(child->localPosition, {3, 2, 0})) << "world (0, 4, -6) from the parent, unturned and halved";
    EXPECT_TRUE(Near(child->position(), {10, 4, -6}));

    // The setter takes a world rotation and stores what is left after the parent's: 180 - 90 = 90.
    child->SetRotation(math::FromEuler({0, 180, 0}));
    EXPECT_TRUE(SameRotation(child->localRotation, math::FromEuler({0, 90, 0})));
    child->SetEulerAngles({0, 45, 0});
    // 45 - 90 is -45, which is read back as 315 because the angles come out in positive degrees.
    EXPECT_TRUE(Near(child->localEulerAngles(), {0, 315, 0}, 1e-3f));
}

TEST_F(Transforms, DeepChainsAgreeWithTheMatrix)
{
    Transform* grandChild = GameObject::Create("GrandChild", child)->transform();
    grandChild->localPosition = {1, 2, 3};
    grandChild->localRotation = math::FromEuler({30, 20, 10});
    // The uneven scale sits on the last object and the scales above it are uniform, so no shear
    // arises and point conversion and matrix can agree.
    grandChild->localScale = {1, 2, 0.5f};
    child->localRotation = math::FromEuler({0, 0, 45});
    for (Vec3 p : {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(-2, 5, 7)}) {
        // The w of 1 makes the matrix apply its translation as well, as it must for a point.
        Vec3 viaMatrix = Vec3(grandChild->localToWorldMatrix() * glm::vec4(p, 1.0f));
        EXPECT_TRUE(Near(grandChild->TransformPoint(p), viaMatrix, 1e-3f));
        EXPECT_TRUE(Near(grandChild->InverseTransformPoint(grandChild->TransformPoint(p)), p, 1e-3f));
        Vec3 back = Vec3(grandChild->worldToLocalMatrix() * glm::vec4(viaMatrix, 1.0f));
        EXPECT_TRUE(Near(back, p, 1e-3f));
    }
    EXPECT_TRUE(Near(grandChild->position(), grandChild->parent()->TransformPoint(grandChild->localPosition)));
}

TEST_F(Transforms, PointsUseScaleDirectionsDoNot)
{
    EXPECT_TRUE(Near(parent->TransformPoint({0, 0, 1}), {12, 0, 0}));
    EXPECT_TRUE(Near(parent->InverseTransformPoint({12, 0, 0}), {0, 0, 1}));
    // The same vector as the point above: a direction is only turned, so it keeps length 1 and
    // ignores the parent's place at x = 10.
    EXPECT_TRUE(Near(parent->TransformDirection({0, 0, 1}), {1, 0, 0}));
    EXPECT_TRUE(Near(parent->InverseTransformDirection({1, 0, 0}), {0, 0, 1}));
    EXPECT_TRUE(Near(parent->TransformDirection({1, 0, 0}), {0, 0, -1}));
}

TEST_F(Transforms, SetParentKeepingTheWorldPose)
{
    Transform* free = GameObject::Create("Free")->transform();
    free->localPosition = {1, 2, 3};
    free->localRotation = math::FromEuler({0, 30, 0});
    // Keeping the world pose means rewriting the local fields: under a parent scaled by 2, the
    // local scale must become 0.5 for the world scale to stay 1.
    free->SetParent(parent);
    EXPECT_EQ(free->parent(), parent);
    EXPECT_TRUE(Near(free->position(), {1, 2, 3}));
    EXPECT_TRUE(SameRotation(free->rotation(), math::FromEuler({0, 30, 0})));
    EXPECT_TRUE(Near(free->lossyScale(), Vec3(1.0f)));
    EXPECT_TRUE(Near(free->localScale, Vec3(0.5f)));
    EXPECT_EQ(parent->childCount(), 2);
    // New children go to the end, after the Child made by the fixture.
    EXPECT_EQ(parent->GetChild(1), free);

    free->SetParent(nullptr);
    EXPECT_EQ(free->parent(), nullptr);
    EXPECT_TRUE(Near(free->localPosition, {1, 2, 3}));
    EXPECT_TRUE(Near(free->localScale, Vec3(1.0f)));
    // An object that leaves its parent becomes the last of the roots.
    EXPECT_EQ(engine->Roots().back().get(), free->gameObject());
}

TEST_F(Transforms, SetParentKeepingTheLocalPose)
{
    Transform* free = GameObject::Create("Free")->transform();
    free->localPosition = {0, 0, 1};
    // With false the local fields stay as they are, so the object jumps in the world from (0, 0,
    // 1) to (12, 0, 0).
    free->SetParent(parent, false);
    EXPECT_TRUE(Near(free->localPosition, {0, 0, 1}));
    EXPECT_TRUE(Near(free->position(), {12, 0, 0}));
    EXPECT_TRUE(Near(free->localScale, Vec3(1.0f)));
}

TEST_F(Transforms, SetParentRefusesCycles)
{
    Transform* grandChild = GameObject::Create("GrandChild", child)->transform();
    // The new parent is a descendant, and accepting it would close a loop that no walk up the
    // chain could leave. The call is refused and the old parent stays, as it does when an object
    // is given to itself.
    parent->SetParent(grandChild);
    EXPECT_EQ(parent->parent(), nullptr);
    child->SetParent(child);
    EXPECT_EQ(child->parent(), parent);
}

TEST_F(Transforms, FindByChildPath)
{
    Transform* seat = GameObject::Create("Seat", child)->transform();
    EXPECT_EQ(parent->Find("Child"), child);
    EXPECT_EQ(parent->Find("Child/Seat"), seat);
    EXPECT_EQ(parent->Find("Seat"), nullptr) << "direct children only, unless a path is given";
    // A path that matches only in part gives null, not the last object that was found.
    EXPECT_EQ(parent->Find("Child/Nope"), nullptr);
}

TEST_F(Transforms, LookAtAndRotate)
{
    Transform* t = GameObject::Create("Eye")->transform();
    t->localPosition = {1, 0, 1};
    t->LookAt({6, 0, 1});
    EXPECT_TRUE(Near(t->forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(t->eulerAngles(), {0, 90, 0}, 1e-3f));
    // The direction to its own position has no length and so cannot be turned into a rotation.
    t->LookAt({1, 0, 1}); // its own position: no change
    EXPECT_TRUE(Near(t->forward(), {1, 0, 0}));
    // The offset is (0, 5, 5), 45 degrees upwards. That is a pitch of -45, read back as 315.
    t->LookAt({1, 5, 6});
    EXPECT_TRUE(Near(t->eulerAngles(), {315, 0, 0}, 1e-3f)) << "looking up is a negative pitch";

    Transform* r = GameObject::Create("Spinner")->transform();
    r->Rotate({0, 30, 0});
    r->Rotate({0, 30, 0});
    EXPECT_TRUE(Near(r->eulerAngles(), {0, 60, 0}, 1e-3f));
    // After a yaw of 60, a quarter turn about its own x tips forward straight down. About the
    // world's x axis it would end near (0.87, -0.5, 0), so the check tells the two apart.
    r->Rotate({90, 0, 0}); // about its own x
    EXPECT_TRUE(Near(r->forward(), {0, -1, 0}, 1e-4f));
}

// What an uncached walk up the chain gives, to hold the cache to the same bits.
struct Uncached {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};
Uncached WalkUp(const Transform* inT)
{
    const Transform* p = inT->parent();
    // A root has nothing above it, so its local values are its world values, taken over without
    // any arithmetic that could change a bit.
    if (!p)
        return {inT->localPosition, inT->localRotation, inT->localScale};
    const Uncached up = WalkUp(p);
    // Floating-point results depend on the order of operations and on where the quaternion is
    // normalised. Since the results are compared bit for bit, this must match the arithmetic in
    // Transform step by step.
    return {p->TransformPoint(inT->localPosition), glm::normalize(up.rotation * inT->localRotation), up.scale * inT->localScale};
}

bool SameBits(const Uncached& inA, const Transform* inT)
{
    const Vec3 p = inT->position();
    const Quat r = inT->rotation();
    const Vec3 s = inT->lossyScale();
    // Comparing bytes separates 0.0 from -0.0, which == would treat as equal.
    return std::memcmp(&inA.position, &p, sizeof(p)) == 0 && std::memcmp(&inA.rotation, &r, sizeof(r)) == 0
        && std::memcmp(&inA.scale, &s, sizeof(s)) == 0;
}

// Cached world values follow every kind of change up the chain: a plain field written on the object
// or on any parent, a setter, a new parent, an object leaving its parent. After each, the grandchild
// reads the same bits as a fresh walk, and its version moves exactly when something above it changed.
TEST_F(Transforms, CachedWorldValuesFollowEveryChangeUpTheChain)
{
    Transform* grandChild = GameObject::Create("GrandChild", child)->transform();
    grandChild->localPosition = {1, 2, 3};
    grandChild->localRotation = math::FromEuler({30, 20, 10});
    grandChild->localScale = {1, 2, 0.5f};
    Transform* other = GameObject::Create("Other")->transform();
    other->localPosition = {-4, 1, 7};
    other->localRotation = math::FromEuler({0, 0, 60});
    other->localScale = {3, 1, 1};

    struct Change {
        const char* what;
        std::function<void()> apply;
        bool moves; // whether the grandchild's world values can change
    };
    // The changes build on each other and their order matters. "The same value again" repeats the
    // 3.0 written earlier, "old parent's field" needs the child to have moved to the other object,
    // and the last entry flips the sign of the zero set just before it.
    const std::vector<Change> changes = {
        {"nothing", [] {}, false},
        {"parent's field", [&] { parent->localPosition.x += 0.25f; }, true},
        {"parent's rotation field",
            [&] {
                parent->localRotation = math::FromEuler({5, 90, 0});
            },
            true},
        {"parent's scale field", [&] { parent->localScale.y = 3.0f; }, true},
        {"child's field",
            [&] {
                child->localRotation = math::FromEuler({0, 0, 45});
            },
            true},
        {"own field", [&] { grandChild->localPosition.z = -1.0f; }, true},
        {"own setter",
            [&] {
                grandChild->SetRotation(math::FromEuler({0, 10, 0}));
            },
            true},
        {"an unrelated object", [&] { other->localPosition.y = 9.0f; }, false},
        {"the same value again", [&] { parent->localScale.y = 3.0f; }, false},
        {"new parent, world pose kept", [&] { child->SetParent(other); }, true},
        {"new parent's field",
            [&] {
                other->localRotation = math::FromEuler({0, 45, 0});
            },
            true},
        {"old parent's field", [&] { parent->localPosition.x = 50.0f; }, false},
        {"no parent, local pose kept", [&] { child->SetParent(nullptr, false); }, true},
        {"negative zero", [&] { grandChild->localPosition.x = 0.0f; }, true},
        {"negative zero, other sign", [&] { grandChild->localPosition.x = -0.0f; }, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const uint64_t before = grandChild->worldVersion();
        // Reading here also fills the cache with the state before the change, so a cache that
        // misses the change would return old values below.
        EXPECT_TRUE(SameBits(WalkUp(grandChild), grandChild)) << "before";
        change.apply();
        EXPECT_TRUE(SameBits(WalkUp(grandChild), grandChild));
        EXPECT_NE(grandChild->worldVersion(), 0u);
        EXPECT_EQ(grandChild->worldVersion() != before, change.moves);
        EXPECT_EQ(grandChild->worldVersion(), grandChild->worldVersion()) << "reading changes nothing";
    }
}

// An object made in place of a destroyed parent is a new parent, even at the same address.
TEST_F(Transforms, ChildOfANewParentNeverReadsTheOldParentsCache)
{
    for (int i = 0; i < 20; ++i) {
        Transform* p = GameObject::Create("P")->transform();
        p->localPosition = {float(i), 0, 0};
        Transform* c = GameObject::Create("C", p)->transform();
        c->localPosition = {0, 1, 0};
        EXPECT_TRUE(Near(c->position(), {float(i), 1, 0}));
        eng::Destroy(p->gameObject());
        // Completes the destruction, so the next round's parent may get the same memory. Its x is
        // one larger, so a cache left over from the old parent would give a wrong position.
        Frames();
    }
}

} // namespace
