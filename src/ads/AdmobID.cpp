/*
 * Shortens by length: past ten bytes both ends remain, otherwise only the first three.
 */
#include "ads/AdmobID.h"

namespace rf {

std::string AdmobID::Shorten(const std::string& id) {
    if (id.empty()) return "(none)";
    if (id.size() <= 10) return id.substr(0, 3) + "…";
    return id.substr(0, 6) + "…" + id.substr(id.size() - 4);
}

}  // namespace rf
