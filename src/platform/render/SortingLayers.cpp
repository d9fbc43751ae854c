/*
 * Turns a layer name into its position in a fixed back-to-front table. An unknown name gives 0,
 * and a set of names already reported keeps repeated lookups from repeating the warning.
 */
#include "platform/render/SortingLayers.h"

#include <array>
#include <set>

#include "engine/Log.h"

namespace rf {

static const std::array<const char*, 2> kLayers = {"Default", "Top"};

int SortingLayers::Index(const std::string& name) {
    for (size_t i = 0; i < kLayers.size(); ++i)
        if (name == kLayers[i]) return static_cast<int>(i);
    static std::set<std::string> warned;
    if (warned.insert(name).second) log::Warning("unknown sorting layer '{}', drawing it in Default", name);
    return 0;
}

}  // namespace rf
