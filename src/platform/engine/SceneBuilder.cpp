// Scene documents to objects: {"objects": [ {name, tag, active, position, rotation, scale, components, children} ]}
// with {"prefab": "Name", ...overrides} includes. Errors name the file, the object path and the field.
#include "platform/engine/SceneBuilder.h"

#include "platform/engine/Engine.h"

#include <set>

namespace eng {

// Turns a scene document into a tree of detached game objects in three steps, which must run in
// order. Prepare checks the document and flattens it, with prefabs expanded, into a list where a
// parent comes before its children. BuildSome makes objects from that list, over one or more
// calls, and reads their component fields. Finish then resolves the references between objects,
// which need the whole tree. The list points into the document and the loaded prefabs instead of
// copying them, so both must stay alive and unchanged until building ends. A failing step returns
// false and leaves its message in mError.
static const std::set<std::string> cObjectKeys
    = {"name", "tag", "active", "position", "rotation", "scale", "components", "children", "prefab"};

SceneBuilder::SceneBuilder(Engine& inEngine, std::string inLabel, PrefabLoader inPrefabs)
    : mEngine(inEngine)
    , mLabel(std::move(inLabel))
    , mPrefabs(std::move(inPrefabs))
{
    // The lambda holds this builder's address, so the builder must stay in place while the context
    // is in use.
    mContext.resolvePath = [this](GameObject* inFrom, const std::string& inPath) { return Resolve(inFrom, inPath); };
}

// Returns false so that a caller can report and leave in one statement. With label "main" and
// place "object /A" the message starts "main: object /A: "; an empty place is left out.
bool SceneBuilder::Fail(const std::string& inWhere, const std::string& inWhat)
{
    mError = mLabel + (inWhere.empty() ? "" : ": " + inWhere) + ": " + inWhat;
    return false;
}

// Joins the open includes from the outermost inwards. With A and B open and inLast "A", the result
// is "A > B > A", which shows the cycle.
std::string SceneBuilder::IncludeChain(const std::string& inLast) const
{
    std::string chain;
    for (const std::string& p : mIncludes)
        chain += (chain.empty() ? "" : " > ") + p;
    if (!inLast.empty())
        chain += (chain.empty() ? "" : " > ") + inLast;
    return chain;
}

const Json* SceneBuilder::LoadPrefab(const std::string& inName, const std::string& inWhere)
{
    // A prefab is loaded once, and later includes share the document. It sits behind a unique_ptr,
    // so the layer pointers into it hold while the cache grows.
    if (auto it = mPrefabDocs.find(inName); it != mPrefabDocs.end())
        return it->second.get();
    auto doc = std::make_unique<Json>();
    std::string error;
    if (!mPrefabs || !mPrefabs(inName, *doc, error)) {
        Fail(inWhere, error.empty() ? "no prefab \"" + inName + "\"" : error);
        return nullptr;
    }
    if (!doc->is_object()) {
        Fail("prefab " + inName, "expected an object description");
        return nullptr;
    }
    return mPrefabDocs.emplace(inName, std::move(doc)).first->second.get();
}

// Recursion is bounded by cMaxDepth; nothing of the document is copied.
bool SceneBuilder::Expand(const Json& inNode, size_t inParent, const std::string& inPath, int inDepth)
{
    const std::string where = "object " + inPath;
    if (!inNode.is_object())
        return Fail(where, "expected an object description");
    if (inDepth >= cMaxDepth)
        return Fail(where, "objects nested deeper than " + std::to_string(cMaxDepth) + " levels");

    // Layers run from the node itself to the innermost prefab it includes, so the first layer that
    // has a key overrides the rest. A node with "prefab": "Lamp" gives the layers node, Lamp, and
    // then whatever Lamp includes.
    Expanded e;
    e.parent = inParent;
    const size_t includesBefore = mIncludes.size();
    for (const Json* layer = &inNode;;) {
        e.layers.push_back(layer);
        auto p = layer->find("prefab");
        if (p == layer->end())
            break;
        if (!p->is_string())
            return Fail(where, "\"prefab\" must be a prefab name");
        const std::string name = p->get<std::string>();
        // Only includes still open count as a cycle; two siblings may use the same prefab.
        for (const std::string& open : mIncludes)
            if (open == name)
                return Fail(where, "prefab \"" + name + "\" includes itself (prefab chain " + IncludeChain(name) + ")");
        // The open includes of the enclosing objects count towards this limit too, not just those
        // of this node.
        if (mIncludes.size() >= cMaxPrefabNesting)
            return Fail(where,
                "prefabs nested more than " + std::to_string(cMaxPrefabNesting) + " deep (prefab chain " + IncludeChain(name)
                    + ")");
        layer = LoadPrefab(name, where);
        if (!layer)
            return false;
        mIncludes.push_back(name);
    }

    // The outermost name decides. If it is not a string or is empty, the object fails even when a
    // prefab further in has a good one.
    const Json* name = nullptr;
    for (const Json* l : e.layers)
        if (auto n = l->find("name"); n != l->end()) {
            name = &*n;
            break;
        }
    if (!name || !name->is_string() || name->get<std::string>().empty())
        return Fail(where, "every object needs a non-empty \"name\"");
    const std::string path = inPath + "/" + name->get<std::string>();
    // Each layer is checked, even for values that an outer layer overrides. The array checks let
    // the loops over children and components iterate without testing again.
    for (const Json* l : e.layers) {
        for (auto it = l->begin(); it != l->end(); ++it)
            if (!cObjectKeys.count(it.key()))
                return Fail("object " + path, "unknown key \"" + it.key() + "\"");
        if (l->contains("components") && !(*l)["components"].is_array())
            return Fail("object " + path, "\"components\" must be an array");
        if (l->contains("children") && !(*l)["children"].is_array())
            return Fail("object " + path, "\"children\" must be an array");
    }
    // The depth limits alone do not bound the total: ten children that each include a prefab with
    // ten children already make a hundred objects, and each further level multiplies that.
    if (mObjects.size() >= cMaxObjects) {
        std::string chain = IncludeChain();
        return Fail("object " + path,
            "the scene expands to more than " + std::to_string(cMaxObjects) + " objects"
                + (chain.empty() ? "" : " (prefab chain " + chain + ")"));
    }

    const size_t index = mObjects.size();
    // The recursion below appends to mObjects, so this call keeps its own list of layer pointers
    // and an index instead of a reference to its entry.
    std::vector<const Json*> layers = e.layers;
    mObjects.push_back(std::move(e));
    // Children add up across layers instead of overriding each other, those of the innermost
    // prefab first. The includes stay open meanwhile, so a prefab that contains itself through a
    // child is caught.
    for (auto l = layers.rbegin(); l != layers.rend(); ++l)
        if (auto kids = (*l)->find("children"); kids != (*l)->end())
            for (const Json& c : *kids)
                if (!Expand(c, index, path, inDepth + 1))
                    return false;
    // Closes only the includes this node opened, so its siblings start with the chain of their
    // parent.
    mIncludes.resize(includesBefore);
    return true;
}

bool SceneBuilder::Prepare(Json&& inDoc)
{
    // Keeps the document inside the builder, because the expanded layers point into it. With the
    // other overload the caller has to keep it alive.
    mOwnedDoc = std::move(inDoc);
    return Prepare(mOwnedDoc);
}

bool SceneBuilder::Prepare(const Json& inDoc)
{
    if (!inDoc.is_object() || !inDoc.contains("objects") || !inDoc["objects"].is_array())
        return Fail("", "a scene is an object with an \"objects\" array");
    for (auto it = inDoc.begin(); it != inDoc.end(); ++it)
        if (it.key() != "objects" && it.key() != "comment")
            return Fail("", "unknown key \"" + it.key() + "\"");
    for (const Json& o : inDoc["objects"])
        if (!Expand(o, cNoParent, "", 0))
            return false;
    // Runs parallel to mObjects: slot i receives the object built from entry i, and children find
    // their parent there.
    mMade.assign(mObjects.size(), nullptr);
    return true;
}

// Continues where the last call stopped: 250 objects at 100 per call take three calls, the last
// building 50. True means no error, not that everything is built.
bool SceneBuilder::BuildSome(size_t inMaxObjects)
{
    for (size_t n = 0; n < inMaxObjects && mBuilt < mObjects.size(); ++n)
        if (!BuildObject(mObjects[mBuilt]))
            return false;
    return true;
}

// The value of inKey from the first layer that has it.
static const Json* Key(const std::vector<const Json*>& inLayers, const char* inKey)
{
    // A key that is present with a null value still counts as found and hides the value of the
    // layers behind it.
    for (const Json* l : inLayers)
        if (auto it = l->find(inKey); it != l->end())
            return &*it;
    return nullptr;
}

// Transforms are kilometre-sized; a value past a million (metres, degrees or times) is damage, and larger ones
// turn poses into infinities.
static constexpr double cMaxTransformValue = 1e6;

bool SceneBuilder::BuildObject(const Expanded& inObject)
{
    const std::vector<const Json*>& layers = inObject.layers;
    std::unique_ptr<GameObject> owned = mEngine.NewDetachedObject(Key(layers, "name")->get<std::string>());
    GameObject* obj = owned.get();
    // The parent's entry comes earlier in the list, so its slot is already filled.
    GameObject* parent = inObject.parent == cNoParent ? nullptr : mMade[inObject.parent];
    if (parent)
        mEngine.AddChild(*parent, std::move(owned), parent->Children().size());
    else
        mRoots.push_back(std::move(owned));
    // Recorded before the rest is read; mBuilt is the index of this object's own entry until this
    // line advances it.
    mMade[mBuilt++] = obj;
    std::string where = "object /" + obj->Path();

    // Takes only the error text of the transform readers. Vectors and rotations defer nothing, so
    // the shared context is not needed.
    FieldContext probe;
    if (const Json* tag = Key(layers, "tag")) {
        if (!tag->is_string())
            return Fail(where, "\"tag\" must be a string");
        obj->tag = tag->get<std::string>();
    }
    if (const Json* active = Key(layers, "active")) {
        if (!active->is_boolean())
            return Fail(where, "\"active\" must be true or false");
        obj->SetActive(active->get<bool>());
    }
    Transform* t = obj->transform();
    const Json* position = Key(layers, "position");
    if (position && !FieldTraits<Vec3>::ReadWithin(*position, t->localPosition, probe, cMaxTransformValue))
        return Fail(where, "\"position\": " + probe.error);
    const Json* rotation = Key(layers, "rotation");
    if (rotation && !FieldTraits<Quat>::ReadWithin(*rotation, t->localRotation, probe, cMaxTransformValue))
        return Fail(where, "\"rotation\": " + probe.error);
    const Json* scale = Key(layers, "scale");
    if (scale && !FieldTraits<Vec3>::ReadWithin(*scale, t->localScale, probe, cMaxTransformValue))
        return Fail(where, "\"scale\": " + probe.error);

    // Components add up like children, innermost prefab first: a component in an outer layer joins
    // one of the same class from the prefab and does not replace it.
    for (auto l = layers.rbegin(); l != layers.rend(); ++l) {
        auto comps = (*l)->find("components");
        if (comps == (*l)->end())
            continue;
        for (const Json& cj : *comps) {
            // With {"component": "Light", "type": 2} the class is Light and "type" is read as a
            // field; with {"type": "Light"} alone, "type" names the class.
            const char* selector = cj.is_object() && cj.contains(cComponentKey) ? cComponentKey : cComponentTypeKey;
            if (!cj.is_object() || !cj.contains(selector) || !cj[selector].is_string())
                return Fail(where, "each component needs a \"type\" (or \"component\") naming its class");
            std::string type = cj[selector].get<std::string>();
            const ClassInfo* info = ClassRegistry::Find(type);
            // A registered class without a create function, such as an abstract one, is refused
            // like an unknown name.
            if (!info || !info->create)
                return Fail(where, "unknown component type \"" + type + "\"");
            Component* c = obj->AddComponent(*info);
            for (auto it = cj.begin(); it != cj.end(); ++it) {
                if (it.key() == selector)
                    continue;
                const FieldInfo* f = info->FindField(it.key());
                std::string fieldWhere = where + ": component " + type + ": field \"" + it.key() + "\"";
                if (!f)
                    return Fail(where + ": component " + type, "unknown field \"" + it.key() + "\"");
                mContext.owner = obj;
                mContext.error.clear();
                size_t before = mContext.deferred.size();
                if (!f->read(*c, it.value(), mContext))
                    return Fail(fieldWhere, mContext.error);
                // One read may defer several lookups, as a list of three references does. Storing
                // the place once for each keeps mDeferredWhere in step with the deferred list,
                // which Finish relies on.
                for (size_t i = before; i < mContext.deferred.size(); ++i)
                    mDeferredWhere.push_back(fieldWhere);
            }
        }
    }
    return true;
}

bool SceneBuilder::Finish()
{
    // Each deferred reader writes through a pointer to the field it was given, so the components
    // and their reference lists must not have moved or been resized since they were read.
    for (size_t i = 0; i < mContext.deferred.size(); ++i) {
        mContext.error.clear();
        if (!mContext.deferred[i](mContext)) {
            mError = mLabel + ": " + mDeferredWhere[i] + ": " + mContext.error;
            return false;
        }
    }
    mContext.deferred.clear();
    return true;
}

GameObject* SceneBuilder::Resolve(GameObject* inFrom, const std::string& inPath) const
{
    auto split = [](const std::string& s) {
        std::vector<std::string> parts;
        size_t start = 0;
        // Empty parts are dropped, so "/A//B/" gives A and B.
        while (start <= s.size()) {
            size_t slash = s.find('/', start);
            std::string part = s.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            if (!part.empty())
                parts.push_back(part);
            if (slash == std::string::npos)
                break;
            start = slash + 1;
        }
        return parts;
    };
    std::vector<std::string> parts = split(inPath);
    GameObject* cur = nullptr;
    size_t i = 0;
    if (!inPath.empty() && inPath[0] == '/') {
        if (parts.empty())
            return nullptr;
        // Names need not be unique; the first match in order wins, here and among children below.
        for (auto& r : mRoots)
            if (r->name == parts[0]) {
                cur = r.get();
                break;
            }
        i = 1;
    } else {
        // A relative path starts at the owner, so an empty path or "." gives the owner itself.
        cur = inFrom;
    }
    bool aboveRoots = false; // ".." from a top-level object: its siblings are the other top-level objects
    for (; (cur || aboveRoots) && i < parts.size(); ++i) {
        if (parts[i] == ".")
            continue;
        if (parts[i] == "..") {
            if (aboveRoots)
                return nullptr;
            // From top-level A, "../B" steps to a null parent, sets the flag, and then looks for B
            // among the roots. A path that ends at that point gives null, since no object stands
            // above the roots.
            cur = cur->Parent();
            aboveRoots = !cur;
            continue;
        }
        GameObject* next = nullptr;
        for (auto& c : aboveRoots ? mRoots : cur->Children())
            if (c->name == parts[i]) {
                next = c.get();
                break;
            }
        // A name that is not found leaves cur null, which ends the loop and returns null.
        cur = next;
        aboveRoots = false;
    }
    return cur;
}

} // namespace eng
