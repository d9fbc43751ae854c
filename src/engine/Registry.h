#pragma once
// Component and record types register their fields once. The same table loads them from JSON, copies them
// when a template is instantiated, and remaps references that point inside the copied tree.
//
//   Registry::Get().Register<CharacterHealth>("CharacterHealth")
//       .Field("maxHealth", &CharacterHealth::maxHealth)
//       .Field("head", &CharacterHealth::head);
#include <functional>
#include <limits>
#include <utility>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace rf {

using Json = nlohmann::json;

/// A data error; the message names the file, the object path and the field.
class LoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// State of one load: where we are (for messages), the assets, and references waiting for the tree.
struct LoadContext {
    std::string file;
    std::string objectPath;
    std::string field;
    Assets* assets = nullptr;
    /// Objects from the root down to the one being built (1 at a root), and objects built so far, both
    /// counting the objects of placed templates.
    int depth = 0;
    size_t objectCount = 0;
    /// Finds an object by a path inside the file being loaded; null when there is none.
    std::function<GameObject*(const std::string&)> resolvePath;
    struct PendingRef {
        std::string path, objectPath, field;
        std::function<bool(GameObject*)> assign;  // false when the object lacks the wanted component
        std::string wanted;
    };
    std::vector<PendingRef> pendingRefs;

    [[noreturn]] void Fail(const std::string& problem) const;
    /// Resolves every reference collected during the load; throws on the first that does not resolve.
    void ResolveRefs();
};

/// Maps objects of the source tree to their copies while a tree is cloned.
struct CloneContext {
    std::unordered_map<const Object*, Object*> map;
    template <class T>
    T* Remap(T* p) const {
        if (!p) return nullptr;
        auto it = map.find(static_cast<const Object*>(p));
        return it == map.end() ? p : static_cast<T*>(it->second);
    }
};

struct FieldInfo {
    std::string name;
    std::function<void(void* object, const Json& value, LoadContext& ctx)> load;
    std::function<void(const void* src, void* dst, const CloneContext& ctx)> copy;
    std::function<Json(const void* object)> save;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // null for plain records
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(const std::string& n) const;
};

template <class M, class Enable = void>
struct FieldTraits;

/// Loads one value through the traits of its kind. Null means "none" only for a single reference or
/// asset (kinds whose traits say kTakesNull); anywhere else, in a list too, it is a wrong type.
template <class M>
void LoadValue(M& m, const Json& v, LoadContext& ctx, bool inList = false);

class Registry {
  public:
    static Registry& Get();

    template <class T>
    class Builder {
      public:
        explicit Builder(TypeInfo& i) : info(i) {}
        template <class C, class M>
        Builder& Field(const char* name, M C::*member) {
            static_assert(std::is_base_of_v<C, T>, "field must belong to the type or a base");
            FieldInfo f;
            f.name = name;
            f.load = [member](void* obj, const Json& v, LoadContext& ctx) {
                LoadValue(static_cast<T*>(obj)->*member, v, ctx);
            };
            f.copy = [member](const void* src, void* dst, const CloneContext& ctx) {
                FieldTraits<M>::Copy(static_cast<const T*>(src)->*member, static_cast<T*>(dst)->*member, ctx);
            };
            f.save = [member](const void* obj) {
                return FieldTraits<M>::Save(static_cast<const T*>(obj)->*member);
            };
            info.fields.push_back(std::move(f));
            return *this;
        }
        /// A field of a record the object shares with others through `handle` (a definition many live
        /// objects point at). Loading writes into the object's own copy of the record (a null handle
        /// starts from the record's defaults); instantiating shares the handle, copying no field of it.
        template <class R, class M>
        Builder& SharedField(const char* name, std::shared_ptr<const R> T::*handle, M R::*member) {
            FieldInfo f;
            f.name = name;
            f.load = [handle, member](void* obj, const Json& v, LoadContext& ctx) {
                std::shared_ptr<const R>& h = static_cast<T*>(obj)->*handle;
                auto own = h ? std::make_shared<R>(*h) : std::make_shared<R>();
                LoadValue((*own).*member, v, ctx);
                h = std::move(own);
            };
            f.copy = [handle](const void* src, void* dst, const CloneContext&) {
                static_cast<T*>(dst)->*handle = static_cast<const T*>(src)->*handle;
            };
            f.save = [handle, member](const void* obj) {
                static const R defaults{};
                const std::shared_ptr<const R>& h = static_cast<const T*>(obj)->*handle;
                return FieldTraits<M>::Save((h ? *h : defaults).*member);
            };
            info.fields.push_back(std::move(f));
            return *this;
        }
        /// Takes over the fields of a registered base type.
        template <class B>
        Builder& Base() {
            static_assert(std::is_base_of_v<B, T>);
            const TypeInfo* b = Registry::Get().Find(typeid(B));
            if (!b) throw std::logic_error("base type registered after its derived type");
            for (const FieldInfo& bf : b->fields) {
                FieldInfo f = bf;
                auto load = bf.load;
                auto copy = bf.copy;
                auto save = bf.save;
                // Pointers to T and B differ when B is not the first base; adjust through casts.
                f.load = [load](void* obj, const Json& v, LoadContext& ctx) {
                    load(static_cast<B*>(static_cast<T*>(obj)), v, ctx);
                };
                f.copy = [copy](const void* s, void* d, const CloneContext& ctx) {
                    copy(static_cast<const B*>(static_cast<const T*>(s)), static_cast<B*>(static_cast<T*>(d)),
                         ctx);
                };
                f.save = [save](const void* obj) {
                    return save(static_cast<const B*>(static_cast<const T*>(obj)));
                };
                info.fields.push_back(std::move(f));
            }
            return *this;
        }

      private:
        TypeInfo& info;
    };

    /// A component type, loadable by its name from template and scene data.
    template <class T>
    Builder<T> Register(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>);
        TypeInfo& info = Add(name, typeid(T));
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        return Builder<T>(info);
    }
    /// A plain record type (catalog entries, settings blocks) loaded as a JSON object.
    template <class T>
    Builder<T> RegisterRecord(const std::string& name) {
        return Builder<T>(Add(name, typeid(T)));
    }

    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index type) const;

    /// Loads the fields of a registered object from a JSON object; unknown keys are errors.
    void LoadFields(const TypeInfo& info, void* object, const Json& value, LoadContext& ctx,
                    const std::vector<std::string>& skipKeys = {}) const;
    void CopyFields(const TypeInfo& info, const void* src, void* dst, const CloneContext& ctx) const;

  private:
    TypeInfo& Add(const std::string& name, std::type_index type);
    std::map<std::string, std::unique_ptr<TypeInfo>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};

// ---- How each kind of field reads from JSON, copies and saves --------------------------------------

float JsonNumber(const Json& v, LoadContext& ctx);
/// A short description of a value for error lines: scalars as written (long strings cut), lists and
/// objects by kind only, so a deeply nested value is never walked.
std::string JsonBrief(const Json& v);
Vec3 JsonVec3(const Json& v, LoadContext& ctx);
Color JsonColor(const Json& v, LoadContext& ctx);
Curve JsonCurve(const Json& v, LoadContext& ctx);

/// An integer that fits I; anything else (a fraction, a number past I's range) is a load error.
template <class I>
I JsonInteger(const Json& v, LoadContext& ctx) {
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<I>::max())) return static_cast<I>(u);
    } else if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        if (std::in_range<I>(i)) return static_cast<I>(i);
    } else {
        ctx.Fail("expected an integer");
    }
    ctx.Fail("integer " + v.dump() + " is out of range");
}

template <class M>
struct FieldTraits<M, std::enable_if_t<std::is_arithmetic_v<M> || std::is_enum_v<M>>> {
    static void Load(M& m, const Json& v, LoadContext& ctx) {
        if constexpr (std::is_same_v<M, bool>) {
            if (v.is_boolean())
                m = v.get<bool>();
            else if (v.is_number_integer())
                m = v.get<int>() != 0;
            else
                ctx.Fail("expected true or false");
        } else if constexpr (std::is_enum_v<M>) {
            m = static_cast<M>(JsonInteger<int>(v, ctx));
        } else if constexpr (std::is_integral_v<M>) {
            m = JsonInteger<M>(v, ctx);
        } else {
            m = static_cast<M>(JsonNumber(v, ctx));
        }
    }
    static void Copy(const M& s, M& d, const CloneContext&) { d = s; }
    static Json Save(const M& m) {
        if constexpr (std::is_enum_v<M>)
            return static_cast<int>(m);
        else
            return m;
    }
};

template <>
struct FieldTraits<std::string> {
    static void Load(std::string& m, const Json& v, LoadContext& ctx) {
        if (!v.is_string()) ctx.Fail("expected a string");
        m = v.get<std::string>();
    }
    static void Copy(const std::string& s, std::string& d, const CloneContext&) { d = s; }
    static Json Save(const std::string& m) { return m; }
};

template <>
struct FieldTraits<Vec3> {
    static void Load(Vec3& m, const Json& v, LoadContext& ctx) { m = JsonVec3(v, ctx); }
    static void Copy(const Vec3& s, Vec3& d, const CloneContext&) { d = s; }
    static Json Save(const Vec3& m) { return Json::array({m.x, m.y, m.z}); }
};

template <>
struct FieldTraits<Vec2> {
    static void Load(Vec2& m, const Json& v, LoadContext& ctx) {
        if (!v.is_array() || v.size() != 2) ctx.Fail("expected [x, y]");
        m = {JsonNumber(v[0], ctx), JsonNumber(v[1], ctx)};
    }
    static void Copy(const Vec2& s, Vec2& d, const CloneContext&) { d = s; }
    static Json Save(const Vec2& m) { return Json::array({m.x, m.y}); }
};

/// Rotations are written as Euler angles in degrees [x, y, z].
template <>
struct FieldTraits<Quat> {
    static void Load(Quat& m, const Json& v, LoadContext& ctx) { m = Quat::Euler(JsonVec3(v, ctx)); }
    static void Copy(const Quat& s, Quat& d, const CloneContext&) { d = s; }
    static Json Save(const Quat& m) {
        Vec3 e = m.EulerAngles();
        return Json::array({e.x, e.y, e.z});
    }
};

template <>
struct FieldTraits<Color> {
    static void Load(Color& m, const Json& v, LoadContext& ctx) { m = JsonColor(v, ctx); }
    static void Copy(const Color& s, Color& d, const CloneContext&) { d = s; }
    static Json Save(const Color& m) { return Json::array({m.r, m.g, m.b, m.a}); }
};

template <>
struct FieldTraits<Curve> {
    static void Load(Curve& m, const Json& v, LoadContext& ctx) { m = JsonCurve(v, ctx); }
    static void Copy(const Curve& s, Curve& d, const CloneContext&) { d = s; }
    static Json Save(const Curve& m) {
        Json a = Json::array();
        for (auto& k : m.Keys()) a.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
        return a;
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static void Load(std::vector<E>& m, const Json& v, LoadContext& ctx) {
        if (!v.is_array()) ctx.Fail("expected a list");
        m.clear();
        m.resize(v.size());
        std::string field = ctx.field;
        for (size_t i = 0; i < v.size(); ++i) {
            ctx.field = field + "[" + std::to_string(i) + "]";
            LoadValue(m[i], v[i], ctx, true);
        }
        ctx.field = field;
    }
    static void Copy(const std::vector<E>& s, std::vector<E>& d, const CloneContext& ctx) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<E>::Copy(s[i], d[i], ctx);
    }
    static Json Save(const std::vector<E>& m) {
        Json a = Json::array();
        for (auto& e : m) a.push_back(FieldTraits<E>::Save(e));
        return a;
    }
};

/// A reference by path inside the file ("Hip/Torso/Head"; "" is the file's root); null for none.
template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr bool kTakesNull = true;
    static void Load(Ref<T>& m, const Json& v, LoadContext& ctx) {
        m.Reset();
        if (v.is_null()) return;
        if (!v.is_string()) ctx.Fail("expected an object path");
        Ref<T>* target = &m;
        LoadContext::PendingRef p;
        p.path = v.get<std::string>();
        p.objectPath = ctx.objectPath;
        p.field = ctx.field;
        p.assign = [target](GameObject* o) {
            T* found = nullptr;
            if constexpr (std::is_same_v<T, GameObject>)
                found = o;
            else if constexpr (std::is_same_v<T, Transform>)
                found = &o->transform;
            else
                found = o->GetComponent<T>();
            target->Reset(found);
            return found != nullptr;
        };
        if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>)
            p.wanted = "object";
        else {
            const TypeInfo* t = Registry::Get().Find(typeid(T));
            p.wanted = t ? t->name : "component";
        }
        ctx.pendingRefs.push_back(std::move(p));
    }
    static void Copy(const Ref<T>& s, Ref<T>& d, const CloneContext& ctx) { d.Reset(ctx.Remap(s.Get())); }
    static Json Save(const Ref<T>& m) {
        if (!m) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            return m->transform.Path();
        else if constexpr (std::is_same_v<T, Transform>)
            return m->Path();
        else
            return m->transform().Path();
    }
};

/// An asset by path ("sprites/head.png"), loaded through the registered loader; null for none.
template <class A>
struct FieldTraits<std::shared_ptr<A>> {
    static constexpr bool kTakesNull = true;
    static void Load(std::shared_ptr<A>& m, const Json& v, LoadContext& ctx) {
        m.reset();
        if (v.is_null()) return;
        if (!v.is_string()) ctx.Fail("expected an asset path");
        if (!ctx.assets) ctx.Fail("no asset source to load '" + v.get<std::string>() + "'");
        try {
            m = ctx.assets->Load<A>(v.get<std::string>());
        } catch (const std::exception& e) {
            ctx.Fail("cannot load asset '" + v.get<std::string>() + "': " + e.what());
        }
        if (!m) ctx.Fail("cannot load asset '" + v.get<std::string>() + "'");
    }
    static void Copy(const std::shared_ptr<A>& s, std::shared_ptr<A>& d, const CloneContext&) { d = s; }
    static Json Save(const std::shared_ptr<A>&) { return nullptr; }
};

/// Any other type must be a registered record (a JSON object of its fields).
template <class M, class Enable>
struct FieldTraits {
    static void Load(M& m, const Json& v, LoadContext& ctx) {
        const TypeInfo* t = Registry::Get().Find(typeid(M));
        if (!t) ctx.Fail("field type is not registered");
        if (!v.is_object()) ctx.Fail("expected an object of " + t->name);
        Registry::Get().LoadFields(*t, &m, v, ctx);
    }
    static void Copy(const M& s, M& d, const CloneContext& ctx) {
        if constexpr (std::is_copy_assignable_v<M>) d = s;
        const TypeInfo* t = Registry::Get().Find(typeid(M));
        if (t) Registry::Get().CopyFields(*t, &s, &d, ctx);  // remaps the references inside
    }
    static Json Save(const M& m) {
        Json out = Json::object();
        if (const TypeInfo* t = Registry::Get().Find(typeid(M)))
            for (auto& f : t->fields) out[f.name] = f.save(&m);
        return out;
    }
};

template <class M>
void LoadValue(M& m, const Json& v, LoadContext& ctx, bool inList) {
    if (v.is_null()) {
        constexpr bool takesNull = requires { requires FieldTraits<M>::kTakesNull; };
        if (!takesNull) ctx.Fail("null is not a value of this field");
        if (inList) ctx.Fail("a list holds no null entries");
    }
    FieldTraits<M>::Load(m, v, ctx);
}

}  // namespace rf
