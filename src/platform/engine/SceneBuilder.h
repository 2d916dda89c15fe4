// Builds objects from a scene document in steps, so a load can be spread over frames.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Engine;

class SceneBuilder {
public:
    using PrefabLoader = std::function<bool(const std::string& inName, Json& outDoc, std::string& outError)>;

    // Limits that keep a damaged or hostile file from exhausting the stack, memory or time.
    static constexpr int cMaxDepth = 100; // objects inside objects
    static constexpr size_t cMaxObjects = 50000; // after prefab includes are expanded
    static constexpr size_t cMaxPrefabNesting = 16; // prefabs including prefabs

    SceneBuilder(Engine& inEngine, std::string inLabel, PrefabLoader inPrefabs);

    // Checks the document's shape and expands prefab includes, in time linear in the expanded scene.
    // The document must outlive the builder. False with Error() set.
    bool Prepare(const Json& inDoc);
    // The same for a document the builder keeps.
    bool Prepare(Json&& inDoc);
    // Creates up to inMaxObjects further objects (not live). False on an error.
    bool BuildSome(size_t inMaxObjects);
    bool AllBuilt() const { return mBuilt >= mObjects.size(); }
    // Resolves references between objects once every object exists.
    bool Finish();
    float Fraction() const { return mObjects.empty() ? 1.0f : float(mBuilt) / float(mObjects.size()); }
    size_t TotalObjects() const { return mObjects.size(); }
    const std::string& Error() const { return mError; }
    std::vector<std::unique_ptr<GameObject>> TakeRoots() { return std::move(mRoots); }

private:
    static constexpr size_t cNoParent = size_t(-1);
    // One object of the expanded scene. Its description is a stack of layers: the include in the scene first, then
    // the prefab it names, that prefab's own prefab and so on. A key is taken from the first layer that has it;
    // components and children are those of every layer, the innermost prefab's first.
    struct Expanded {
        std::vector<const Json*> layers;
        size_t parent = cNoParent; // index into mObjects; parents come before their children
    };
    bool Expand(const Json& inNode, size_t inParent, const std::string& inPath, int inDepth);
    const Json* LoadPrefab(const std::string& inName, const std::string& inWhere);
    std::string IncludeChain(const std::string& inLast = "") const;
    bool BuildObject(const Expanded& inObject);
    bool Fail(const std::string& inWhere, const std::string& inWhat);
    GameObject* Resolve(GameObject* inFrom, const std::string& inPath) const;

    Engine& mEngine;
    std::string mLabel;
    PrefabLoader mPrefabs;
    Json mOwnedDoc;
    std::map<std::string, std::unique_ptr<Json>> mPrefabDocs; // each prefab read once per load
    std::vector<std::string> mIncludes; // prefabs being expanded, outermost first
    std::vector<Expanded> mObjects; // depth first, in scene order
    std::vector<GameObject*> mMade; // built object of each entry of mObjects
    std::vector<std::unique_ptr<GameObject>> mRoots;
    FieldContext mContext;
    std::vector<std::string> mDeferredWhere; // object, component and field of each deferred reference
    size_t mBuilt = 0;
    std::string mError;
};

} // namespace eng
