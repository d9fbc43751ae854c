#pragma once
// Multicast callback field. Listeners add and remove themselves by a key (usually `this`);
// a listener removed while the event is being raised is not called afterwards.
#include <functional>
#include <memory>
#include <vector>

namespace rf {

template <class... Args>
class Event {
  public:
    using Fn = std::function<void(Args...)>;

    void Add(const void* key, Fn fn) {
        listeners.push_back(std::make_shared<Listener>(Listener{key, std::move(fn), true}));
    }
    void Remove(const void* key) {
        for (auto& l : listeners)
            if (l->key == key) l->live = false;
        std::erase_if(listeners, [](const auto& l) { return !l->live; });
    }
    bool Empty() const { return listeners.empty(); }
    int Count() const { return static_cast<int>(listeners.size()); }

    void Raise(Args... args) {
        // A snapshot, so listeners may add or remove themselves (or others) from inside the call.
        auto snapshot = listeners;
        for (auto& l : snapshot)
            if (l->live) l->fn(args...);
    }

  private:
    struct Listener {
        const void* key;
        Fn fn;
        bool live;
    };
    std::vector<std::shared_ptr<Listener>> listeners;
};

}  // namespace rf
