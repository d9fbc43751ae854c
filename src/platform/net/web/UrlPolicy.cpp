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

std::optional<std::string> CheckFetchUrl(const std::string& url) {
    if (auto refused = CheckUrlText(url)) return refused;
    std::unique_ptr<char, decltype(&std::free)> parts(rf_url_parts(url.c_str()), &std::free);
    if (!parts) return "not a valid address";
    std::string text = parts.get();
    size_t a = text.find('\n'), b = text.find('\n', a + 1);
    std::string scheme = text.substr(0, a), host = text.substr(a + 1, b - a - 1);
    bool credentials = text.substr(b + 1) == "1";
    return CheckUrlParts(scheme, host, credentials);
}

}  // namespace rf
