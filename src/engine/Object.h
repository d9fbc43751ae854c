#pragma once
// Base of everything a Ref<T> can point at, and the handle table behind Ref.
// A handle is a slot index plus a generation, as in Box2D's ids: the slot's generation moves on when the
// object goes, so a stale handle is one compare away from reading empty.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace rf {

namespace detail {
struct HandleSlot {
    uint32_t generation = 1;
    bool used = false;
};
struct HandleTable {
    std::vector<HandleSlot> slots{HandleSlot{}};  // slot 0 is never handed out, so a zero index is null
    std::vector<uint32_t> free;
};
/// The one table of the process; inline so a handle check costs no call.
inline HandleTable& Handles() {
    static HandleTable t;
    return t;
}
}  // namespace detail

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t HandleIndex() const { return handleIndex; }
    uint32_t HandleGeneration() const { return handleGeneration; }
    static bool Alive(uint32_t index, uint32_t generation) {
        const std::vector<detail::HandleSlot>& s = detail::Handles().slots;
        return index != 0 && index < s.size() && s[index].used && s[index].generation == generation;
    }

  private:
    uint32_t handleIndex;
    uint32_t handleGeneration;
};

/// A handle that reads as empty once its object or component is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    void Reset(T* target = nullptr) {
        ptr = target;
        if (target) {
            const Object* o = target;
            index = o->HandleIndex();
            generation = o->HandleGeneration();
        } else {
            index = generation = 0;
        }
    }
    T* Get() const { return ptr && Object::Alive(index, generation) ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    /// The raw pointer even if dead; only for identity when remapping clones.
    T* Raw() const { return ptr; }

  private:
    T* ptr = nullptr;
    uint32_t index = 0, generation = 0;
};

}  // namespace rf
