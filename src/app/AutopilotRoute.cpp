// Planning round what is solid without the grid: the first obstacle across a straight line, and the
// turning points that go round each in turn.
#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

using eng::Vec2;

namespace {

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
            // The segment against the box's slabs, in the box's own frame: a box behind the start or
            // beyond the end does not block, however the infinite line runs.
            const Vec2 across(-ob.axis.y, ob.axis.x);
            const Vec2 o(glm::dot(-rel, ob.axis), glm::dot(-rel, across));
            const Vec2 dir(glm::dot(d, ob.axis), glm::dot(d, across));
            float lo = 0.0f, hi = len;
            for (int k = 0; k < 2 && lo <= hi; ++k) {
                if (std::fabs(dir[k]) < 1e-6f) {
                    if (std::fabs(o[k]) >= ob.halfSize[k])
                        hi = -1.0f;
                    continue;
                }
                float t0 = (-ob.halfSize[k] - o[k]) / dir[k], t1 = (ob.halfSize[k] - o[k]) / dir[k];
                if (t0 > t1)
                    std::swap(t0, t1);
                lo = std::max(lo, t0);
                hi = std::min(hi, t1);
            }
            blocked = lo <= hi;
            t = lo;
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
