// The step's trigger overlaps and new solid contacts, read from the dispatcher's manifolds.
#include <algorithm>
#include <cassert>
#include <tuple>
#include <utility>

#include "platform/physics/world/bullet/WorldImpl.h"

namespace eng {

void PhysicsWorld::Impl::ScanEvents()
{
    newTriggers.clear();
    newSolid.clear();
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        int touching = -1;
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            if (manifold->getContactPoint(j).getDistance() <= 0) {
                touching = j;
                break;
            }
        }
        const BodyId id0 = IdOf(*o0);
        const BodyId id1 = IdOf(*o1);
        assert(bodies.Contains(id0) && bodies.Contains(id1) && "every collision object in the world is one of ours");
        // A compound's child index is on the point; the shape it came from is the body's to say.
        auto shapesOf = [&](int inPoint) {
            const btManifoldPoint& p = manifold->getContactPoint(inPoint);
            return std::pair{Find(id0)->shape.DescIndexOf(p.m_index0), Find(id1)->shape.DescIndexOf(p.m_index1)};
        };
        // Triggers are the bodies without contact response.
        const bool t0 = !o0->hasContactResponse();
        const bool t1 = !o1->hasContactResponse();
        if (t0 || t1) {
            if (touching >= 0) {
                const bool firstIsTrigger = t0 && (!t1 || id0.index < id1.index);
                const auto [s0, s1] = shapesOf(touching);
                if (firstIsTrigger)
                    newTriggers.push_back({PairKey(id0.index, id1.index), id0, id1, s0, s1});
                else
                    newTriggers.push_back({PairKey(id1.index, id0.index), id1, id0, s1, s0});
            }
            // A stale point would hold the overlap one step past its end.
            manifold->clearManifold();
            continue;
        }
        if (touching < 0)
            continue;
        const btManifoldPoint& point = manifold->getContactPoint(touching);
        // Bullet's normal points from body1 to body0; ours from b to a, with a the lower index.
        const float separation = float(point.getDistance());
        const auto [s0, s1] = shapesOf(touching);
        if (id0.index < id1.index)
            newSolid.push_back({PairKey(id0.index, id1.index), id0, id1, ToGlm(point.getPositionWorldOnB()),
                ToGlm(point.m_normalWorldOnB), separation, s0, s1});
        else
            newSolid.push_back({PairKey(id1.index, id0.index), id1, id0, ToGlm(point.getPositionWorldOnA()),
                -ToGlm(point.m_normalWorldOnB), separation, s1, s0});
    }

    // One overlap per pair of bodies (a compound has a manifold per child), naming its lowest shapes.
    std::sort(newTriggers.begin(), newTriggers.end(), [](const TriggerTouch& l, const TriggerTouch& r) {
        return std::tie(l.key, l.triggerShape, l.otherShape) < std::tie(r.key, r.triggerShape, r.otherShape);
    });
    newTriggers.erase(std::unique(newTriggers.begin(), newTriggers.end(),
                          [](const TriggerTouch& l, const TriggerTouch& r) { return l.key == r.key; }),
        newTriggers.end());
    triggerPairs.clear();
    newKeys.clear();
    for (const TriggerTouch& touch : newTriggers) {
        const bool entered = !std::binary_search(triggerKeys.begin(), triggerKeys.end(), touch.key);
        triggerPairs.push_back({touch.trigger, touch.other, entered, touch.triggerShape, touch.otherShape});
        newKeys.push_back(touch.key);
    }
    std::swap(triggerKeys, newKeys);

    // A compound has one manifold per child: keep the first of each pair.
    std::stable_sort(newSolid.begin(), newSolid.end(), [](const SolidTouch& l, const SolidTouch& r) { return l.key < r.key; });
    newSolid.erase(
        std::unique(newSolid.begin(), newSolid.end(), [](const SolidTouch& l, const SolidTouch& r) { return l.key == r.key; }),
        newSolid.end());
    contactBegins.clear();
    newKeys.clear();
    for (const SolidTouch& touch : newSolid) {
        newKeys.push_back(touch.key);
        if (!std::binary_search(solidKeys.begin(), solidKeys.end(), touch.key))
            contactBegins.push_back({touch.a, touch.b, touch.point, touch.normal, touch.separation, touch.shapeA, touch.shapeB});
    }
    std::swap(solidKeys, newKeys);
}

} // namespace eng
