// Look-ups over live objects: depth first, in scene order, active objects only unless asked.
#include "platform/engine/Engine.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"

#include <algorithm>
#include <cassert>

namespace eng {

static bool Visit(GameObject& inObject, const std::function<bool(GameObject&)>& inVisitor, bool inIncludeInactive)
{
    if (inObject.IsDestroyPending() || !inObject.IsLive())
        return true;
    if (!inIncludeInactive && !inObject.activeSelf())
        return true;
    if (!inVisitor(inObject))
        return false;
    std::vector<GameObject*> children;
    for (auto& c : inObject.Children())
        children.push_back(c.get());
    for (GameObject* c : children)
        if (!Visit(*c, inVisitor, inIncludeInactive))
            return false;
    return true;
}

void Engine::ForEachObject(const std::function<bool(GameObject&)>& inVisitor, bool inIncludeInactive) const
{
    std::vector<GameObject*> roots;
    for (auto& r : mRoots)
        roots.push_back(r.get());
    for (GameObject* r : roots)
        if (!Visit(*r, inVisitor, inIncludeInactive))
            return;
}

GameObject* Engine::FindObject(const std::string& inNameOrPath) const
{
    GameObject* found = nullptr;
    if (inNameOrPath.find('/') != std::string::npos) {
        std::string path = inNameOrPath[0] == '/' ? inNameOrPath.substr(1) : inNameOrPath;
        ForEachObject([&](GameObject& o) {
            if (o.Path() == path) {
                found = &o;
                return false;
            }
            return true;
        });
        return found;
    }
    ForEachObject([&](GameObject& o) {
        if (o.name == inNameOrPath) {
            found = &o;
            return false;
        }
        return true;
    });
    return found;
}

} // namespace eng
