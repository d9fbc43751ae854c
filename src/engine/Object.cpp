/*
 * Takes a handle slot for each object on construction and returns it on destruction with a raised
 * generation, so that old handles stop matching.
 */
#include "engine/Object.h"

#include <vector>

namespace rf {

Object::Object() {
    detail::HandleTable& t = detail::Handles();
    // Freed slots are reused first, newest first.
    if (!t.free.empty()) {
        handleIndex = t.free.back();
        t.free.pop_back();
    } else {
        handleIndex = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(detail::HandleSlot{});
    }
    t.slots[handleIndex].used = true;
    handleGeneration = t.slots[handleIndex].generation;
}

Object::~Object() {
    detail::HandleTable& t = detail::Handles();
    detail::HandleSlot& s = t.slots[handleIndex];
    s.used = false;
    s.generation++;
    t.free.push_back(handleIndex);
}

}  // namespace rf
