#pragma once
// Small integer ids for component types, and the cached answer to "is a component of this concrete type
// a T?". A component's concrete type never changes, so one dynamic_cast per (concrete type, asked type)
// pair answers every later GetComponent and FindObjectsOfType. Main thread only, like the scene.
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace rf {

class TypeIndex {
  public:
    /// Id of a concrete type, assigned in the order types are first seen.
    static uint32_t Of(const std::type_info& type);
    /// Number of concrete types seen so far.
    static uint32_t Count();

    /// Id of a type asked for (a concrete type, a base or an interface).
    template <class T>
    static uint32_t Query() {
        static const uint32_t id = NextQuery();
        return id;
    }

    /// Cached answer for (asked type, concrete type): 1 yes, 0 no, -1 not known yet.
    static int8_t& Answer(uint32_t query, uint32_t concrete) {
        if (query >= answers.size()) answers.resize(query + 1);
        std::vector<int8_t>& row = answers[query];
        if (concrete >= row.size()) row.resize(concrete + 1, int8_t{-1});
        return row[concrete];
    }

  private:
    static uint32_t NextQuery();
    static inline std::vector<std::vector<int8_t>> answers;
};

/// The component as a T, or null. C is Component (a template parameter only so that this header does not
/// need Component's definition).
template <class T, class C>
T* ComponentCast(C* c) {
    if constexpr (std::is_same_v<T, C>) {
        return c;
    } else {
        if (!c) return nullptr;
        int8_t& known = TypeIndex::Answer(TypeIndex::Query<T>(), c->TypeId());
        if (known < 0) known = dynamic_cast<T*>(c) ? 1 : 0;
        if (!known) return nullptr;
        // A component type is a plain subclass: the downcast is exact. Interfaces need the cross-cast.
        if constexpr (std::is_base_of_v<C, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
}

}  // namespace rf
