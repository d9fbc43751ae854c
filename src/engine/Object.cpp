#include "engine/Object.h"

#include <vector>

namespace rf {
namespace {

struct Slot {
    uint32_t generation = 1;
    bool used = false;
};

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never handed out, so a zero index is null
    std::vector<uint32_t> free;
};

Table& T() {
    static Table t;
    return t;
}

}  // namespace

Object::Object() {
    Table& t = T();
    if (!t.free.empty()) {
        handleIndex = t.free.back();
        t.free.pop_back();
    } else {
        handleIndex = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[handleIndex].used = true;
    handleGeneration = t.slots[handleIndex].generation;
}

Object::~Object() {
    Table& t = T();
    Slot& s = t.slots[handleIndex];
    s.used = false;
    s.generation++;
    t.free.push_back(handleIndex);
}

bool Object::Alive(uint32_t index, uint32_t generation) {
    const Table& t = T();
    return index != 0 && index < t.slots.size() && t.slots[index].used &&
           t.slots[index].generation == generation;
}

}  // namespace rf
