#pragma once
// Advertising unit identifiers: defaults from the scene data, replaced by the remote configuration.
// Opaque strings to the game; they are identifiers, not secrets, but logs only ever show them shortened.
#include <string>

namespace rf {

struct AdmobID {
    std::string appId;         ///< the application at the advertising service; carried, not used here
    std::string openApp;       ///< app-open advert unit; carried, not used here
    std::string banner;        ///< bottom banner unit
    std::string interstitial;  ///< between-matches advert unit
    std::string rewarded;      ///< rewarded advert unit

    /// For log lines: the first and last few characters, e.g. "ca-app…5678".
    static std::string Shorten(const std::string& id);
};

}  // namespace rf
