// Planning round what is solid without the grid: the first obstacle across a straight line, and the
// turning points that go round each in turn.
#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

using eng::Vec2;

namespace {

float Cross(Vec2 inA, Vec2 inB) { return inA.x * inB.y - inA.y * inB.x; }

// The nearest obstacle across the straight line inFrom -> inTo, or nullptr. One the line starts inside is
// passed over: the boat is already there, and the way out is whatever way it faces.
const Autopilot::Obstacle* FirstBlock(const std::vector<Autopilot::Obstacle>& inObstacles, Vec2 inFrom, Vec2 inTo)
{
    Vec2 d = inTo - inFrom;
    float len = glm::length(d);
    if (len < 1e-3f)
        return nullptr;
    d /= len;
    const Autopilot::Obstacle* first = nullptr;
    float firstT = 0.0f;
    for (const Autopilot::Obstacle& ob : inObstacles) {
        if (autopilot::Contains(ob, inFrom) || autopilot::Contains(ob, inTo))
            continue;
        Vec2 rel = ob.center - inFrom;
        float t = glm::dot(rel, d);
        bool blocked;
        if (ob.radius > 0.0f) {
            // Closest approach of the segment to the centre.
            Vec2 closest = d * std::clamp(t, 0.0f, len);
            blocked = glm::length(rel - closest) < ob.radius;
        } else {
            // A box is missed when all its corners lie on one side of the line, or it lies beyond an end.
            float reach = glm::length(ob.halfSize);
            int pos = 0;
            for (Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)})
                pos += Cross(d, rel + corner * ob.halfSize) > 0.0f ? 1 : 0;
            blocked = pos != 0 && pos != 4 && t > -reach && t < len + reach;
        }
        if (blocked && (!first || t < firstT)) {
            first = &ob;
            firstT = t;
        }
    }
    return first;
}

} // namespace

std::vector<Vec2> Autopilot::Route(const std::vector<Obstacle>& inObstacles, Vec2 inFrom, const std::vector<Vec2>& inVia)
{
    std::vector<Vec2> route{inFrom};
    route.insert(route.end(), inVia.begin(), inVia.end());
    for (size_t i = 0, added = 0; i + 1 < route.size() && added < 24;) {
        const Obstacle* ob = FirstBlock(inObstacles, route[i], route[i + 1]);
        if (!ob) {
            ++i;
            continue;
        }
        Vec2 d = glm::normalize(route[i + 1] - route[i]);
        Vec2 side(-d.y, d.x);
        float sign = glm::dot(ob->center - route[i], side) > 0.0f ? -1.0f : 1.0f;
        float reach = ob->radius > 0.0f ? ob->radius : glm::length(ob->halfSize);
        route.insert(route.begin() + long(i + 1), ob->center + side * (sign * (reach + 1.0f)));
        ++added;
    }
    return route;
}
