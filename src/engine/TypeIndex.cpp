/*
 * Hands out the small numbers that TypeIndex::Answer uses as indexes, one series for concrete
 * types and one for asked types.
 */
#include "engine/TypeIndex.h"

#include <typeindex>
#include <unordered_map>

namespace rf {

namespace {
std::unordered_map<std::type_index, uint32_t>& Ids() {
    static std::unordered_map<std::type_index, uint32_t> ids;
    return ids;
}
uint32_t gQueries = 0;
}  // namespace

uint32_t TypeIndex::Of(const std::type_info& type) {
    auto& ids = Ids();
    // The size is read before the insertion: the first type gets 0, the second 1.
    auto [it, added] = ids.try_emplace(std::type_index(type), static_cast<uint32_t>(ids.size()));
    return it->second;
}

uint32_t TypeIndex::Count() {
    return static_cast<uint32_t>(Ids().size());
}

uint32_t TypeIndex::NextQuery() {
    return gQueries++;
}

}  // namespace rf
