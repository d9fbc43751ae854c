// The address rules both builds share; each build's UrlPolicy.cpp only parses the address.
#include "platform/net/UrlPolicy.h"

namespace rf {

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    // 127.x.y.z with plain decimal parts only.
    if (host.rfind("127.", 0) != 0) return false;
    int dots = 0;
    for (char c : host) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return false;
    }
    return dots == 3;
}

std::optional<std::string> CheckUrlText(const std::string& url) {
    if (url.empty()) return "no address";
    if (url.size() > 2048) return "address too long";
    // The unsigned type matters: as signed chars, UTF-8 bytes from 0x80 up would be negative and
    // count as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return "address with spaces or control characters";
    return std::nullopt;
}

std::optional<std::string> CheckUrlParts(const std::string& scheme, const std::string& host,
                                         bool credentials) {
    if (host.empty()) return "address without a host";
    if (credentials) return "address with a user name or password";
    // Reached only after the host and credential checks, so https does not excuse a missing host
    // or a user name. Plain http passes for loopback hosts alone.
    if (scheme == "https") return std::nullopt;
    if (scheme == "http") {
        if (IsLoopbackHost(host)) return std::nullopt;
        return "plain http is accepted only from this machine; use https";
    }
    return "scheme '" + scheme + "' is not fetched";
}

}  // namespace rf
