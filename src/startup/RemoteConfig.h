#pragma once
// Reads the remote configuration. It comes from the network, so everything is checked: the top level is an
// object with an "admob" object of strings, "listAssetBundle" (when present) is a list of entries with a
// unique, plain "name", an address the game may fetch, a version of 0 or more, a size within the download
// cap and, when given, a 64-digit hex "sha256". Keys it does not know are ignored. Any fault refuses the
// whole configuration, with the reason.
#include <optional>
#include <string>
#include <string_view>

#include "startup/AssetBundles.h"

namespace rf {

struct RemoteConfigResult {
    std::optional<AssetBundles> config;
    std::string error;  ///< why it was refused; empty when it was read
};

RemoteConfigResult ParseRemoteConfig(std::string_view text);

}  // namespace rf
