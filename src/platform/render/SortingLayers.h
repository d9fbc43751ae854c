#pragma once
// Named sorting layers, drawn in this order; within a layer lower sorting orders are drawn first.
#include <string>

namespace rf {

struct SortingLayers {
    /// Index of a layer name ("Default" 0, "Top" 1); an unknown name is Default with one warning per name.
    static int Index(const std::string& name);
};

}  // namespace rf
