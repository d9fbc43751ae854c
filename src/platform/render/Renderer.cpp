#include "platform/render/Renderer.h"

#include "platform/render/SortingLayers.h"

namespace rf {

int Renderer::SortingLayerIndex() const {
    // Cached per name, so the per-frame cost is a string compare.
    thread_local std::string lastName;
    thread_local int lastIndex = 0;
    if (sortingLayerName != lastName) {
        lastName = sortingLayerName;
        lastIndex = SortingLayers::Index(sortingLayerName);
    }
    return lastIndex;
}

}  // namespace rf
