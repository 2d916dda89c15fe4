// Reflection of component classes: the fields scene files may set and the methods callable by name.
// One registry serves scene loading, delayed calls, button bindings, copying and the automation driver.
#pragma once

#include "platform/base/Parse.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace eng {

using Json = nlohmann::json;

// In a scene file, a component's class is named by "component" or, in older files, by "type"; with "component"
// every other key (a light's "type" too) is a field.
inline constexpr const char* cComponentKey = "component";
inline constexpr const char* cComponentTypeKey = "type";

// Source object or component -> its copy, for remapping references inside a copied subtree.
using RemapTable = std::unordered_map<const Object*, Object*>;

// What a field's reader needs while a scene is built: path resolution happens after every object exists.
struct FieldContext {
    GameObject* owner = nullptr;
    std::string error;
    // Resolves "/A/B" (scene root), "./child", "../sibling" or "child" relative to owner; nullptr when absent.
    std::function<GameObject*(GameObject* inFrom, const std::string& inPath)> resolvePath;
    std::vector<std::function<bool(FieldContext&)>> deferred;
};

// Conversion of one field type to and from scene JSON, and copying with remapped references.
template <class T, class Enable = void> struct FieldTraits;

struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const Json&, FieldContext&)> read;
    std::function<Json(const Component&)> write;
    std::function<void(const Component&, Component&, const RemapTable&)> copy;
};

struct MethodInfo {
    std::string name;
    bool takesArgument = false;
    // Returns false (with a message) when the argument does not convert.
    std::function<bool(Component&, const std::string&, std::string*)> call;
};

struct ClassInfo {
    std::string name;
    std::string baseName;
    const ClassInfo* base = nullptr;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create; // empty for abstract classes
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(const std::string& inName) const; // searches base classes too
    const MethodInfo* FindMethod(const std::string& inName) const; // searches base classes too
    bool IsA(const ClassInfo& inOther) const;
    // Every field of this class and its bases, bases first.
    std::vector<const FieldInfo*> AllFields() const;
};

class ClassRegistry {
public:
    static void Register(std::unique_ptr<ClassInfo> inInfo);
    static const ClassInfo* Find(const std::string& inName);
    static const ClassInfo* Find(std::type_index inType);
    static std::vector<const ClassInfo*> All();
};

template <class C> class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& ioInfo)
        : mInfo(ioInfo)
    {
    }

    template <class T> ClassBuilder& Field(const char* inName, T C::*inMember)
    {
        FieldInfo f;
        f.name = inName;
        f.read = [inMember](Component& ioC, const Json& inJ, FieldContext& ioCtx) {
            return FieldTraits<T>::Read(inJ, static_cast<C&>(ioC).*inMember, ioCtx);
        };
        f.write = [inMember](const Component& inC) { return FieldTraits<T>::Write(static_cast<const C&>(inC).*inMember); };
        f.copy = [inMember](const Component& inSrc, Component& ioDst, const RemapTable& inRemap) {
            FieldTraits<T>::Copy(static_cast<const C&>(inSrc).*inMember, static_cast<C&>(ioDst).*inMember, inRemap);
        };
        mInfo.fields.push_back(std::move(f));
        return *this;
    }

    // A field reached through accessors (for values kept in another form inside the class).
    template <class T>
    ClassBuilder& Property(const char* inName, std::function<T(const C&)> inGet, std::function<void(C&, const T&)> inSet)
    {
        FieldInfo f;
        f.name = inName;
        f.read = [inSet](Component& ioC, const Json& inJ, FieldContext& ioCtx) {
            T v{};
            if (!FieldTraits<T>::Read(inJ, v, ioCtx))
                return false;
            inSet(static_cast<C&>(ioC), v);
            return true;
        };
        f.write = [inGet](const Component& inC) { return FieldTraits<T>::Write(inGet(static_cast<const C&>(inC))); };
        f.copy = [inGet, inSet](const Component& inSrc, Component& ioDst, const RemapTable&) {
            inSet(static_cast<C&>(ioDst), inGet(static_cast<const C&>(inSrc)));
        };
        mInfo.fields.push_back(std::move(f));
        return *this;
    }

    ClassBuilder& Method(const char* inName, void (C::*inMethod)())
    {
        mInfo.methods.push_back({inName, false, [inMethod](Component& ioC, const std::string&, std::string*) {
                                     (static_cast<C&>(ioC).*inMethod)();
                                     return true;
                                 }});
        return *this;
    }
    ClassBuilder& Method(const char* inName, void (C::*inMethod)(std::string))
    {
        mInfo.methods.push_back({inName, true, [inMethod](Component& ioC, const std::string& inArg, std::string*) {
                                     (static_cast<C&>(ioC).*inMethod)(inArg);
                                     return true;
                                 }});
        return *this;
    }
    ClassBuilder& Method(const char* inName, void (C::*inMethod)(const std::string&))
    {
        mInfo.methods.push_back({inName, true, [inMethod](Component& ioC, const std::string& inArg, std::string*) {
                                     (static_cast<C&>(ioC).*inMethod)(inArg);
                                     return true;
                                 }});
        return *this;
    }
    ClassBuilder& Method(const char* inName, void (C::*inMethod)(int))
    {
        mInfo.methods.push_back({inName, true, [inMethod](Component& ioC, const std::string& inArg, std::string* outError) {
                                     // Strict: no spaces, no '+', nothing past what an int holds.
                                     const std::optional<int64_t> v = base::ParseInt(inArg, INT32_MIN, INT32_MAX);
                                     if (!v) {
                                         if (outError)
                                             *outError = "argument \"" + inArg + "\" is not a whole number an int holds";
                                         return false;
                                     }
                                     (static_cast<C&>(ioC).*inMethod)(int(*v));
                                     return true;
                                 }});
        return *this;
    }

private:
    ClassInfo& mInfo;
};

template <class C> struct ClassRegistrar {
    ClassRegistrar(const char* inName, const char* inBase, void (*inReflect)(ClassBuilder<C>&))
    {
        auto info = std::make_unique<ClassInfo>();
        info->name = inName;
        std::string base = inBase;
        if (auto p = base.rfind("::"); p != std::string::npos)
            base = base.substr(p + 2);
        info->baseName = base;
        info->type = typeid(C);
        if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
            info->create = [] { return std::unique_ptr<Component>(new C()); };
        ClassBuilder<C> b(*info);
        if (inReflect)
            inReflect(b);
        ClassRegistry::Register(std::move(info));
    }
};

// Declares the reflection of a class next to its definition:
//   ENG_REFLECT(GameManager, eng::Behaviour) { r.Field("totalCoins", &GameManager::totalCoins); }
#define ENG_REFLECT(Class, Base)                                                                         \
    static void EngReflect_##Class(::eng::ClassBuilder<Class>& r);                                       \
    static const ::eng::ClassRegistrar<Class> sEngRegistrar_##Class(#Class, #Base, &EngReflect_##Class); \
    static void EngReflect_##Class([[maybe_unused]] ::eng::ClassBuilder<Class>& r)

// ---- field traits ----

// Largest magnitude a floating-point field takes from a scene: far beyond any real value, yet small enough that
// squares and products of a few such numbers stay finite in float.
inline constexpr double cMaxSceneFloat = 1e12;

// A finite number of at most inMaxAbs in size; false with a message otherwise.
bool ReadFiniteNumber(const Json& inJ, double inMaxAbs, double& outV, std::string& outError);
// An integer within [inLo, inHi]; false with a message otherwise.
bool ReadIntegerIn(const Json& inJ, long long inLo, unsigned long long inHi, long long& outV, std::string& outError);

template <class T> struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const Json& inJ, T& outV, FieldContext& ioCtx)
    {
        if (!inJ.is_number()) {
            ioCtx.error = "expected a number";
            return false;
        }
        if constexpr (std::is_integral_v<T>) {
            if (!inJ.is_number_integer()) {
                ioCtx.error = "expected an integer";
                return false;
            }
            static_assert(sizeof(T) <= sizeof(long long), "wider integers are not read from scenes");
            long long v = 0;
            if (!ReadIntegerIn(inJ, (long long)(std::numeric_limits<T>::min()),
                    (unsigned long long)(std::numeric_limits<T>::max()), v, ioCtx.error))
                return false;
            outV = T(v);
        } else {
            double v = 0;
            if (!ReadFiniteNumber(inJ, cMaxSceneFloat, v, ioCtx.error))
                return false;
            outV = T(v);
        }
        return true;
    }
    static Json Write(const T& inV) { return inV; }
    static void Copy(const T& inSrc, T& outDst, const RemapTable&) { outDst = inSrc; }
};

template <> struct FieldTraits<bool> {
    static bool Read(const Json& inJ, bool& outV, FieldContext& ioCtx)
    {
        if (!inJ.is_boolean()) {
            ioCtx.error = "expected true or false";
            return false;
        }
        outV = inJ.get<bool>();
        return true;
    }
    static Json Write(bool inV) { return inV; }
    static void Copy(bool inSrc, bool& outDst, const RemapTable&) { outDst = inSrc; }
};

template <class T> struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Read(const Json& inJ, T& outV, FieldContext& ioCtx)
    {
        if (!inJ.is_number_integer()) {
            ioCtx.error = "expected an integer enumeration value";
            return false;
        }
        // Within the underlying type, and below a closing Count where the enumeration has one.
        using U = std::underlying_type_t<T>;
        unsigned long long hi = (unsigned long long)(std::numeric_limits<U>::max());
        long long lo = (long long)(std::numeric_limits<U>::min());
        if constexpr (requires { T::Count; }) {
            lo = 0;
            hi = (unsigned long long)(U(T::Count)) - 1;
        }
        long long v = 0;
        if (!ReadIntegerIn(inJ, lo, hi, v, ioCtx.error))
            return false;
        outV = T(U(v));
        return true;
    }
    static Json Write(T inV) { return int(inV); }
    static void Copy(T inSrc, T& outDst, const RemapTable&) { outDst = inSrc; }
};

template <> struct FieldTraits<std::string> {
    static bool Read(const Json& inJ, std::string& outV, FieldContext& ioCtx)
    {
        if (!inJ.is_string()) {
            ioCtx.error = "expected a string";
            return false;
        }
        outV = inJ.get<std::string>();
        return true;
    }
    static Json Write(const std::string& inV) { return inV; }
    static void Copy(const std::string& inSrc, std::string& outDst, const RemapTable&) { outDst = inSrc; }
};

template <int N> struct VecFieldTraits {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool Read(const Json& inJ, V& outV, FieldContext& ioCtx) { return ReadWithin(inJ, outV, ioCtx, cMaxSceneFloat); }
    // Each element finite and at most inMaxAbs in size.
    static bool ReadWithin(const Json& inJ, V& outV, FieldContext& ioCtx, double inMaxAbs)
    {
        if (!inJ.is_array() || inJ.size() != size_t(N)) {
            ioCtx.error = "expected an array of " + std::to_string(N) + " numbers";
            return false;
        }
        V v{};
        for (int i = 0; i < N; ++i) {
            if (!inJ[i].is_number()) {
                ioCtx.error = "expected an array of " + std::to_string(N) + " numbers";
                return false;
            }
            double e = 0;
            if (!ReadFiniteNumber(inJ[i], inMaxAbs, e, ioCtx.error)) {
                ioCtx.error = "element " + std::to_string(i) + ": " + ioCtx.error;
                return false;
            }
            v[i] = float(e);
        }
        outV = v;
        return true;
    }
    static Json Write(const V& inV)
    {
        Json a = Json::array();
        for (int i = 0; i < N; ++i)
            a.push_back(inV[i]);
        return a;
    }
    static void Copy(const V& inSrc, V& outDst, const RemapTable&) { outDst = inSrc; }
};
template <> struct FieldTraits<Vec2> : VecFieldTraits<2> {
};
template <> struct FieldTraits<Vec3> : VecFieldTraits<3> {
};
template <> struct FieldTraits<Vec4> : VecFieldTraits<4> {
};

// Rotations are written as Euler angles in degrees.
template <> struct FieldTraits<Quat> {
    static bool Read(const Json& inJ, Quat& outV, FieldContext& ioCtx) { return ReadWithin(inJ, outV, ioCtx, cMaxSceneFloat); }
    static bool ReadWithin(const Json& inJ, Quat& outV, FieldContext& ioCtx, double inMaxAbs)
    {
        Vec3 e;
        if (!VecFieldTraits<3>::ReadWithin(inJ, e, ioCtx, inMaxAbs))
            return false;
        outV = math::FromEuler(e);
        return true;
    }
    static Json Write(const Quat& inV) { return VecFieldTraits<3>::Write(math::ToEuler(inV)); }
    static void Copy(const Quat& inSrc, Quat& outDst, const RemapTable&) { outDst = inSrc; }
};

// References to objects and components: a scene path; resolved after the whole scene exists.
template <class T> struct FieldTraits<Ref<T>> {
    static bool Read(const Json& inJ, Ref<T>& outV, FieldContext& ioCtx)
    {
        if (inJ.is_null()) {
            outV = nullptr;
            return true;
        }
        if (!inJ.is_string()) {
            ioCtx.error = "expected a path such as \"/Canvas/Panel\" or null";
            return false;
        }
        std::string path = inJ.get<std::string>();
        GameObject* owner = ioCtx.owner;
        Ref<T>* target = &outV;
        ioCtx.deferred.push_back([path, owner, target](FieldContext& ioC) {
            GameObject* o = ioC.resolvePath(owner, path);
            if (!o) {
                ioC.error = "no object at \"" + path + "\"";
                return false;
            }
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = o;
            } else {
                T* c = o->GetComponent<T>();
                if (!c) {
                    ioC.error = "object \"" + path + "\" has no component of the expected type";
                    return false;
                }
                *target = c;
            }
            return true;
        });
        return true;
    }
    static Json Write(const Ref<T>& inV)
    {
        T* t = inV.Get();
        if (!t)
            return nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            return t->Path();
        else
            return t->gameObject()->Path();
    }
    static void Copy(const Ref<T>& inSrc, Ref<T>& outDst, const RemapTable& inRemap)
    {
        T* t = inSrc.Get();
        auto it = t ? inRemap.find(static_cast<const Object*>(t)) : inRemap.end();
        outDst = it != inRemap.end() ? static_cast<T*>(it->second) : t;
    }
};

template <class T> struct FieldTraits<std::vector<T>> {
    static bool Read(const Json& inJ, std::vector<T>& outV, FieldContext& ioCtx)
    {
        if (!inJ.is_array()) {
            ioCtx.error = "expected an array";
            return false;
        }
        // Reserve first: deferred reference readers keep pointers to the elements.
        outV.clear();
        outV.resize(inJ.size());
        for (size_t i = 0; i < inJ.size(); ++i) {
            if (!FieldTraits<T>::Read(inJ[i], outV[i], ioCtx)) {
                ioCtx.error = "element " + std::to_string(i) + ": " + ioCtx.error;
                return false;
            }
        }
        return true;
    }
    static Json Write(const std::vector<T>& inV)
    {
        Json a = Json::array();
        for (auto& e : inV)
            a.push_back(FieldTraits<T>::Write(e));
        return a;
    }
    static void Copy(const std::vector<T>& inSrc, std::vector<T>& outDst, const RemapTable& inRemap)
    {
        outDst.resize(inSrc.size());
        for (size_t i = 0; i < inSrc.size(); ++i)
            FieldTraits<T>::Copy(inSrc[i], outDst[i], inRemap);
    }
};

// Calls a reflected method by name; false with a message when the class has no such method.
bool CallMethod(Component& inTarget, const std::string& inMethod, const std::string& inArgument, std::string* outError);

} // namespace eng
