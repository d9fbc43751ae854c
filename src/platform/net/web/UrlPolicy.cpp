// The address policy of the browser build, read with the browser's own address parser (the one its fetch
// uses), as the desktop's is read with curl's.
#include "platform/net/UrlPolicy.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace rf {

namespace {

// "scheme\nhost\nuser-or-password-given", malloc'd; null when the text is not an absolute address.
EM_JS(char*, rf_url_parts, (const char* text), {
    var u;
    try {
        u = new URL(UTF8ToString(text));
    } catch (e) {
        return 0;
    }
    var nl = String.fromCharCode(10);
    var parts = u.protocol.slice(0, -1) + nl + u.hostname + nl + ((u.username || u.password) ? "1" : "0");
    var n = lengthBytesUTF8(parts) + 1;
    var out = _malloc(n);
    stringToUTF8(parts, out, n);
    return out;
});

}  // namespace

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

std::optional<std::string> CheckFetchUrl(const std::string& url) {
    if (url.empty()) return "no address";
    if (url.size() > 2048) return "address too long";
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return "address with spaces or control characters";
    std::unique_ptr<char, decltype(&std::free)> parts(rf_url_parts(url.c_str()), &std::free);
    if (!parts) return "not a valid address";
    std::string text = parts.get();
    size_t a = text.find('\n'), b = text.find('\n', a + 1);
    std::string scheme = text.substr(0, a), host = text.substr(a + 1, b - a - 1);
    bool credentials = text.substr(b + 1) == "1";
    if (scheme != "https" && scheme != "http") return "scheme '" + scheme + "' is not fetched";
    if (host.empty()) return "address without a host";
    if (credentials) return "address with a user name or password";
    if (scheme == "https") return std::nullopt;
    if (IsLoopbackHost(host)) return std::nullopt;
    return "plain http is accepted only from this machine; use https";
}

}  // namespace rf
